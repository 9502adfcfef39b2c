/*
 * With no put area set, each character reaches overflow, which gathers a line until a newline or a
 * flush sends it.
 */
#include "backends/win32/WinErrorEcho.h"

#include "backends/win32/WinApi.h"

#include <iostream>

namespace zarvok {

DebuggerEchoBuffer::int_type DebuggerEchoBuffer::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    line_ += traits_type::to_char_type(character);
    if (line_.back() == '\n') sendLine();
    return character;
}

int DebuggerEchoBuffer::sync() {
    if (!line_.empty()) sendLine();
    alsoTo_.flush();
    return 0;
}

void DebuggerEchoBuffer::sendLine() {
    OutputDebugStringW(widen(line_).c_str());
    alsoTo_ << line_;
    line_.clear();
}

// buffer_ is built after the stream base, so it is attached here; rdbuf also clears the badbit
// that a null buffer sets.
DebuggerEcho::DebuggerEcho() : std::ostream(nullptr), buffer_(std::cerr) {
    rdbuf(&buffer_);
}

} // namespace zarvok
