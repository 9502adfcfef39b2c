#pragma once
// Deflate compression (RFC 1951) with the fixed Huffman codes and matches found through a hash of
// three bytes: small, and enough for the generators' pictures, whose runs of one colour shrink to
// a few percent.
#include "tools/ByteFile.h"

namespace zarvok::tools {

// One final deflate block of the fixed codes holding data.
Bytes deflateFixed(const Bytes& data);

} // namespace zarvok::tools
