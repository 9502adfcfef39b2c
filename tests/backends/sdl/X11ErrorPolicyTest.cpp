// Which X errors the game tells of: none about its destroyed windows, every other kind once.
#include "backends/sdl/X11Errors.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The core X protocol's codes for these errors and requests. X.h defines BadWindow and BadMatch as
// macros, so including it above these lines would break them.
constexpr int BadWindow = 3;
constexpr int BadMatch = 8;
constexpr int SendEvent = 25;
constexpr int SetInputFocus = 42;
constexpr int PutImage = 72;

X11ErrorFacts error(unsigned long resource, int errorCode, int requestCode, int minorCode = 0) {
    return {resource, errorCode, requestCode, minorCode, "", ""};
}

TEST(X11ErrorPolicyTest, ErrorsAboutADestroyedWindowAreNeverToldWhateverTheError) {
    X11ErrorPolicy policy;
    // X reports errors some time after the request that caused them, so one can still come in
    // about a window already gone.
    policy.windowDestroyed(0x400029);
    EXPECT_EQ(policy.lineFor(error(0x400029, BadWindow, SendEvent)), std::nullopt);
    EXPECT_EQ(policy.lineFor(error(0x400029, BadWindow, SendEvent)), std::nullopt);
    // Another error and another request, so the silence hangs on the window and not on a kind met
    // before.
    EXPECT_EQ(policy.lineFor(error(0x400029, BadMatch, SetInputFocus)), std::nullopt);
    // Nor do they use up the one telling of their kind about a window that still lives.
    EXPECT_NE(policy.lineFor(error(0x200002, BadWindow, SendEvent)), std::nullopt);
}

TEST(X11ErrorPolicyTest, EachKindOfErrorIsToldOnceWhateverItsWindow) {
    // One policy serves all the rows, since it remembers what it told; their order matters. A kind
    // is the error, request and minor codes together: 3 in 25.0 about 0x200003 stays silent after
    // 0x200002.
    X11ErrorPolicy policy;
    const struct {
        const char* name;
        X11ErrorFacts error;
        bool told;
    } cases[] = {
        {"the first", error(0x200002, BadWindow, SendEvent), true},
        {"the same again", error(0x200002, BadWindow, SendEvent), false},
        {"the same kind about another window", error(0x200003, BadWindow, SendEvent), false},
        {"another error of the request", error(0x200002, BadMatch, SendEvent), true},
        {"the error in another request", error(0x200002, BadWindow, PutImage), true},
        {"another minor request of an extension", error(0x200002, BadWindow, 130, 3), true},
        {"that one again", error(0x200002, BadWindow, 130, 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ask only once per row: lineFor marks the kind as told, so a second call would get
        // nothing.
        EXPECT_EQ(policy.lineFor(c.error).has_value(), c.told);
    }
}

TEST(X11ErrorPolicyTest, TheLineNamesTheErrorAndTheRequestWithTheirCodes) {
    X11ErrorPolicy policy;
    X11ErrorFacts named = error(0x400029, BadWindow, SendEvent);
    named.errorName = "BadWindow (invalid Window parameter)";
    named.requestName = "X_SendEvent";
    // The minor code is written even when it is 0, and the window in hexadecimal.
    EXPECT_EQ(policy.lineFor(named), "zarvok: X error 3 (BadWindow (invalid Window parameter)) in "
                                     "request 25.0 (X_SendEvent) about 0x400029; the game goes on");
    // Without names from Xlib the codes stand alone.
    EXPECT_EQ(policy.lineFor(error(0x2a, BadMatch, 130, 3)),
              "zarvok: X error 8 in request 130.3 about 0x2a; the game goes on");
}

TEST(X11ErrorPolicyTest, OnlyTheLatestDestroyedWindowsAreRemembered) {
    X11ErrorPolicy policy;
    const unsigned long first = 0x400001;
    // The bound is inclusive, so one window more than the policy remembers is destroyed, which
    // pushes out the first alone.
    for (unsigned long window = first; window <= first + X11ErrorPolicy::RememberedWindows;
         ++window)
        policy.windowDestroyed(window);
    // This must come before the check of the first window. Both errors are of one kind, and once
    // that was told, silence here would no longer prove that the window is remembered.
    EXPECT_EQ(policy.lineFor(error(first + 1, BadWindow, SendEvent)), std::nullopt);
    EXPECT_NE(policy.lineFor(error(first, BadWindow, SendEvent)), std::nullopt);
}

} // namespace
} // namespace zarvok
