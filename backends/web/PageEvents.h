#pragma once
// The page's events for the game's window: the codes of those the page queues (zarvok_next_event,
// the page's events.js), and the keys its own controls give, which wait here until their turn.
// The window (WebWindow.cpp) takes both; the bridge (PageBridge.cpp) hands the controls' changes
// over as the page makes them.
#include "core/controls/Gamepads.h"
#include "core/loop/WindowBackend.h"

#include <deque>
#include <vector>

namespace zarvok {

// The codes zarvok_next_event gives (EventCode in the page's events.js).
enum class PageEvent {
    None = 0,
    Key = 1,   // values[0] the key (vk::), values[1] the modifiers held (KeyShift bits)
    Mouse = 2, // values: the button (the toolkit's), x, y, the canvas's shown width and height
    Deactivate = 3,
    Resize = 4,
    Restart = 5,
    Controls = 6, // values[0] events the page's controls queued (PageControls)
    Edit = 7,     // the player asks for the level editor
    Drag = 8,     // values as for Mouse: the pointer moved with that button held
    Watch = 9,    // the player asks to watch the run of the challenge the page opened
};

// The keys the page's own controls give: its touch controls and the gamepads it polls. The page
// hands each change over as it happens; the events it gives wait here, and the page queues a
// PageEvent::Controls with their count, so that they reach the game in their place among the
// page's other events.
class PageControls {
  public:
    // What a touch control did with its key (the page's codes).
    enum class Touch { Press = 0, Hold = 1, Release = 2 };

    // Each returns how many events it queued.
    int touch(int action, int key);
    int gamepadReading(int pad, const PadReading& reading);
    int gamepadRemoved(int pad);
    // Takes the next count queued events, posting them while the sink takes events.
    void take(int count, EventSink& sink);

  private:
    int queue(const std::vector<FormEvent>& events);

    std::deque<FormEvent> queued_;
    Gamepads gamepads_;
};

// The page's one set of controls, which outlives every game.
PageControls& pageControls();

// A key pressed with the modifiers held (KeyShift bits; others are dropped).
FormEvent pageKeyEvent(int key, int held = 0);

} // namespace zarvok
