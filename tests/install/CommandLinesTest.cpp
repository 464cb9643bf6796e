// Every program of the game on the command line: --help prints its usage on
// standard output with status 0, --version the version, an unknown option is
// refused on standard error with status 2; and the mistakes new users met.
// Nothing here needs a display: DISPLAY is removed, so a program that tried to
// open a window (torvane --help opening the game) would fail with status 1.

#include "tests/support/FreshGame.h"
#include "tests/support/TempDir.h"
#include "platform/Version.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

// Starts each program through the shell and judges it by its exit status and by what it put on its
// two output streams. RunIn turns one command line into a cRun, which all three tests examine. Two
// of them walk the kPrograms table, while the third has its own table of wrong calls. Each test
// makes its own cTempDir, and every run inside it reuses the same two capture files, so a cRun
// keeps its own copy of the text.
struct cRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The command goes into the shell line unquoted, so it may carry several arguments, and a leading
// NAME=value is taken by env as a setting for the program. Relative names such as junk.niv resolve
// in dir, so program paths must be absolute.
cRun RunIn(const cTempDir& dir, const std::string& command)
{
    cRun run;
    const int raw =
        std::system(("cd '" + dir.Path() + "' && env -u DISPLAY " + command + " >out.txt 2>err.txt").c_str());
    // std::system gives a wait status, not an exit code. A program killed by a signal ends up as
    // -1 or as the shell's 128 plus the signal number, so a crash cannot pass for the 0, 1 or 2
    // the tests expect.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = dir.Read("out.txt");
    run.err = dir.Read("err.txt");
    return run;
}

struct cProgram {
    std::string name;
    std::string path;
};

const cProgram kPrograms[] = {
    {"torvane", TORVANE_GAME_DIR "/torvane"},
    {"torvane-setup", TORVANE_GAME_DIR "/torvane-setup"},
    {"torvane-levels", TORVANE_BIN_DIR "/torvane-levels"},
    {"torvane-assets", TORVANE_BIN_DIR "/torvane-assets"},
    {"torvane-particles", TORVANE_BIN_DIR "/torvane-particles"},
    {"torvane-audio-preview", TORVANE_BIN_DIR "/torvane-audio-preview"},
    {"torvane-review", TORVANE_BIN_DIR "/torvane-review"},
    {"torvane-soak", TORVANE_BIN_DIR "/torvane-soak"},
    {"torvane-kill-campaign", TORVANE_BIN_DIR "/torvane-kill-campaign"},
    {"torvane-clipboard", TORVANE_BIN_DIR "/torvane-clipboard"},
};

TEST(CommandLinesTest, HelpVersionAndUnknownOptionsOfEveryProgram)
{
    cTempDir dir;
    for (const cProgram& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const cRun help = RunIn(dir, program.path + " --help");
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_NE(help.out.find("sage"), std::string::npos) << help.out;  // "usage" or "Usage"
        EXPECT_NE(help.out.find(program.name), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const cRun version = RunIn(dir, program.path + " --version");
        EXPECT_EQ(version.status, 0) << version.err;
        // Compared whole, so an extra line or a missing newline fails too.
        EXPECT_EQ(version.out, program.name + " " TORVANE_VERSION "\n");
        EXPECT_EQ(version.err, "");

        const cRun unknown = RunIn(dir, program.path + " --no-such-option");
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.out, "");
        EXPECT_NE(unknown.err.find("--no-such-option"), std::string::npos) << unknown.err;
    }
    // The toolkit's own options are no mistake.
    const cRun toolkit = RunIn(dir, TORVANE_GAME_DIR "/torvane -iconic -display :0 -geometry 640x480+0+0 --version");
    // Status 0 needs the parser to step over each toolkit option together with its value, since
    // --version comes last.
    EXPECT_EQ(toolkit.status, 0) << toolkit.err;
    EXPECT_EQ(toolkit.out, "torvane " TORVANE_VERSION "\n");
}

// The game and the companion speak to the terminal in the language chosen as
// on the screen: --language, else (for the companion, once in its folder) the
// options' Language=, else the locale, installed on this machine or not.
TEST(CommandLinesTest, TheProgramsSpeakTheLanguageChosen)
{
    cTempDir dir;
    CopyFreshGame(dir.Path(), {"torvane", "torvane-setup", "F", "locale"});
    const std::string bare = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ";
    const std::string game = "./torvane", setup = "./torvane-setup";
    const struct {
        std::string command;
        int status;
        const char* text;  // on standard output, or standard error for a mistake
    } cases[] = {
        {bare + game + " --help", 0, "Lance Torvane"},
        {bare + "LANG=C " + game + " --help", 0, "Lance Torvane"},
        {bare + "LANG=fr_FR.UTF-8 " + game + " --help", 0, "Lance Torvane"},
        {bare + "LANG=en_US.UTF-8 " + game + " --help", 0, "Starts Torvane"},
        {bare + "LANG=fr_FR.UTF-8 " + game + " --language en --help", 0, "Starts Torvane"},
        {bare + "LANG=en_US.UTF-8 " + game + " --help --language=fr", 0, "Lance Torvane"},
        {bare + setup + " --help", 0, "Choisit le mode"},
        {bare + "LANGUAGE=en " + setup + " --help", 0, "Chooses Torvane's display mode"},
        {bare + setup + " --language en --help", 0, "--language fr|en"},
        {bare + game + " --language de", 2, "--language attend fr ou en"},
        {bare + "LANG=en_US.UTF-8 " + game + " --language", 2, "--language expects fr or en"},
        {bare + setup + " --language=xx", 2, "--language attend fr ou en, pas \"xx\""},
        {bare + "LANG=en_US.UTF-8 " + setup + " --set 12x", 2, "unreadable mode: \"12x\""},
        {bare + setup + " --set 12x", 2, "mode illisible : \"12x\""},
    };
    for (const auto& c : cases) {
        const cRun run = RunIn(dir, c.command);
        EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
        const std::string& said = c.status == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.text), std::string::npos) << c.command << ": " << said;
    }
    // Language= in the companion's options file counts; the game's --help is
    // read before its folder is, so only the command line and the locale count.
    dir.Write("F/I/Options.ini", "[Options]\nResolution=0x0:0@0\nLanguage=en\n");
    EXPECT_NE(RunIn(dir, bare + setup + " --help").out.find("Chooses"), std::string::npos);
    EXPECT_NE(RunIn(dir, bare + setup + " --language fr --help").out.find("Choisit"), std::string::npos);
}

TEST(CommandLinesTest, TheToolsManualPageRendersAndNamesEveryTool)
{
    cTempDir dir;
    const std::string page = TORVANE_SOURCE_DIR "/docs/torvane-tools.1";
    const cRun run = RunIn(dir, "MANWIDTH=80 man --warnings -l " + page);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << "warnings of the manual page";
    for (const cProgram& program : kPrograms) {
        if (program.path.rfind(TORVANE_BIN_DIR, 0) == 0) {
            EXPECT_NE(run.out.find(program.name + " "), std::string::npos) << program.name;
        }
    }
}

// The level tool is installed with the game: its own page gives every command
// its usage lists, and the text form of a set.
TEST(CommandLinesTest, TheLevelToolsManualPageGivesEveryCommand)
{
    cTempDir dir;
    const cRun page = RunIn(dir, "MANWIDTH=80 man --warnings -l " TORVANE_SOURCE_DIR "/packaging/torvane-levels.6");
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.err, "") << "warnings of the manual page";
    EXPECT_NE(page.out.find("THE TEXT FORM OF A LEVEL SET"), std::string::npos);
    // The page's text with its blanks as one (a long line is justified).
    std::string text;
    for (char c : page.out)
        if (c != ' ' || text.empty() || text.back() != ' ')
            text += c;
    // The usage's command lines: two blanks, then the command's name.
    const cRun usage = RunIn(dir, TORVANE_BIN_DIR "/torvane-levels --help");
    int commands = 0;
    std::istringstream lines(usage.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] < 'a' || line[2] > 'z')
            continue;
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        ++commands;
        EXPECT_NE(text.find("torvane-levels " + command), std::string::npos) << command;
    }
    EXPECT_GE(commands, 5) << usage.out;
}

TEST(CommandLinesTest, MistakesGetTheirOwnMessageAndStatus)
{
    cTempDir dir;
    dir.Write("junk.niv", std::string(100, 'x'));
    dir.Write("junk.xm", "not a module");
    dir.Write("out/.keep", "");
    const std::string levels = TORVANE_BIN_DIR "/torvane-levels";
    const std::string preview = TORVANE_BIN_DIR "/torvane-audio-preview";
    const std::string pop = TORVANE_GAME_DIR "/F/W/pop.wav";
    const struct {
        std::string command;
        int status;
        const char* message;  // on standard error
    } cases[] = {
        {levels + " generate --seed abc", 2, "--seed needs a whole number"},
        {levels + " generate --seed 12x", 2, "--seed needs a whole number"},
        {levels + " generate --count 0", 2, "--count needs at least 1"},
        {levels + " generate --min 5 --max 2", 2, "--max is below --min"},
        {levels + " generate --steps -1", 2, "--steps needs a whole number"},
        {levels + " solve --max-states lots junk.niv 0", 2, "--max-states needs a positive whole number"},
        {levels + " unpack junk.niv", 2, "no level in it"},
        {levels + " frobnicate", 2, "unknown command frobnicate"},
        {preview + " out missing.wav", 1, "missing.wav: cannot read"},
        {preview + " out junk.xm", 1, "junk.xm: not a module"},
        {preview + " no-such-folder " + pop, 1, "cannot be written"},
        {preview + " out", 2, "usage"},
        {TORVANE_BIN_DIR "/torvane-review no-such-game out", 1, "no-such-game has no folder F"},
        {TORVANE_BIN_DIR "/torvane-review out", 2, "usage"},
        {TORVANE_BIN_DIR "/torvane-soak abc", 2, "SECONDS is a whole number"},
        {TORVANE_BIN_DIR "/torvane-soak 0", 2, "SECONDS is a whole number"},
        {TORVANE_BIN_DIR "/torvane-kill-campaign", 2, "usage"},
        {TORVANE_BIN_DIR "/torvane-kill-campaign 0", 2, "ROUNDS is a whole number"},
        {TORVANE_BIN_DIR "/torvane-kill-campaign 6 x", 2, "ROUNDS is a whole number"},
        {TORVANE_GAME_DIR "/torvane -display", 2, "-display"},
        {TORVANE_GAME_DIR "/torvane extra", 2, "extra"},
        {"sh " TORVANE_SOURCE_DIR "/scripts/fuzz.sh --bogus", 2, "unknown option --bogus"},
        {"sh " TORVANE_SOURCE_DIR "/scripts/fuzz.sh nosuch", 2, "no fuzz target nosuch"},
    };
    for (const auto& c : cases) {
        const cRun run = RunIn(dir, c.command);
        EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << ": " << run.err;
    }
    // What a preview that worked writes.
    const cRun good = RunIn(dir, preview + " out " + pop);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_FALSE(dir.Read("out/pop.wav.wav").empty());
    EXPECT_FALSE(dir.Read("out/pop.wav.png").empty());

    const cRun fuzzHelp = RunIn(dir, "sh " TORVANE_SOURCE_DIR "/scripts/fuzz.sh --help");
    EXPECT_EQ(fuzzHelp.status, 0);
    EXPECT_NE(fuzzHelp.out.find("Usage: scripts/fuzz.sh"), std::string::npos) << fuzzHelp.out;
}

}  // namespace
