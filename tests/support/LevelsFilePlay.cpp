#include "support/LevelsFilePlay.h"

#include "support/GameInput.h"
#include "support/GameInvariants.h"

#include <algorithm>

namespace zarvok::test {

namespace {

struct GameFault {
    std::string what;
};

constexpr int LevelsShown = 12;     // the level count is exact only up to 12
constexpr int EventsPerLevel = 200; // timer events of the game on each level
constexpr int InputOneEventIn = 4;  // while the timer runs, an input every ~4 events

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Choices for the input: the input's bytes in turn, stirred with a stream seeded from them so
// that text made of digits still reaches every key.
class Choices {
  public:
    Choices(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), state_(fnv1a(data, size)) {}
    std::uint64_t seed() const { return fnv1a(data_, size_); }
    std::uint32_t next() {
        std::uint32_t bytes = 0;
        for (int i = 0; i < 4 && size_ > 0; ++i, at_ = (at_ + 1) % size_)
            bytes = (bytes << 8) | data_[at_];
        state_ = splitMix(state_);
        return bytes ^ std::uint32_t(state_);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint64_t state_;
};

class Run {
  public:
    Run(const std::uint8_t* data, std::size_t size) : choices_(data, size) {
        platform_.clock.seeds = choices_.seed();
    }

    // Plays the file; the first fault leaves as GameFault.
    void play() {
        platform_.create(form_);
        check("start-up");
        platform_.paint(form_);
        check("the first paint");
        const int count = form_.S.LevelCount;
        for (int level = 1; level <= std::min(count, LevelsShown); ++level) {
            goTo(level);
            playGame();
            if (form_.Closed()) return;
        }
        beyondTheCount(count);
        playGame();
    }

  private:
    // The invariants after a handler; input is the input's number when one ran.
    void check(const char* after, int input = -1) {
        const std::string fault = gameFault(form_, platform_);
        if (fault.empty()) return;
        throw GameFault{"game fault after " + std::string(after) + " " + std::to_string(input) +
                        " on level " + std::to_string(form_.S.Level) + ", event " +
                        std::to_string(events_) + ": " + fault};
    }

    // PgUp or PgDn until the level is reached (the game's own inputs may have changed it).
    void goTo(int level) {
        if (form_.S.Stopped == 0) key(vk::Escape, "Esc");
        while (form_.S.Level != level) {
            const int before = form_.S.Level;
            if (before < level)
                key(vk::Prior, "PgUp");
            else
                key(vk::Next, "PgDn");
            if (form_.S.Level == before) {
                throw GameFault{"PgUp and PgDn do not reach level " + std::to_string(level) +
                                " from " + std::to_string(before)};
            }
        }
    }

    // The level after the last one the file counts, which no key reaches: set, then painted.
    void beyondTheCount(int count) {
        if (form_.S.Stopped == 0) key(vk::Escape, "Esc");
        form_.S.Level = count + 1;
        platform_.paint(form_);
        check("a paint beyond the level count");
    }

    void key(std::uint16_t virtualKey, const char* name) {
        platform_.key(form_, virtualKey);
        check(name);
    }

    // Enter, then timer events with inputs taken from the bytes.
    void playGame() {
        key(vk::Return, "Enter");
        for (int event = 0; event < EventsPerLevel && !form_.Closed(); ++event) {
            if (!form_.Timer1.Enabled || choices_.next() % InputOneEventIn == 0) {
                const std::uint32_t choice = choices_.next();
                giveInput(platform_, form_, choice);
                check("input", int(inputFor(choice)));
            }
            if (platform_.tick(form_)) {
                ++events_;
                check("a timer event");
            }
        }
    }

    Choices choices_;
    HeadlessPlatform platform_;
    TForm1 form_{platform_.services()};
    int events_ = 0;
};

} // namespace

std::string playLevelsFileBytes(const std::uint8_t* data, std::size_t size) {
    try {
        Run(data, size).play();
        return "";
    } catch (const GameFault& fault) {
        return fault.what;
    }
}

} // namespace zarvok::test
