#pragma once
// What a backend hands the form's loop: one native happening, already translated. The loop
// decides what each means for the form (see FormLoop.h).
#include "core/toolkit/Form.h"

#include <cstdint>

namespace zarvok {

// Which control holds a key: a key released by one control does not end another's hold.
enum class HoldSource : std::uint8_t { Buttons, Stick, Touch };

struct FormEvent {
    enum class Kind : std::uint8_t {
        Create,     // the form's start (run by the loop itself)
        Paint,      // the form paints its picture anew (run by the loop itself)
        Key,        // a key press: key is its virtual-key code (vk::)
        Click,      // a mouse button: button as the toolkit numbers it, x and y in picture pixels
        FocusLost,  // the window lost the keyboard focus
        Close,      // the window's close button: the form may keep its window open
        Quit,       // the program was asked to end (a signal, the session ending)
        Expose,     // the window lost what it showed and must be shown again
        Resize,     // the window's size changed
        Timer,      // the form's timer fell due (made by the loop itself)
        HoldKey,    // a controller or touch control pressed key and holds it: it repeats
        ReleaseKey, // that key was let go
        Drag,       // the pointer moved with a button held: button, x and y as for Click
    };
    Kind kind = Kind::Paint;
    std::uint16_t key = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    HoldSource source = HoldSource::Buttons; // HoldKey, ReleaseKey: the control that holds it
    KeyShift shift = 0;                      // Key: the modifiers held with it

    bool operator==(const FormEvent&) const = default;

    // A Click or a Drag with its button at x, y in picture pixels.
    static FormEvent pointer(Kind kind, int button, int x, int y) {
        FormEvent event{kind};
        event.button = button;
        event.x = x;
        event.y = y;
        return event;
    }
};

} // namespace zarvok
