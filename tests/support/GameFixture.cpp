#include "support/GameFixture.h"

#include <fstream>
#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#endif

namespace zarvok::test {

namespace fs = std::filesystem;

#ifndef _WIN32
namespace {
// The user nobody's id where the system names no such user.
constexpr uid_t NobodyUserId = 65534;
} // namespace
#endif

std::string levelFileText(const Settings& settings, const std::vector<LevelRows>& levels) {
    std::string text = "Timer interval\n" + settings.tickInterval + "\nFire threshold\n" +
                       settings.fireThreshold + "\nKill bonus\n" + settings.killBonus +
                       "\nEnemy hit points\n" + settings.enemyHitPoints + "\nPlayer lives\n" +
                       settings.playerLives + "\nUnused\n0\nFree line\nFree line\n";
    for (const LevelRows& rows : levels) {
        for (const std::string& row : rows) text += row + "\n";
        text += "-----------\n";
    }
    return text;
}

LevelRows makeLevel(Cell player, const std::vector<Cell>& enemies, const std::vector<Cell>& walls) {
    LevelRows rows(11, std::string(11, '0'));
    auto put = [&](Cell c, char code) {
        rows[std::size_t(c.row - 2)][std::size_t(c.col - 2)] = code;
    };
    for (const Cell& wall : walls) put(wall, '1');
    for (const Cell& enemy : enemies) put(enemy, '3');
    put(player, '2');
    return rows;
}

std::vector<Cell> columnSevenCorridor() {
    std::vector<Cell> walls;
    for (int row = 2; row <= 10; ++row) walls.insert(walls.end(), {{row, 6}, {row, 8}});
    return walls;
}

void GameFixture::SetUp() {
    gameFolder = std::make_unique<GameFolder>(ZARVOK_GAME_DIR_PATH);
    folder = gameFolder->path();
    previousFolder = fs::current_path();
    fs::current_path(folder);
    platform = std::make_unique<HeadlessPlatform>();
}

void GameFixture::TearDown() {
    form.reset();
    fs::current_path(previousFolder);
    gameFolder.reset();
}

void GameFixture::writeFile(const std::string& name, const std::string& content) {
    std::ofstream(folder / name, std::ios::binary) << content;
}

void GameFixture::writeLevels(const std::vector<LevelRows>& levels, const Settings& settings) {
    writeFile("ZARVOK!.TXT", levelFileText(settings, levels));
}

TForm1& GameFixture::start(bool firstPaint) {
    form = std::make_unique<TForm1>(platform->services());
    platform->create(*form);
    if (firstPaint) platform->paint(*form);
    return *form;
}

void GameFixture::newGame() {
    key(vk::Return);
}

void GameFixture::key(std::uint16_t virtualKey) {
    platform->key(*form, virtualKey);
}

int GameFixture::ticks(int count) {
    int ran = 0;
    while (ran < count && platform->tick(*form)) ++ran;
    return ran;
}

std::vector<Cell> GameFixture::cellsWith(int code) {
    std::vector<Cell> found;
    for (int row = 2; row <= 12; ++row)
        for (int col = 2; col <= 12; ++col)
            if (cell(row, col) == code) found.push_back({row, col});
    return found;
}

ReadsAsOrdinaryUser::ReadsAsOrdinaryUser() {
#ifdef _WIN32
    why_ = "Windows files have no read permission to take away";
#else
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    const uid_t ordinary = nobody ? nobody->pw_uid : NobodyUserId;
    if (seteuid(ordinary) != 0) {
        why_ = std::string("root cannot take an ordinary user's rights: ") + std::strerror(errno);
        return;
    }
    leftRoot_ = true;
#endif
}

ReadsAsOrdinaryUser::~ReadsAsOrdinaryUser() {
#ifndef _WIN32
    if (leftRoot_ && seteuid(0) != 0) std::abort(); // the rest of the run needs root's rights
#endif
}

} // namespace zarvok::test
