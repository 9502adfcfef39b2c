#pragma once
// Where a Windows program's error lines go: a program started from Explorer has no stderr that
// anyone reads, so each line also goes to the debugger's output (OutputDebugString), where a
// debugger or a tool such as DebugView shows it.
#include <ostream>
#include <streambuf>
#include <string>

namespace zarvok {

class DebuggerEchoBuffer final : public std::streambuf {
  public:
    explicit DebuggerEchoBuffer(std::ostream& alsoTo) : alsoTo_(alsoTo) {}

  protected:
    int_type overflow(int_type character) override;
    int sync() override;

  private:
    void sendLine();

    std::ostream& alsoTo_;
    std::string line_;
};

// An output stream whose text goes to stderr and, line by line, to the debugger's output.
class DebuggerEcho final : public std::ostream {
  public:
    DebuggerEcho();

  private:
    DebuggerEchoBuffer buffer_;
};

} // namespace zarvok
