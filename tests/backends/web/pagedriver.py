"""The page in a real headless Chromium: a static server for the build folder, a fresh browser
profile per page, and reading the game's picture back from the page's canvas."""
import base64
import contextlib
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

PICTURE_WIDTH = 626
PICTURE_HEIGHT = 489

# A closed network: without these Chromium floods the log with refused connections.
CHROMIUM_FLAGS = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--window-size=1000,800',
]


def free_port():
    with contextlib.closing(socket.socket()) as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def poll(condition, timeout=30.0, interval=0.1):
    """The condition's first true value, or its last value once the timeout has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


class StaticServer:
    """python3 -m http.server over a folder, on a free port of the loopback."""

    def __init__(self, folder):
        self.port = free_port()
        self.process = subprocess.Popen(
            [sys.executable, '-m', 'http.server', str(self.port), '--bind', '127.0.0.1',
             '--directory', folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not poll(self._answers, timeout=15):
            self.stop()
            raise RuntimeError('the static server did not start')

    def _answers(self):
        with contextlib.closing(socket.socket()) as client:
            return client.connect_ex(('127.0.0.1', self.port)) == 0

    def url(self, path=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def start_browser():
    options = Options()
    options.binary_location = os.environ.get('ZARVOK_CHROMIUM', '/usr/bin/chromium')
    for flag in CHROMIUM_FLAGS + ['--user-data-dir=' + tempfile.mkdtemp(prefix='zarvok-chromium-')]:
        options.add_argument(flag)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    service = Service(os.environ.get('ZARVOK_CHROMEDRIVER', '/usr/bin/chromedriver'))
    return webdriver.Chrome(service=service, options=options)


# The canvas is copied onto a canvas of the test's own, made for reading back, and read there: the
# page's canvas is made for showing.
READ_CANVAS = """
const canvas = document.getElementById('canvas');
if (!window.zarvokTestReader)
  window.zarvokTestReader = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
const reader = window.zarvokTestReader;
if (reader.canvas.width !== canvas.width) reader.canvas.width = canvas.width;
if (reader.canvas.height !== canvas.height) reader.canvas.height = canvas.height;
reader.drawImage(canvas, 0, 0);
const data = reader.getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return btoa(text);
"""


class Picture:
    """The form's picture as the page's canvas holds it."""

    def __init__(self, rgba):
        self.rgba = rgba

    def pixel(self, x, y):
        at = (y * PICTURE_WIDTH + x) * 4
        return (self.rgba[at] << 16) | (self.rgba[at + 1] << 8) | self.rgba[at + 2]


def read_bmp(path):
    """The pixels (0xRRGGBB, top row first) of an uncompressed 24-bit .bmp, as the game's
    generators write them: (width, height, pixels)."""
    with open(path, 'rb') as bmp:
        data = bmp.read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits = struct.unpack_from('<iiHH', data, 18)
    assert bits == 24, '%s: %d bits a pixel' % (path, bits)
    stride = (width * 3 + 3) & ~3
    pixels = []
    for y in range(abs(height)):
        row = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        for x in range(width):
            b, g, r = data[row + 3 * x:row + 3 * x + 3]
            pixels.append((r << 16) | (g << 8) | b)
    return width, abs(height), pixels


def read_picture(driver):
    return Picture(base64.b64decode(driver.execute_script(READ_CANVAS)))


def rendered_text(driver, text, point_size, bold=False):
    """The page's own rendering of a line: width, height and coverage."""
    line = driver.execute_script(
        'const t = Module.zarvok.renderText(arguments[0], arguments[1], arguments[2]);'
        'return [t.width, t.height, Array.from(t.coverage)];',
        text, point_size * 96.0 / 72.0, bold)
    return line[0], line[1], line[2]


def blend_on_black(colour, coverage):
    """The colour the game's canvas gives a glyph pixel on a black brush."""
    channels = [(colour >> shift) & 0xFF for shift in (16, 8, 0)]
    r, g, b = [(channel * coverage + 127) // 255 for channel in channels]
    return (r << 16) | (g << 8) | b


def text_defects(driver, picture, x, y, text, point_size, colour):
    """The pixels of a panel line that differ from the text the game would draw there."""
    width, height, coverage = rendered_text(driver, text, point_size)
    if width == 0:
        return ['%r renders to nothing' % text]
    defects = []
    for row in range(height):
        for col in range(width):
            expected = blend_on_black(colour, coverage[row * width + col])
            actual = picture.pixel(x + col, y + row)
            if actual != expected:
                defects.append('(%d, %d) is %06x, not %06x' % (x + col, y + row, actual, expected))
    return defects
