#pragma once
// A fresh temporary folder holding the game's eight pictures and three sounds, copied from the
// build's game folder, for headless games outside GoogleTest (the fuzzer and the benchmarks).
// It is removed with everything in it when the object goes.
#include <filesystem>
#include <string>

namespace zarvok::test {

class GameFolder {
  public:
    explicit GameFolder(const std::filesystem::path& gameDir);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (the levels file, say) into the folder.
    void write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
};

// Makes a folder the working directory for as long as it lives, as the game reads its files
// from there.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& folder);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

} // namespace zarvok::test
