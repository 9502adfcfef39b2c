// The reasons the game gives for a levels file it cannot read, each brought about for real
// through the game's own reader where the system allows it, and the wording of every code.
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/files/TextFile.h"
#include "support/GameFixture.h"

#include <cerrno>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace zarvok::test {
namespace {

TEST(IoErrorMessage, WordsEveryCodeAsTheGameReportsIt) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {ENOENT, "File not found"},         {EACCES, "File access denied"},
        {EPERM, "File access denied"},      {EISDIR, "File access denied"},
        {EMFILE, "Too many open files"},    {ENFILE, "Too many open files"},
        {ENAMETOOLONG, "Invalid filename"}, {EINVAL, "Invalid filename"},
        {ENOTDIR, "Invalid filename"},      {EIO, "I/O error 5"},
        {ENOSPC, "I/O error 28"},
    };
    for (const Case& c : cases) EXPECT_EQ(ioErrorMessage(c.code), c.message) << c.code;
}

// The line under a file's error names the file and the folder it was looked for in, however the
// game named it; the reader's error carries the name it was given.
TEST(LookedForLine, NamesTheFileAndItsFolder) {
    namespace fs = std::filesystem;
    const fs::path here = pathFromUtf8(utf8CurrentFolder());
    const fs::path elsewhere = here.root_path() / "games" / "Zarvok";
    const struct {
        std::string file;
        std::string line;
    } cases[] = {
        {"ZARVOK!.TXT", "Looked for \"ZARVOK!.TXT\" in \"" + utf8Path(here) + "\"."},
        {"levels/my.txt", "Looked for \"my.txt\" in \"" + utf8Path(here / "levels") + "\"."},
        {utf8Path(elsewhere / "ZARVOK!.TXT"),
         "Looked for \"ZARVOK!.TXT\" in \"" + utf8Path(elsewhere) + "\"."},
        {"Vastel\u00e9/pk01.bmp",
         "Looked for \"pk01.bmp\" in \"" + utf8Path(here / pathFromUtf8("Vastel\u00e9")) + "\"."},
    };
    for (const auto& c : cases) EXPECT_EQ(lookedForLine(c.file), c.line) << c.file;
    try {
        raiseIoError(ENOENT, "ZARVOK!.TXT");
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.File, "ZARVOK!.TXT");
    }
}

#ifndef _WIN32
// What the game's reader raises for a path, or an empty string when it opens.
std::string readerFailure(const std::string& path) {
    try {
        TextFileReader reader(path);
        return "";
    } catch (const EInOutError& error) {
        return error.what();
    }
}

// Linux's own reasons (Windows words the same cases with codes of its own).
class ReaderFailures : public GameFixture {};

TEST_F(ReaderFailures, NamesThatCannotBeFilesAreInvalidFilenames) {
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    EXPECT_EQ(readerFailure("ZARVOK!.TXT"), "");
    EXPECT_EQ(readerFailure("ZARVOK!.TXT/ZARVOK!.TXT"), "Invalid filename") << "under a file";
    EXPECT_EQ(readerFailure(std::string(300, 'Z')), "Invalid filename") << "a name too long";
}

// The process may open no more files: its limit lowered to the descriptors it holds.
class NoFreeDescriptors {
  public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit lowered = previous_;
        lowered.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &previous_); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

  private:
    rlimit previous_{};
};

TEST_F(ReaderFailures, AProcessOutOfDescriptorsHasTooManyOpenFiles) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks open pipes: with no descriptor free they report faults that are
    // not there.
    GTEST_SKIP() << "no descriptors to spare under the sanitizers";
#endif
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    std::string failure;
    {
        const NoFreeDescriptors limit;
        failure = readerFailure("ZARVOK!.TXT");
    }
    EXPECT_EQ(failure, "Too many open files");
    EXPECT_EQ(readerFailure("ZARVOK!.TXT"), "") << "the limit is back";
}
#endif

} // namespace
} // namespace zarvok::test
