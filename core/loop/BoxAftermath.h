#pragma once
// What one of the game's own boxes leaves behind in the window under it. Closing a box exposes
// the window and hands the focus back to it; neither is the player's doing, so neither may run
// the form's paint or deactivation as a real expose or focus change would.
#include <cstdint>
#include <optional>

namespace zarvok {

class BoxAftermath {
  public:
    // How long after a box closes its expose and the focus changes it caused may still arrive:
    // window systems report focus changes late (SDL waits 200 ms) and window managers remove
    // the box's frame when they get to it.
    static constexpr std::uint64_t SettleMs = 1000;

    enum class FocusLoss {
        Ignore,           // a box of ours has the focus
        CheckWhenSettled, // maybe a late report of the box's own focus change: look again later
        Deactivate,       // the focus went to another program
    };

    void opened() { ++openBoxes_; }
    void closed(std::uint64_t nowMs);
    bool open() const { return openBoxes_ > 0; }

    // Whether an expose of the window now comes from a box: the window shows its picture again
    // instead of painting it anew.
    bool exposeFromBox(std::uint64_t nowMs) const;

    // What a loss of the window's focus reported now means.
    FocusLoss focusLost(std::uint64_t nowMs);

    // Milliseconds until a deferred focus check falls due; none when no check waits.
    std::optional<std::uint64_t> msUntilFocusCheck(std::uint64_t nowMs) const;
    // True once, when the deferred focus check has fallen due: the caller then asks whether the
    // window has the focus and deactivates the form when it has not.
    bool takeDueFocusCheck(std::uint64_t nowMs);

  private:
    bool settling(std::uint64_t nowMs) const;

    int openBoxes_ = 0;
    std::optional<std::uint64_t> lastClosedMs_;
    bool focusCheckWaits_ = false;
};

} // namespace zarvok
