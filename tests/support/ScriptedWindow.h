#pragma once
// A window for the form's loop whose events arrive on a script: at given times on a clock that
// moves only as far as the loop waits, or while an error box is open. What the window was asked
// to do goes into a log. When the script has run out, the window is closed.
#include "core/loop/WindowBackend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarvok::test {

class ScriptedWindow final : public WindowBackend {
  public:
    // Posts an event, or does something (removes a file, posts what a check finds), ms after the
    // window opened.
    void at(std::uint64_t ms, const FormEvent& event);
    void at(std::uint64_t ms, std::function<void(EventSink&)> action);
    // Events posted while the next error box is open.
    std::vector<FormEvent> duringBox;
    std::vector<std::string> log;
    bool focused = true;

    // Milliseconds since the window opened.
    std::uint64_t elapsedMs() const { return nowUs_ / 1000 - StartMs; }

    void openWindow(const TForm&) override { log.push_back("open"); }
    void showWindow() override { log.push_back("show"); }
    void setCaption(const std::string& caption) override { log.push_back("caption " + caption); }
    std::uint64_t nowUs() override { return nowUs_; }
    void waitForEvents(int timeoutMs, EventSink& sink) override;
    void present(const TCanvas&, const std::vector<PixelArea>&, bool whole) override {
        log.push_back(whole ? "present whole" : "present");
    }
    bool hasFocus() override { return focused; }
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override;

  private:
    static constexpr std::uint64_t StartMs = 1000;
    std::multimap<std::uint64_t, std::function<void(EventSink&)>> script_;
    std::uint64_t nowUs_ = StartMs * 1000;
};

} // namespace zarvok::test
