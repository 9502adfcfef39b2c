// Copies a PNG with its pixels deflated: the icon generator writes stored (uncompressed) blocks,
// which make the large icons of the web app manifest a megabyte each. The pixels stay the same.
//   node deflate_png.js IN.png OUT.png
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// The chunks in order, the image data of all IDAT chunks joined into one.
function deflated(png) {
  if (png.length < Signature.length || !png.subarray(0, Signature.length).equals(Signature)) {
    throw new Error('not a PNG file');
  }
  const before = [];
  const after = [];
  const pixels = [];
  for (let at = Signature.length; at < png.length; ) {
    if (at + 12 > png.length) throw new Error('a chunk is cut short');
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > png.length) throw new Error('the ' + type + ' chunk is cut short');
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT') pixels.push(data);
    else (pixels.length === 0 ? before : after).push(chunk(type, data));
    at += 12 + length;
  }
  if (pixels.length === 0) throw new Error('no image data');
  const image = zlib.deflateSync(zlib.inflateSync(Buffer.concat(pixels)), { level: 9 });
  return Buffer.concat([Signature, ...before, chunk('IDAT', image), ...after]);
}

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node deflate_png.js IN.png OUT.png');
  process.exit(2);
}
try {
  // Written whole or not at all.
  const temporary = output + '.part';
  fs.writeFileSync(temporary, deflated(fs.readFileSync(input)));
  fs.renameSync(temporary, output);
} catch (error) {
  console.error('deflate_png.js: ' + input + ': ' + error.message);
  process.exit(1);
}
