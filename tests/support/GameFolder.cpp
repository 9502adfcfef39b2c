#include "support/GameFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zarvok::test {

namespace fs = std::filesystem;

namespace {

const char* const DataFiles[] = {"pk01.bmp", "pk02.bmp",  "pk03.bmp", "pk04.bmp",
                                 "pp01.bmp", "pp02.bmp",  "pp03.bmp", "pp04.bmp",
                                 "BOMB.WAV", "ARROW.WAV", "CLICK.WAV"};

fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "zarvok-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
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
