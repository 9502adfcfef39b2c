// The Windows installer under Wine: zarvok-windows.msi installs the zip's files for the user alone
// with no window (msiexec /qn) into the tests' Wine prefix, its Start-menu shortcut starts the
// installed game in the game's folder, Installed apps lists it with its icon, and uninstalling
// leaves nothing behind. The installed zarvok.exe carries its version and its large icon.
#include "E2eHarness.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path BuildDir = ZARVOK_WIN_BUILD_DIR;
const fs::path Msi = BuildDir / "zarvok-windows.msi";
const fs::path Zip = BuildDir / "zarvok-windows.zip";
const fs::path IconFile = BuildDir / "generated" / "zarvok.ico";
const std::string Version = ZARVOK_VERSION;
const std::string UpgradeCode = "{97C8FC5B-74DC-49B9-B394-DBD1E6873978}";
const std::string Caption = "Zarvok!  Vastel ";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
// Wine's own programs (msiexec, reg, cmd) and the game's window.
constexpr auto WineTimeout = 60s;
constexpr auto Timeout = 20s;
const std::string UninstallKey = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall)";
const std::set<std::string> GameFiles = {"zarvok.exe", "ZARVOK!.TXT", "pk01.bmp",   "pk02.bmp",
                                         "pk03.bmp",   "pk04.bmp",    "pp01.bmp",   "pp02.bmp",
                                         "pp03.bmp",   "pp04.bmp",    "BOMB.WAV",   "ARROW.WAV",
                                         "CLICK.WAV",  "README.txt",  "LICENSE.txt"};
const std::set<std::string> TextFiles = {"ZARVOK!.TXT", "README.txt", "LICENSE.txt"};

struct Output {
    std::optional<int> status;
    std::string text; // stdout, without CRs
};

Output run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
           Clock::duration timeout) {
    TempDir dir;
    ChildProcess::Options options;
    options.argv = argv;
    options.setEnv = env;
    options.stdoutFile = dir.path() / "out.txt";
    Output output;
    {
        ChildProcess process(options);
        output.status = process.waitExit(timeout);
    }
    output.text = readFile(options.stdoutFile);
    std::erase(output.text, '\r');
    return output;
}

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A Windows folder's name without the backslash that may end it, in lower case: the way
// Windows compares paths.
std::string folderKey(std::string path) {
    if (path.ends_with('\\')) path.pop_back();
    return lower(path);
}

std::set<std::string> fileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

// Every line ends in CR LF, with one CR.
bool hasWindowsLineEnds(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
    }
    return !text.empty() && text.ends_with("\r\n");
}

using RegistryKeys = std::map<std::string, std::map<std::string, std::string>>;

// `reg query KEY /s` as keys and their values: a key's full name on a line of its own, then its
// values indented as NAME    TYPE    DATA.
RegistryKeys parseRegQuery(const std::string& text) {
    RegistryKeys keys;
    std::istringstream lines(text);
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("HKEY_")) {
            key = line;
            continue;
        }
        const std::size_t type = line.find("    REG_");
        if (key.empty() || !line.starts_with("    ") || type == std::string::npos) continue;
        const std::string rest = line.substr(type + 4);
        const std::size_t data = rest.find("    ");
        keys[key][line.substr(4, type - 4)] =
            data == std::string::npos ? "" : rest.substr(data + 4);
    }
    return keys;
}

class InstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Msi)) << Msi << " is missing: run windows.sh first";
        xvfb_ = std::make_unique<XvfbServer>();
        x_ = std::make_unique<XClient>(xvfb_->display());
        msi_ = trimmed(wine({"winepath", "-w", Msi}).text);
        // What an earlier run that stopped half-way left installed goes first.
        wine({"msiexec", "/x", msi_, "/qn"});
        const Output installed = wine({"msiexec", "/i", msi_, "/qn"});
        ASSERT_EQ(installed.status, 0) << installed.text;
        const std::string localAppData =
            trimmed(wine({"cmd", "/c", "echo", "%LOCALAPPDATA%"}).text);
        appData_ = trimmed(wine({"cmd", "/c", "echo", "%APPDATA%"}).text);
        ASSERT_FALSE(localAppData.empty() || appData_.empty() || localAppData.starts_with("%"));
        installDir_ = localAppData + R"(\Programs\Zarvok)";
        shortcut_ = appData_ + R"(\Microsoft\Windows\Start Menu\Programs\Zarvok!.lnk)";
    }

    void TearDown() override {
        if (!uninstalled_) wine({"msiexec", "/x", msi_, "/qn"});
    }

    std::map<std::string, std::string> wineEnv() const {
        // winemenubuilder would copy the shortcut to this machine's own menu.
        return {{"WINEPREFIX", ZARVOK_WINE_PREFIX},
                {"WINEDEBUG", "-all"},
                {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"},
                {"DISPLAY", xvfb_->display()}};
    }

    Output wine(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "wine");
        return run(arguments, wineEnv(), WineTimeout);
    }

    fs::path unixPath(const std::string& windowsPath) const {
        return trimmed(wine({"winepath", "-u", windowsPath}).text);
    }

    // The Installed apps entries named Zarvok!, under HKCU (where Windows keeps a per-user
    // product's) or HKLM (where Wine keeps every product's).
    RegistryKeys gameEntries() const {
        RegistryKeys found;
        for (const char* root : {"HKCU", "HKLM"}) {
            const Output query =
                wine({"reg", "query", std::string(root) + "\\" + UninstallKey, "/s"});
            for (const auto& [key, values] : parseRegQuery(query.text)) {
                const auto name = values.find("DisplayName");
                if (name != values.end() && name->second == "Zarvok!") found[key] = values;
            }
        }
        return found;
    }

    // The product code: the name of the game's entry under Installed apps.
    std::string productCode() const {
        const RegistryKeys entries = gameEntries();
        if (entries.size() != 1) return {};
        const std::string& key = entries.begin()->first;
        return key.substr(key.rfind('\\') + 1);
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<XClient> x_;
    std::string msi_;
    std::string appData_;
    std::string installDir_;
    std::string shortcut_;
    bool uninstalled_ = false;
};

// The installed folder holds what the zip's folder holds, byte for byte, the text files with
// Windows line ends; it lies in the user's own programs folder, where no administrator rights
// are needed.
TEST_F(InstallerTest, InstallsTheZipsFilesIntoTheUsersProgramsFolder) {
    const fs::path installed = unixPath(installDir_);
    ASSERT_TRUE(fs::is_directory(installed)) << installed;
    EXPECT_EQ(fileNames(installed), GameFiles);

    const fs::path unzipped = dir_.path() / "zip";
    ASSERT_EQ(run({"unzip", "-q", Zip, "-d", unzipped}, {}, Timeout).status, 0);
    ASSERT_EQ(fileNames(unzipped), std::set<std::string>{"Zarvok"});
    EXPECT_EQ(fileNames(unzipped / "Zarvok"), GameFiles);
    for (const std::string& name : GameFiles) {
        SCOPED_TRACE(name);
        const std::string content = readFile(installed / name);
        EXPECT_FALSE(content.empty());
        EXPECT_TRUE(content == readFile(unzipped / "Zarvok" / name)) << "differs from the zip's";
        if (TextFiles.contains(name)) {
            EXPECT_TRUE(hasWindowsLineEnds(content));
        }
    }
}

// The shortcut in the user's Start menu names the installed game and, as "Start in", its folder;
// started that way, the game finds its files there: its window shows the field, and Esc with no
// game running quits it.
TEST_F(InstallerTest, TheStartMenuShortcutStartsTheInstalledGameInItsFolder) {
    const fs::path lnk = unixPath(shortcut_);
    ASSERT_TRUE(fs::is_regular_file(lnk)) << lnk;
    const Shortcut shortcut = readShortcut(readBytes(lnk));
    EXPECT_EQ(lower(shortcut.target), lower(installDir_ + R"(\zarvok.exe)"));
    EXPECT_EQ(folderKey(shortcut.workingDirectory), folderKey(installDir_));
    EXPECT_EQ(shortcut.description, "Zarvok! tank battle");

    ChildProcess::Options options;
    options.argv = {"wine", unixPath(shortcut.target)};
    options.workingDirectory = unixPath(shortcut.workingDirectory);
    options.setEnv = wineEnv();
    options.stderrFile = dir_.path() / "stderr.txt";
    ChildProcess game(options);
    const auto window = x_->findWindow(Caption, Timeout);
    ASSERT_TRUE(window) << "no game window; stderr:\n" << readFile(options.stderrFile);
    // The opening's field: the tanks and walls of level 1 on black.
    EXPECT_TRUE(pollUntil(
        [&] {
            const Snapshot shot = x_->grab(*window);
            return shot.width == PictureWidth && shot.height == PictureHeight &&
                   std::any_of(shot.pixels.begin(), shot.pixels.end(),
                               [](std::uint32_t pixel) { return pixel != rgb(0, 0, 0); });
        },
        Timeout))
        << "stderr:\n"
        << readFile(options.stderrFile);
    ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(*window)}));
    ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "Escape"}));
    EXPECT_EQ(game.waitExit(Timeout), 0) << "stderr:\n" << readFile(options.stderrFile);
}

// One entry under Installed apps, with the product's name, version and publisher and the way to
// remove it; the icon it shows is the game's, which the installer keeps in the user's profile.
TEST_F(InstallerTest, InstalledAppsListsTheGameWithItsVersionAndIcon) {
    const RegistryKeys entries = gameEntries();
    ASSERT_EQ(entries.size(), 1u);
    const auto& values = entries.begin()->second;
    EXPECT_EQ(values.at("DisplayVersion"), Version);
    EXPECT_EQ(values.at("Publisher"), "The Zarvok! developers");
    const std::string code = productCode();
    EXPECT_EQ(lower(values.at("UninstallString")), lower("MsiExec.exe /X" + code));

    const fs::path icon = unixPath(appData_ + R"(\Microsoft\Installer\)" + code + R"(\zarvok.ico)");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
    EXPECT_TRUE(readFile(icon) == readFile(IconFile)) << "not the game's icon";
}

// Uninstalling removes the files, their folder, the shortcut, the kept icon, the entry under
// Installed apps and the installer's own registry values.
TEST_F(InstallerTest, UninstallingLeavesNothingBehind) {
    const std::string code = productCode();
    ASSERT_FALSE(code.empty());
    const std::vector<fs::path> paths = {unixPath(installDir_), unixPath(shortcut_),
                                         unixPath(appData_ + R"(\Microsoft\Installer\)" + code)};
    for (const fs::path& path : paths) ASSERT_TRUE(fs::exists(path)) << path;

    const Output uninstalled = wine({"msiexec", "/x", msi_, "/qn"});
    uninstalled_ = true;
    ASSERT_EQ(uninstalled.status, 0) << uninstalled.text;
    for (const fs::path& path : paths) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(gameEntries().empty());
    EXPECT_NE(wine({"reg", "query", R"(HKCU\Software\Zarvok)"}).status, 0);
}

std::string versionText(const std::uint16_t (&parts)[4]) {
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

// What Explorer reads from the installed zarvok.exe: its version under Properties > Details and
// its icon in every size up to 256 pixels, the largest as PNG; and the release file carries no
// symbol table.
TEST_F(InstallerTest, TheInstalledExeCarriesItsVersionAndIconWithoutSymbols) {
    const PeResources exe(readBytes(unixPath(installDir_ + R"(\zarvok.exe)")));
    EXPECT_FALSE(exe.hasSymbolTable());

    const VersionInfo version = exe.version();
    EXPECT_EQ(versionText(version.fileVersion), Version + ".0");
    EXPECT_EQ(versionText(version.productVersion), Version + ".0");
    const std::map<std::string, std::string> expected = {{"ProductName", "Zarvok!"},
                                                         {"ProductVersion", Version},
                                                         {"FileVersion", Version},
                                                         {"FileDescription", "Zarvok! tank battle"},
                                                         {"OriginalFilename", "zarvok.exe"},
                                                         {"InternalName", "zarvok"},
                                                         {"CompanyName", "The Zarvok! developers"}};
    for (const auto& [key, value] : expected) {
        const auto found = version.strings.find(key);
        ASSERT_NE(found, version.strings.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
    EXPECT_NE(version.strings.at("LegalCopyright").find("The Zarvok! developers"),
              std::string::npos);

    std::vector<int> sizes;
    for (const IconPicture& picture : exe.icon()) {
        SCOPED_TRACE(picture.width);
        sizes.push_back(picture.width);
        EXPECT_EQ(picture.height, picture.width);
        EXPECT_EQ(picture.bitCount, 32);
        if (picture.width == 256) {
            EXPECT_EQ(pngSize(picture.data), std::make_pair(256, 256));
        } else {
            // A bitmap: its header's size, then its width and twice its height (with the mask).
            ASSERT_GE(picture.data.size(), 12u);
            EXPECT_EQ(picture.data[0], 40);
            EXPECT_EQ(picture.data[4], picture.width);
            EXPECT_EQ(picture.data[8], 2 * picture.width);
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

// The package as Windows Installer reads it before installing: for the current user with no
// elevation (no ALLUSERS, the summary's "no privileges needed" bit), its icon for Installed apps,
// and the upgrade code every release keeps, so that a new package replaces an old one.
TEST(InstallerPackageTest, AsksForNoAdministratorRightsAndKeepsItsUpgradeCode) {
    ASSERT_TRUE(fs::exists(Msi)) << Msi << " is missing: run windows.sh first";
    const Output summary = run({"msiinfo", "suminfo", Msi}, {}, Timeout);
    ASSERT_EQ(summary.status, 0);
    const std::size_t source = summary.text.find("\nSource: ");
    ASSERT_NE(source, std::string::npos) << summary.text;
    constexpr int NoElevation = 8;
    EXPECT_TRUE(std::stoi(summary.text.substr(source + 9)) & NoElevation) << summary.text;

    const Output properties = run({"msiinfo", "export", Msi, "Property"}, {}, Timeout);
    ASSERT_EQ(properties.status, 0);
    EXPECT_EQ(properties.text.find("\nALLUSERS\t"), std::string::npos) << properties.text;
    EXPECT_NE(properties.text.find("\nARPPRODUCTICON\tzarvok.ico\n"), std::string::npos);
    EXPECT_NE(properties.text.find("\nUpgradeCode\t" + UpgradeCode + "\n"), std::string::npos);
    EXPECT_NE(properties.text.find("\nProductVersion\t" + Version + "\n"), std::string::npos);
}

} // namespace
} // namespace e2e
