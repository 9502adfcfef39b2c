#pragma once
// The scripted window, which also keeps the form it shows and the texts each present showed
// (the loop's canvases keep their texts while it records).
#include "core/toolkit/Form.h"
#include "support/ScriptedWindow.h"

#include <string>
#include <vector>

namespace zarvok::test {

class WatchedWindow final : public WindowBackend {
  public:
    ScriptedWindow script;
    const TForm* form = nullptr;
    std::vector<std::string> texts;

    void openWindow(const TForm& opened) override {
        form = &opened;
        script.openWindow(opened);
    }
    void showWindow() override { script.showWindow(); }
    void setCaption(const std::string& caption) override { script.setCaption(caption); }
    std::uint64_t nowUs() override { return script.nowUs(); }
    void waitForEvents(int timeoutMs, EventSink& sink) override {
        script.waitForEvents(timeoutMs, sink);
    }
    void present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) override {
        for (const WrittenText& written : canvas.writtenTexts()) texts.push_back(written.text);
        script.present(canvas, areas, whole);
    }
    bool hasFocus() override { return script.hasFocus(); }
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override {
        return script.showBox(title, message, sink);
    }
};

} // namespace zarvok::test
