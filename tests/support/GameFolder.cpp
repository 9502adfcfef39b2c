#include "support/GameFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zarvok::test {

namespace fs = std::filesystem;

namespace {

const char* const DataFiles[] = {"pk01.bmp", "pk02.bmp",  "pk03.bmp", "pk04.bmp",
                                 "pp01.bmp", "pp02.bmp",  "pp03.bmp", "pp04.bmp",
                                 "BOMB.WAV", "ARROW.WAV", "CLICK.WAV"};

// A new folder with a random name; creating it fails when the name is taken, so no two share it.
// (Portable where mkdtemp is not: Windows.)
fs::path makeTemporaryFolder() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("zarvok-game-" + std::to_string(entropy()));
        if (fs::create_directory(folder)) return folder;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

} // namespace

GameFolder::GameFolder(const fs::path& gameDir) : path_(makeTemporaryFolder()) {
    for (const char* name : DataFiles) fs::copy_file(gameDir / name, path_ / name);
}

GameFolder::~GameFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void GameFolder::write(const std::string& name, const std::string& content) const {
    std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
    file.write(content.data(), std::streamsize(content.size()));
}

WorkingDirectory::WorkingDirectory(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

} // namespace zarvok::test
