// The game's hot paths on the headless backend: one timer event of a full level, a full repaint
// and the strikes with their 25 discs. Pacing delays only count frames headless, so the figures
// are the game's own work: logic, drawing into the picture and text rendering. Beside them, the
// window's side of a present: copying the whole picture, or one timer event's change, into a
// window surface at 1x and 2x (the X server's own copy is not counted here).
#include "backends/headless/Headless.h"
#include "backends/sdl/SdlPresent.h"
#include "core/loop/ShownPicture.h"
#include "game/state/Form1.h"
#include "support/GameFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace zarvok;
using test::GameFolder;
using test::WorkingDirectory;

std::string levelsFile(const std::string& fireThreshold, const std::string& rows) {
    return "Timer interval\n15\nFire threshold\n" + fireThreshold +
           "\nKill bonus\n100\nEnemy hit points\n100\nPlayer lives\n100\nUnused\n0\n"
           "Free line\nFree line\n" +
           rows + "-----------\n";
}

// Nine enemies roam among walls and fire at every chance; the player sits walled in in the
// bottom-right corner, out of their reach, so the game runs as long as the benchmark.
const std::string NineEnemies = levelsFile("0", "30303030300\n"
                                                "00000000000\n"
                                                "03030303000\n"
                                                "00000000000\n"
                                                "00100010000\n"
                                                "00000000000\n"
                                                "00010001000\n"
                                                "00000000000\n"
                                                "00000000000\n"
                                                "00000000011\n"
                                                "00000000012\n");

// One enemy and the player, each walled in on four sides so that neither moves; nobody fires.
// The enemy stands at field (200, 200), the player at field (200, 320).
const std::string WalledIn = levelsFile("2", "00000000000\n"
                                             "00000000000\n"
                                             "00000000000\n"
                                             "00000100000\n"
                                             "00001310000\n"
                                             "00000100000\n"
                                             "00000100000\n"
                                             "00001210000\n"
                                             "00000100000\n"
                                             "00000000000\n"
                                             "00000000000\n");

// A game in its own folder: started, painted, running, and run for a number of timer events.
struct RunningGame {
    RunningGame(const std::string& levels, int warmUpEvents) {
        folder.write("ZARVOK!.TXT", levels);
        platform.create(form);
        platform.paint(form);
        platform.key(form, vk::Return);
        for (int event = 0; event < warmUpEvents; ++event) platform.tick(form);
    }

    // Why the game is not in the state the benchmark needs, or empty.
    std::string fault(int enemies) const {
        if (!platform.errors.messages.empty()) return platform.errors.messages.front();
        if (form.S.Stopped != 0 || !form.Timer1.Enabled) return "the game is not running";
        if (form.S.EnemyCount != enemies) return "the level does not hold its enemies";
        return "";
    }

    GameFolder folder{ZARVOK_GAME_DIR_PATH};
    WorkingDirectory inFolder{folder.path()};
    HeadlessPlatform platform;
    TForm1 form{platform.services()};
};

int enemyShellsInFlight(const GameState& s) {
    int count = 0;
    for (int k = 1; k <= s.EnemyCount; ++k) count += s.EShellActive[k];
    return count;
}

void BM_TimerEvent(benchmark::State& state) {
    RunningGame game(NineEnemies, 400);
    if (const std::string fault = game.fault(MaxEnemies); !fault.empty())
        return state.SkipWithError(fault.c_str());
    std::int64_t shells = 0;
    for (auto _ : state) {
        game.platform.tick(game.form);
        shells += enemyShellsInFlight(game.form.S);
    }
    if (const std::string fault = game.fault(MaxEnemies); !fault.empty())
        return state.SkipWithError(fault.c_str());
    state.counters["shells_in_flight"] =
        benchmark::Counter(double(shells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TimerEvent);

void BM_FullRepaint(benchmark::State& state) {
    RunningGame game(NineEnemies, 400);
    if (const std::string fault = game.fault(MaxEnemies); !fault.empty())
        return state.SkipWithError(fault.c_str());
    for (auto _ : state) game.platform.paint(game.form);
}
BENCHMARK(BM_FullRepaint);

// A player's shell inside the enemy's cell, flying right along its middle: the next shell step
// strikes.
void BM_StrikeOnEnemy(benchmark::State& state) {
    RunningGame game(WalledIn, 3);
    GameState& s = game.form.S;
    for (auto _ : state) {
        s.EnemyLives[1] = 100;
        s.PShellActive[1] = 1;
        s.PShellDir[1] = DirRight;
        s.PShellX[1] = s.EnemyX[1] + 5;
        s.PShellY[1] = s.EnemyY[1] + CellSize / 2;
        s.CurIndex = 1;
        game.form.run18();
        if (s.KillPending != 1) return state.SkipWithError("the shell did not strike");
        s.KillPending = 0;
    }
}
BENCHMARK(BM_StrikeOnEnemy)->Unit(benchmark::kMicrosecond);

// An enemy's shell inside the player's cell, flying up: the next shell step strikes, with the
// click sound on. The strike repaints the panel, which wipes the tanks, so each round first
// draws the player again as its move step does (one picture, a few microseconds).
void BM_StrikeOnPlayer(benchmark::State& state) {
    RunningGame game(WalledIn, 3);
    GameState& s = game.form.S;
    for (auto _ : state) {
        s.PlayerLives = 100;
        s.EShellActive[1] = 1;
        s.EShellDir[1] = DirUp;
        s.EShellX[1] = s.PlayerX + CellSize / 2;
        s.EShellY[1] = s.PlayerY + 5;
        s.CurIndex = 1;
        game.form.run09();
        game.form.run15();
        if (s.PlayerLives != 99) return state.SkipWithError("the shell did not strike");
    }
    if (!game.platform.errors.messages.empty())
        state.SkipWithError(game.platform.errors.messages.front().c_str());
}
BENCHMARK(BM_StrikeOnPlayer)->Unit(benchmark::kMicrosecond);

// Copies the picture into a window surface of the given scale, whole or only one timer event's
// change (nine enemies and their shells moving).
void presentPicture(benchmark::State& state, bool whole) {
    const int factor = int(state.range(0));
    RunningGame game(NineEnemies, 400);
    if (const std::string fault = game.fault(MaxEnemies); !fault.empty())
        return state.SkipWithError(fault.c_str());
    TCanvas& canvas = game.form.Canvas;
    canvas.forgetChanges();
    game.form.Timer1.OnTimer(); // the change stays in the canvas for every round
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
        0, ClientWidth * factor, ClientHeight * factor, 32, SDL_PIXELFORMAT_RGB888);
    const PictureLayout layout = fitPicture(target->w, target->h, ClientWidth, ClientHeight);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (const SDL_Rect& r : drawPicture(target, layout, canvas, whole)) pixels += r.w * r.h;
    }
    SDL_FreeSurface(target);
    state.counters["window_pixels"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}

void BM_PresentWholePicture(benchmark::State& state) {
    presentPicture(state, true);
}
BENCHMARK(BM_PresentWholePicture)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PresentOneTimerEventsChange(benchmark::State& state) {
    presentPicture(state, false);
}
BENCHMARK(BM_PresentOneTimerEventsChange)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Narrows one timer event's changed areas to the pixels that differ from the picture before it,
// as the desktop window on X11 does before sending them.
void BM_FindOneTimerEventsDifferingPixels(benchmark::State& state) {
    RunningGame game(NineEnemies, 400);
    if (const std::string fault = game.fault(MaxEnemies); !fault.empty())
        return state.SkipWithError(fault.c_str());
    TCanvas& canvas = game.form.Canvas;
    ShownPicture before;
    before.showWhole(canvas);
    canvas.forgetChanges();
    game.form.Timer1.OnTimer();
    std::int64_t changed = 0;
    for (const PixelArea& a : canvas.changedAreas()) changed += a.width() * a.height();
    std::int64_t differing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShownPicture shown = before;
        state.ResumeTiming();
        for (const PixelArea& a : shown.changes(canvas)) differing += a.width() * a.height();
    }
    state.counters["changed_pixels"] = double(changed);
    state.counters["differing_pixels"] =
        benchmark::Counter(double(differing), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindOneTimerEventsDifferingPixels)->Unit(benchmark::kMicrosecond);

} // namespace
