/*
 * Turns the program's arguments into a CommandLine and carries out the parts of it that need no
 * window. parseCommandLine reads the options in one pass, then checks conflicts, and only then
 * gives the single operand its meaning, so options and operand may come in either order. Paths
 * stay as typed until fromStartFolder resolves them, which has to happen before enterFolder
 * changes the current folder. runCommandLine returns an exit status when the work is finished, or
 * nothing when the program should go on.
 */
#include "app/CommandLine.h"

#include "app/SharedLevels.h"
#include "core/files/FilePath.h"
#include "core/files/ShareCode.h"
#include "levels/LevelsFileCheck.h"
#include "levels/LevelsFileName.h"
#include "levels/LevelsShareCode.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#ifndef ZARVOK_VERSION
// A build that defines no version still compiles and prints "zarvok unknown".
#define ZARVOK_VERSION "unknown"
#endif

namespace zarvok {

namespace {

// A whole number from 1 to MaxWindowScale, written with digits only.
std::optional<int> windowScale(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "4x" parses as 4 but fails because
    // stop is short of end. A number too large for int is reported through problem.
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    // A minus sign does parse, so "-3" is turned away here rather than above, as are "0" and "9".
    if (value < 1 || value > MaxWindowScale) return std::nullopt;
    return value;
}

CommandLine usageError(std::string message) {
    CommandLine command;
    command.action = CommandLine::Action::UsageError;
    command.error = std::move(message);
    return command;
}

bool isOption(const std::string& argument) {
    // A lone "-" and an empty argument count as operands, not options.
    return argument.size() > 1 && argument[0] == '-';
}

// The value of "--name=value" or of the argument after "--name"; advances i past it.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                                       const std::string& name) {
    const std::string& argument = arguments[i];
    // For "--scale=4" the name has 7 characters, the '=' is at index 7 and the value "4" starts at
    // 8. "--scale=" gives an empty string, which is not the same as no value; callers that need
    // text test for both.
    if (argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    if (i + 1 >= arguments.size()) return std::nullopt;
    // The next argument is taken whatever it looks like, even when it starts with a dash. Moving i
    // keeps the caller's loop from reading it again as an option or operand.
    return arguments[++i];
}

bool named(const std::string& argument, const std::string& name) {
    // The name must be followed by nothing or by '=', so "--share-run" does not match "--share",
    // and "--scales" ends up as an unknown option.
    return argument == name || argument.starts_with(name + "=");
}

// The level --share names: a number from 1, or "all".
std::optional<std::int32_t> shareLevel(const std::string& text) {
    if (text == "all") return AllLevels;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // Only the lower bound is tested, since the levels file has not been opened at this point and
    // its number of levels is not known.
    if (text.empty() || problem != std::errc() || stop != end || value < 1) return std::nullopt;
    return value;
}

// What the operand of the command line is: a folder to play in, a file to check or edit, or the
// level to share. Empty when it fits, else the usage error.
std::string takeOperand(CommandLine& command, const std::string& operand) {
    // Called once the options are all read, so "FILE --check" means the same as "--check FILE".
    // Without an operand this is not called and the defaults of CommandLine stand.
    switch (command.action) {
    case CommandLine::Action::Check: command.checkFile = operand; break;
    case CommandLine::Action::Edit: command.editFile = operand; break;
    case CommandLine::Action::Share: {
        const std::optional<std::int32_t> level = shareLevel(operand);
        if (!level) return "--share takes a level number from 1 or 'all', not '" + operand + "'";
        command.shareLevel = *level;
        break;
    }
    default: command.folder = operand; break;
    }
    return {};
}

// What cannot go together.
std::string conflictOf(const CommandLine& command) {
    // The tests look at whether an option was given, not at its value, and the first conflict
    // found is the one reported.
    if (command.recordFile && command.replayFile) return "--record and --replay cannot go together";
    if (command.verify && !command.replayFile) return "--verify needs --replay FILE";
    if (command.openCode && (command.replayFile || command.action != CommandLine::Action::Play))
        return "--open plays its levels: it cannot go with --replay, --check, --edit or --share";
    return {};
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    // The first mistake ends the parse, so an error is about the leftmost wrong option. Conflicts
    // and surplus operands wait until the loop is over because they depend on the whole line.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" each argument is an operand, which is how a folder named "-old" can be given.
        if (optionsEnded || !isOption(argument)) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Help and version return at once: what follows them is not read, and operands before
            // them are dropped.
            command.action = CommandLine::Action::Help;
            return command;
        } else if (argument == "--version") {
            command.action = CommandLine::Action::Version;
            return command;
        } else if (argument == "--fullscreen") {
            command.fullscreen = true;
        } else if (named(argument, "--scale")) {
            const std::optional<std::string> value = optionValue(arguments, i, "--scale");
            if (!value) return usageError("--scale needs a number");
            const std::optional<int> scale = windowScale(*value);
            if (!scale)
                return usageError("--scale takes a whole number from 1 to " +
                                  std::to_string(MaxWindowScale) + ", not '" + *value + "'");
            command.scale = *scale;
        } else if (named(argument, "--record") || named(argument, "--replay")) {
            // Both names are 8 characters long, so this cuts "--replay=a" down to "--replay". An
            // option with a name of another length cannot simply join this branch.
            const std::string name = argument.substr(0, 8);
            const std::optional<std::string> value = optionValue(arguments, i, name);
            if (!value || value->empty()) return usageError(name + " needs a file");
            (name == "--record" ? command.recordFile : command.replayFile) = *value;
        } else if (argument == "--verify") {
            // Only noted here; conflictOf later requires a replay file, so "--verify" may come
            // before "--replay FILE".
            command.verify = true;
        } else if (argument == "--check") {
            // Options that choose an action overwrite each other, so the last one given decides
            // how the operand is read.
            command.action = CommandLine::Action::Check;
        } else if (argument == "--edit") {
            command.action = CommandLine::Action::Edit;
        } else if (named(argument, "--share-run")) {
            const std::optional<std::string> value = optionValue(arguments, i, "--share-run");
            if (!value || value->empty()) return usageError("--share-run needs a replay file");
            command.action = CommandLine::Action::ShareRun;
            command.shareFile = *value;
        } else if (named(argument, "--share")) {
            const std::optional<std::string> value = optionValue(arguments, i, "--share");
            if (!value || value->empty()) return usageError("--share needs a levels file");
            command.action = CommandLine::Action::Share;
            command.shareFile = *value;
        } else if (named(argument, "--open")) {
            const std::optional<std::string> value = optionValue(arguments, i, "--open");
            if (!value) return usageError("--open needs a code or a link");
            // The text is kept unread. runCommandLine tells its kind and, for a levels code,
            // whether it can be read.
            command.openCode = *value;
        } else {
            return usageError("unknown option '" + argument + "'");
        }
    }
    if (operands.size() > 1) return usageError("more than one folder or file given");
    // Conflicts are looked for before the operand is placed, so they are reported ahead of a bad
    // level number.
    if (const std::string conflict = conflictOf(command); !conflict.empty())
        return usageError(conflict);
    if (operands.empty()) return command;
    if (const std::string wrong = takeOperand(command, operands.front()); !wrong.empty())
        return usageError(wrong);
    return command;
}

std::string usageText() {
    // The range "1 to 8" is plain text here, while the parse error builds its own from
    // MaxWindowScale; a new limit has to be written in both places.
    return "Usage: zarvok [OPTION]... [FOLDER]\n"
           "       zarvok --check [FILE]\n"
           "       zarvok --replay FILE [--verify]\n"
           "       zarvok --edit [FILE]\n"
           "       zarvok --share FILE [LEVEL]\n"
           "       zarvok --share-run REPLAY\n"
           "       zarvok --open CODE [FOLDER]\n"
           "Plays Zarvok!, a tank battle on a field of 11 by 11 cells, with the levels file\n"
           "ZARVOK!.TXT, the tank pictures and the sounds of FOLDER (the current folder when\n"
           "none is given).\n"
           "\n"
           "  --fullscreen    open in full screen (F11 or Alt+Enter switch back and forth)\n"
           "  --scale N       open the window at N times the picture's size (1 to 8)\n"
           "  --check [FILE]  read a levels file as the game does (ZARVOK!.TXT when none is\n"
           "                  given) and report its settings, its levels and its mistakes as\n"
           "                  FILE:LINE: message; exit status 0 when it is clean, 1 when it\n"
           "                  has warnings, 2 when it cannot be read\n"
           "  --edit [FILE]   edit the levels file FILE (ZARVOK!.TXT of the folder the game\n"
           "                  plays in when none is given; a new one when it does not exist)\n"
           "                  in the level editor\n"
           "  --share FILE [LEVEL]  print the code of level LEVEL of the levels file FILE\n"
           "                  (level 1 when none is given; 'all' for the whole file), or the\n"
           "                  page's link to it where this build knows the page's address;\n"
           "                  exit status 2 when the file or the level cannot be shared\n"
           "  --share-run REPLAY  print the challenge code of a replay whose last game is a\n"
           "                  victory (or the page's link to it); exit status 1 when the\n"
           "                  replay does not verify or does not end in a victory, 2 when it\n"
           "                  cannot be read\n"
           "  --open CODE     play the levels of a code or a link (...#level=CODE) as the\n"
           "                  game plays its levels file; exit status 2 when it is damaged.\n"
           "                  A challenge (...#run=CODE) is checked, shown, then its level is\n"
           "                  played; exit status 1 when its run does not hold\n"
           "  --record FILE   record the game into the replay FILE (written when it ends)\n"
           "  --replay FILE   play the replay FILE back in the window (Esc ends it)\n"
           "  --verify        with --replay: check the replay without a window and print a\n"
           "                  checksum of the picture per event; exit status 0 when every\n"
           "                  picture is as recorded, 1 when one differs, 2 when the file\n"
           "                  cannot be read\n"
           "  -h, --help      show this help and exit\n"
           "  --version       show the version and exit\n";
}

std::string versionText() {
    // The first piece is made a std::string because two C strings cannot be joined with +.
    return std::string("zarvok ") + ZARVOK_VERSION + "\n";
}

std::string fromStartFolder(const std::string& path, const std::string& startFolder) {
    const std::filesystem::path given = pathFromUtf8(path);
    // An empty start folder leaves a relative path relative, to be found from whatever folder is
    // current when it is used. Otherwise "maps/a.txt" with the start folder "/tmp" becomes
    // "/tmp/maps/a.txt".
    if (startFolder.empty() || given.is_absolute()) return path;
    return utf8Path(pathFromUtf8(startFolder) / given);
}

std::string levelsFileToEdit(const CommandLine& command) {
    // The default is a bare file name, so it means the current folder at the time of use; it has
    // to be opened after the program has entered the folder to play in.
    return command.editFile.empty() ? LevelsFileName : command.editFile;
}

CommandLine withFilesFromStartFolder(CommandLine command, const std::string& startFolder) {
    // An empty start folder is replaced by the current one because fromStartFolder would leave the
    // paths relative, and they would point elsewhere once enterFolder has run.
    const std::string from = startFolder.empty() ? utf8CurrentFolder() : startFolder;
    if (command.recordFile) command.recordFile = fromStartFolder(*command.recordFile, from);
    if (command.replayFile) command.replayFile = fromStartFolder(*command.replayFile, from);
    // Only a replay to share is resolved here. For Share and Check, runCommandLine resolves the
    // file itself when it uses it.
    if (command.action == CommandLine::Action::ShareRun)
        command.shareFile = fromStartFolder(command.shareFile, from);
    // An empty name must stay empty: joined to the folder it would no longer be empty, and
    // levelsFileToEdit would not choose the default file.
    if (command.action == CommandLine::Action::Edit && !command.editFile.empty())
        command.editFile = fromStartFolder(command.editFile, from);
    return command;
}

namespace {

// Makes the folder the current one, where the game finds its files.
std::optional<int> enterFolder(const std::string& shown, const std::string& folder,
                               std::ostream& err) {
    // The calls take an error_code, so a folder that is missing or out of reach ends in a message
    // and a status instead of an exception. Messages use shown, the name as typed, while the work
    // is done on the resolved folder.
    const std::filesystem::path path = pathFromUtf8(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        err << "zarvok: " << shown
            << (std::filesystem::exists(path, error) ? ": not a folder\n" : ": no such folder\n");
        return UsageErrorStatus;
    }
    std::filesystem::current_path(path, error);
    // Being a folder is not enough: one without permission to enter passes the test above and
    // fails here.
    if (error) {
        err << "zarvok: " << shown << ": " << error.message() << '\n';
        return UsageErrorStatus;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> runCommandLine(const CommandLine& command, const std::string& startFolder,
                                  std::ostream& out, std::ostream& err) {
    // Cases that return are finished without a window. The three that break still go through the
    // code check and the folder change below.
    switch (command.action) {
    case CommandLine::Action::Help: out << usageText(); return 0;
    case CommandLine::Action::Version: out << versionText(); return 0;
    case CommandLine::Action::UsageError:
        err << "zarvok: " << command.error << "\n" << usageText();
        return UsageErrorStatus;
    case CommandLine::Action::Check: {
        const std::string shown = command.checkFile.value_or(LevelsFileName);
        // A named file is resolved from the start folder, while the default stays a bare name and
        // is read from the current folder. The report shows the name as typed in both cases.
        const std::string path =
            command.checkFile ? fromStartFolder(shown, startFolder) : std::string(shown);
        return checkLevelsFile(shown, path, out, err);
    }
    case CommandLine::Action::Share:
        return printShareCode(command.shareFile, fromStartFolder(command.shareFile, startFolder),
                              command.shareLevel, pageAddress(), out, err);
    case CommandLine::Action::ShareRun:
    case CommandLine::Action::Edit:
    case CommandLine::Action::Play: break;
    }
    // A levels code is read here only for its refusal, before the folder changes. A run's code is
    // let through, since checking it means drawing pictures.
    if (command.openCode && shareKindOf(*command.openCode) == ShareKind::Levels) {
        const LevelsCodeReading reading = readLevelsShareCode(*command.openCode);
        if (!reading.refusal.empty()) {
            err << "zarvok: " << reading.refusal << '\n';
            return UsageErrorStatus;
        }
    }
    // Without a folder the program stays where it is. enterFolder also returns nothing when it
    // succeeds, so both ways let the caller go on.
    if (!command.folder) return std::nullopt;
    return enterFolder(*command.folder, fromStartFolder(*command.folder, startFolder), err);
}

} // namespace zarvok
