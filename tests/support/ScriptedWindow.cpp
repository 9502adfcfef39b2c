#include "support/ScriptedWindow.h"

#include <algorithm>
#include <cstdint>

namespace zarvok::test {

void ScriptedWindow::at(std::uint64_t ms, const FormEvent& event) {
    script_.emplace(ms, [event](EventSink& sink) { sink.post(event); });
}

void ScriptedWindow::at(std::uint64_t ms, std::function<void(EventSink&)> action) {
    script_.emplace(ms, std::move(action));
}

void ScriptedWindow::waitForEvents(int timeoutMs, EventSink& sink) {
    std::uint64_t until = timeoutMs < 0 ? UINT64_MAX : elapsedMs() + std::uint64_t(timeoutMs);
    if (!script_.empty()) until = std::min(until, script_.begin()->first);
    if (until == UINT64_MAX) {
        sink.post(FormEvent{FormEvent::Kind::Close}); // nothing more will come
        return;
    }
    nowUs_ = std::max(nowUs_, (StartMs + until) * 1000);
    while (!script_.empty() && script_.begin()->first <= elapsedMs()) {
        const auto action = script_.begin()->second;
        script_.erase(script_.begin());
        action(sink);
    }
}

BoxOutcome ScriptedWindow::showBox(const std::string&, const std::string& message,
                                   EventSink& sink) {
    log.push_back("box " + message);
    for (const FormEvent& event : duringBox) sink.post(event);
    duringBox.clear();
    return sink.endRequested() ? BoxOutcome::Quit : BoxOutcome::Dismissed;
}

} // namespace zarvok::test
