// torvane-setup as players and scripts meet it: the real program in a private
// copy of the game folder, its command line, and its window on the virtual
// display driven with xdotool. A stand-in "torvane" script in the copy records
// that the game was started, and from which folder; the first start from the
// game (SetupFromTheGameTest) runs the real game and the real chooser.

#include "stage/DisplayMode.h"
#include "tests/support/FreshGame.h"
#include "setup/ModeChoices.h"
#include "setup/SetupLayout.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The options file that each test folder starts with. Tests compare whole files against it, so the
// sections after Resolution serve to show that a save leaves them alone.
const char* kOptions = "; the player's settings\n[Options]\nResolution=0x0:0@0\n\n[Music]\nVolume=3\n\n"
                       "[Sound]\nVolume=4\n\n[Other]\nKey=value\n";

// Builds the expected file by replacing the Resolution line in a copy of kOptions. The searched
// text must stay in kOptions as spelt here: if find fails, replace throws. For "800x600:16@0" only
// that one line changes.
std::string Options(const std::string& resolution)
{
    std::string text = kOptions;
    const std::string from = "Resolution=0x0:0@0";
    return text.replace(text.find(from), from.size(), "Resolution=" + resolution);
}

// The file after a save from the window: the mode, and multisampling beside it.
// The virtual display renders in software, so the first save turns it off.
std::string SavedOptions(const std::string& resolution, int multisampling = 0)
{
    std::string text = Options(resolution);
    // The newline is part of the searched text, so the insertion point is the start of the next
    // line. Multisampling then stands directly below Resolution and before the blank line that
    // ends the section.
    const std::string line = "Resolution=" + resolution + "\n";
    return text.insert(text.find(line) + line.size(), "Multisampling=" + std::to_string(multisampling) + "\n");
}

// Polls condition every 20 ms until it holds or seconds have passed.
bool WaitFor(const std::function<bool()>& condition, double seconds = 20.0)
{
    // A steady clock keeps the limit right even if the system time is set while a test waits.
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is asked before the deadline is looked at, so it runs at least once. It is not
    // asked again after it held, which lets callers use conditions with an effect, such as
    // waitpid. A slow condition can outlast the limit, since time is checked only between calls.
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Returns the bytes as they are, without line-end changes. A file that cannot be opened gives an
// empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Output and status of a shell command.
struct cCaptured {
    // Stays -1 when the command could not be run or was ended by a signal; otherwise it is the
    // exit status, 0 to 255.
    int status = -1;
    std::string output;
};

// Runs the command through the shell and collects its standard output only. Its error stream goes
// where the test's own does unless the command redirects it.
cCaptured Shell(const std::string& command)
{
    cCaptured result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t read;
    // Reading goes on until the end of the stream, which comes when every process holding the pipe
    // has closed it. This must happen before pclose, which closes the stream and then waits for
    // the command.
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The newline is dropped from each line, and one at the very end adds no empty line: "a\nb\n"
// gives two lines, an empty text none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A copy of the game folder holding the real torvane-setup and a stand-in game,
// and a separate working folder to start it from (the program must find its own
// folder first).
class cProgramFolder {
public:
    cProgramFolder()
    {
        CopyFreshGame(game.Path(), {"F"});
        // The real program is placed inside the copy because it works on the folder it lies in,
        // not on the one it is started from.
        fs::copy_file(TORVANE_SETUP_PROGRAM, game / "torvane-setup");
        game.Write("F/I/Options.ini", kOptions);
        // The script writes to its current folder. The file therefore appears where GameRan looks
        // only if the game was started from within the game folder.
        game.Write("torvane", "#!/bin/sh\npwd > ran-torvane.txt\n");
        fs::permissions(game / "torvane", fs::perms::owner_all, fs::perm_options::add);
    }

    const std::string& Folder() const { return game.Path(); }
    std::string Path(const std::string& name) const { return game / name; }
    std::string OptionsText() const { return game.Read("F/I/Options.ini"); }
    // This looks once and does not wait. A test that expects the game to run polls it through
    // WaitFor.
    bool GameRan() const { return fs::exists(game / "ran-torvane.txt"); }
    // What the last program started wrote on its standard error stream.
    std::string ErrorText() const { return outside.Read("stderr.txt"); }
    // Files in F/I besides the options and particle files: a write's leftovers.
    std::vector<std::string> StrayFiles() const
    {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(game / "F/I"))
            if (entry.path().extension() != ".ini")
                stray.push_back(entry.path().filename().string());
        return stray;
    }

    // Starts the program with args from the outside folder; display "" runs it
    // without DISPLAY. stdout and stderr go to files in the outside folder.
    pid_t Start(const std::vector<std::string>& args, const char* display = nullptr) const
    {
        const std::string program = game / "torvane-setup";
        const std::string out = outside / "stdout.txt";
        const std::string err = outside / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(outside.Path().c_str()) != 0)
                _exit(126);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The French window whatever the runner's locale.
            for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
                unsetenv(variable);
            if (display && !*display)
                unsetenv("DISPLAY");
            else if (display)
                setenv("DISPLAY", display, 1);
            std::vector<char*> argv = {const_cast<char*>(program.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }

    // Waits for the program's end; -1 when it did not end in time (it is then
    // stopped).
    static int Wait(pid_t pid)
    {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs, so the wait can be given up. When
        // it returns pid the child has been collected, and that number must not be waited for
        // again.
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended) {
            kill(pid, SIGKILL);
            // After the kill this may block, as the end is certain. It collects the child, which
            // would otherwise stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        // A program ended by a signal also gives -1, so a crash cannot be taken for one of the
        // expected statuses 0, 1 and 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    struct cRun {
        int status;
        std::string out;
        std::string err;
    };
    cRun Run(const std::vector<std::string>& args, const char* display = nullptr) const
    {
        // The output files are read only after Wait has returned, when the program can write no
        // more to them.
        const int status = Wait(Start(args, display));
        return {status, outside.Read("stdout.txt"), outside.Read("stderr.txt")};
    }

private:
    cTempDir game;
    cTempDir outside;
};

TEST(SetupCommandLineTest, SetChecksWritesAndKeepsEverythingElse)
{
    const struct {
        const char* text;
        int status;
        const char* stored;  // nullptr: the file stays as it was
    } cases[] = {
        {"1024x768", 0, "1024x768:0@0"},
        {"1920x1080:32@60", 0, "1920x1080:32@60"},
        {"800x600:16", 0, "800x600:16@0"},
        {"1024x768x", 2, nullptr},
        {"1024 x 768", 2, nullptr},
        {"100x100", 2, nullptr},
        {"1024x768:8", 2, nullptr},
        {"1920x1080:32@501", 2, nullptr},
        {"", 2, nullptr},
    };
    for (const char* display : {static_cast<const char*>(nullptr), ""}) {
        for (const auto& c : cases) {
            const std::string what = std::string("--set \"") + c.text + "\"" + (display ? " without a display" : "");
            cProgramFolder folder;
            const cProgramFolder::cRun run = folder.Run({"--set", c.text}, display);
            EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
            if (c.stored && display) {
                EXPECT_EQ(folder.OptionsText(), Options(c.stored)) << what;
                EXPECT_EQ(run.out, std::string(c.stored) + "\n") << what;
            } else if (c.stored) {
                // On the virtual display's software renderer, the chooser
                // would turn multisampling off: --set writes that too.
                EXPECT_EQ(folder.OptionsText(), SavedOptions(c.stored, 0)) << what;
                EXPECT_EQ(run.out, std::string(c.stored) + "\nMultisampling=0\n") << what;
            } else {
                EXPECT_EQ(folder.OptionsText(), kOptions) << what;
                EXPECT_NE(run.err.find(c.text), std::string::npos) << what << ": names the text\n" << run.err;
            }
            EXPECT_TRUE(folder.StrayFiles().empty()) << what;
            EXPECT_FALSE(folder.GameRan()) << what << ": --set only writes";
        }
    }
}

TEST(SetupCommandLineTest, MultisamplingIsWrittenAloneOrWithTheMode)
{
    // The rows with both options show that a mistake in one stops the other too: "10x10" is
    // refused, so the valid "on" beside it is not written either.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* resolution;  // nullptr: the mode stays as it was
        int multisampling;       // -1: nothing written at all
    } cases[] = {
        {{"--multisampling", "off"}, 0, nullptr, 0},
        {{"--multisampling=on"}, 0, nullptr, 1},
        {{"--set", "1024x768", "--multisampling", "non"}, 0, "1024x768:0@0", 0},
        {{"--multisampling", "1", "--set", "800x600"}, 0, "800x600:0@0", 1},
        {{"--multisampling", "peut-etre"}, 2, nullptr, -1},
        {{"--multisampling"}, 2, nullptr, -1},
        {{"--list", "--multisampling", "on"}, 2, nullptr, -1},
        {{"--set", "10x10", "--multisampling", "on"}, 2, nullptr, -1},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const std::string& arg : c.args)
            what += arg + " ";
        cProgramFolder folder;
        const cProgramFolder::cRun run = folder.Run(c.args, "");
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        if (c.multisampling < 0) {
            EXPECT_EQ(folder.OptionsText(), kOptions) << what;
            EXPECT_FALSE(run.err.empty()) << what;
        } else {
            // Without a mode in the arguments the Resolution line must keep its starting value,
            // and the Multisampling line is still added below it.
            EXPECT_EQ(folder.OptionsText(), SavedOptions(c.resolution ? c.resolution : "0x0:0@0", c.multisampling))
                << what;
            EXPECT_NE(run.out.find("Multisampling=" + std::to_string(c.multisampling)), std::string::npos) << what;
        }
        EXPECT_FALSE(folder.GameRan()) << what << ": no window, no game";
    }
}

TEST(SetupCommandLineTest, UsageMistakesAndAFileThatCannotBeWritten)
{
    // One folder serves all the steps. That works because the steps before the last leave
    // Options.ini unchanged, which is checked before the file is removed.
    cProgramFolder folder;
    cProgramFolder::cRun run = folder.Run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--set"), std::string::npos);
    EXPECT_NE(run.out.find(folder.Path("F/I/Options.ini")), std::string::npos)
        << "the usage names the file really written: " << run.out;

    run = folder.Run({"--frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
    run = folder.Run({"--set"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(folder.OptionsText(), kOptions);

    // A folder in place of the options file: nothing can be written there.
    fs::remove(folder.Path("F/I/Options.ini"));
    // A folder of that name makes the write fail whatever rights the test runs with, unlike a
    // read-only file, which root could still write.
    fs::create_directory(folder.Path("F/I/Options.ini"));
    run = folder.Run({"--set", "1024x768"});
    // Status 1 tells a valid request that could not be carried out from a mistake in the
    // arguments, which gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Options.ini"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(folder.Path("F/I/Options.ini")));
}

// One line of the program's own on standard error, that names what is wrong.
void ExpectOneLineNaming(const std::string& err, const std::string& program, const std::string& named,
                         const std::string& what)
{
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
    EXPECT_EQ(err.rfind(program + " : ", 0), 0u) << what << ": " << err;
    EXPECT_NE(err.find(named), std::string::npos) << what << ": " << err;
}

TEST(SetupCommandLineTest, WithoutADisplayListAndWindowEndWithStatusOne)
{
    cProgramFolder folder;
    for (const char* display : {"", ":4097"}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--list"}, std::vector<std::string>{}}) {
            const cProgramFolder::cRun run = folder.Run(args, display);
            const std::string what = std::string(args.empty() ? "window" : "--list") + " DISPLAY=" + display;
            EXPECT_EQ(run.status, 1) << what;
            ExpectOneLineNaming(run.err, "torvane-setup", *display ? display : "DISPLAY", what);
            EXPECT_TRUE(run.out.empty()) << what;
        }
    }
    EXPECT_EQ(folder.OptionsText(), kOptions);
    EXPECT_FALSE(folder.GameRan());
}

// The screen of the virtual display, as xdotool sees it.
bool ScreenSize(int& width, int& height)
{
    // Returns true only when the command succeeded and both numbers were read. On false, width and
    // height may be unchanged or half filled.
    const cCaptured geometry = Shell("xdotool getdisplaygeometry");
    return geometry.status == 0 && std::sscanf(geometry.output.c_str(), "%d %d", &width, &height) == 2;
}

// Runs the real program with --list and reads its lines back in order, so an index in the result
// is also a row in the chooser. A bad line is reported but does not stop the reading.
std::vector<cDisplayMode> ListedModes(const cProgramFolder& folder)
{
    const cProgramFolder::cRun run = folder.Run({"--list"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<cDisplayMode> modes;
    for (const std::string& line : Lines(run.out)) {
        cDisplayMode mode;
        std::string error;
        // The strict parser is used on purpose: a printed line must be something a user could pass
        // back to --set. The comparison below also demands the full stored form, with depth and
        // rate.
        EXPECT_TRUE(ParseDisplayMode(line, mode, error)) << "every line is a valid Resolution text: " << line;
        EXPECT_EQ(FormatDisplayMode(mode), line);
        modes.push_back(mode);
    }
    return modes;
}

TEST(SetupCommandLineTest, ListsWindowsThatFitThenTheScreensOwnMode)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under the virtual display";
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ScreenSize(width, height));
    cProgramFolder folder;
    const std::vector<cDisplayMode> modes = ListedModes(folder);

    std::vector<cDisplayMode> windows;
    std::vector<cDisplayMode> fullScreen;
    for (const cDisplayMode& mode : modes)
        (mode.IsWindow() ? windows : fullScreen).push_back(mode);
    std::vector<cDisplayMode> fitting;
    for (const cDisplayMode& size : kWindowSizes)
        if (WindowFitsOnScreen(size, width, height))
            fitting.push_back(size);
    EXPECT_FALSE(fitting.empty());
    EXPECT_EQ(windows, fitting) << "every window size that fits on " << width << "x" << height << ", no other";
    ASSERT_FALSE(fullScreen.empty());
    EXPECT_EQ(fullScreen.front().width, width) << "the screen's own mode first";
    EXPECT_EQ(fullScreen.front().height, height);
    EXPECT_TRUE(fullScreen.front().bits == 16 || fullScreen.front().bits == 24 || fullScreen.front().bits == 32);
    // Windows come first.
    EXPECT_TRUE(modes.front().IsWindow());
    EXPECT_FALSE(modes.back().IsWindow());
}

// The chooser's window, found by its title once it is on the screen (the
// toolkit does not tell the window's process). Tests that look for it hold the
// display-input lock, so there is one at a time.
// A search can end with an X error when another test's window vanishes while it
// walks the window tree, so it is asked again until the deadline.
std::string FindChooserWindow()
{
    // The search runs at least once and then every 50 ms. An empty result after 20 seconds means
    // that no window was found, which callers must check before using the name.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        // timeout stops a search that hangs, so it cannot use up the whole wait. The name is a
        // regular expression, where the dot in "d.affichage" also matches the apostrophe, which
        // would otherwise end the shell's quotes.
        const cCaptured found = Shell("timeout 5 xdotool search --onlyvisible --name "
                                      "'^Torvane 1.2 - Mode d.affichage$' 2>/dev/null");
        const std::vector<std::string> windows = Lines(found.output);
        if (found.status == 0 && !windows.empty())
            return windows.back();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::string();
}

// The chooser window of a running program.
class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under the virtual display";
        // The window's list: what --list gives, and the desktop's full screen.
        modes = WithDesktopChoice(ListedModes(folder), ReadDisplayMode(configured.c_str()));
        ASSERT_FALSE(modes.empty());
    }

    void TearDown() override
    {
        // Only a child still running gives 0 here. One that Wait has already collected gives -1,
        // so no signal is sent to a number that may by now belong to another process.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program and waits until its window is on the screen and drawn.
    void Open(const std::vector<std::string>& args = {})
    {
        // Fills pid and window, on which Keys, Click, Grab and TearDown depend. It may be called
        // again in one test, but only after the previous program was waited for.
        pid = folder.Start(args);
        window = FindChooserWindow();
        ASSERT_FALSE(window.empty()) << "no window appeared";
        // A window can be on the screen before anything is drawn in it, so keys wait until its
        // picture has enough red. A failed grab gives an empty picture with no red pixels and is
        // simply tried again.
        ASSERT_TRUE(WaitFor([&] { return RedPixels(Grab()) > 300; })) << "the window never showed its list";
    }

    // The window's picture as ImageMagick takes it; also kept for review.
    std::vector<unsigned char> Grab(const std::string& reviewName = "")
    {
        // The picture goes into the game folder itself and not into F/I, where StrayFiles would
        // report it.
        const std::string shot = folder.Path("shot.ppm");
        if (Shell("import -window " + window + " -depth 8 " + shot + " 2>/dev/null").status != 0)
            return {};
        // A copy is kept only if the variable names a folder and the caller gave a name. The
        // repeated grabs in Open pass none and leave nothing behind.
        if (const char* dir = std::getenv("TORVANE_REVIEW_DIR"); dir && *dir && !reviewName.empty()) {
            fs::create_directories(dir);
            Shell("convert " + shot + " " + std::string(dir) + "/" + reviewName + ".png");
        }
        // Binary PPM: "P6", width, height, maximum, then RGB bytes.
        std::ifstream in(shot, std::ios::binary);
        std::string magic;
        int w = 0;
        int h = 0;
        int maximum = 0;
        in >> magic >> w >> h >> maximum;
        // Exactly one blank separates the maximum from the pixels, and the reading above leaves it
        // in place. If it stayed, every colour would shift by one byte and RedPixels would count
        // the wrong ones.
        in.get();
        // A maximum of 255 means one byte for each colour, which the size below counts on. Any
        // other header gives an empty picture.
        if (magic != "P6" || w <= 0 || h <= 0 || maximum != 255)
            return {};
        // Set only once the header has been accepted, so they describe the last picture whose
        // header could be used.
        width = w;
        height = h;
        std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        // A file shorter than its header promises puts the stream in a failed state, and the
        // caller gets an empty picture instead of one padded with black.
        return in ? rgb : std::vector<unsigned char>();
    }

    static int RedPixels(const std::vector<unsigned char>& rgb)
    {
        int red = 0;
        // Each step covers one pixel of three bytes. The comparison counts as 1 or 0: (200, 20,
        // 20) is red, while (200, 200, 200) is not, since its green and blue are too strong. An
        // empty picture gives 0.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            red += rgb[i] > 150 && rgb[i + 1] < 70 && rgb[i + 2] < 70;
        return red;
    }

    // Sends keys to the window itself (not to whatever has the focus).
    void Keys(const std::string& keys) { Shell("xdotool key --window " + window + " " + keys + " 2>/dev/null"); }

    // Clicks count times on the middle of the list's row row.
    void Click(int row, int count)
    {
        // The list shows at most kMaxRows lines, and the place of a row depends on how many are
        // shown. row must therefore be less than rows.
        const int rows = std::min<int>(static_cast<int>(modes.size()), setuplayout::kMaxRows);
        const int y = setuplayout::RowMiddlePixel(row, rows, setuplayout::kWindowHeight);
        // The coordinates count from the window's corner, not the screen's. The clicks of one call
        // are 30 ms apart, close enough for two to pass as a double click.
        Shell("xdotool mousemove --window " + window + " 320 " + std::to_string(y) + " click --window " + window +
              " --repeat " + std::to_string(count) + " --delay 30 1 2>/dev/null");
    }

    // Applies the chooser's own rule to the listed modes, so tests need not know the size of the
    // virtual display.
    int Preselected() const { return PreselectedChoice(modes, ReadDisplayMode(configured.c_str())); }

    cProgramFolder folder;
    std::vector<cDisplayMode> modes;
    // Must agree with the Resolution in kOptions, from which the program itself picks its first
    // line.
    std::string configured = "0x0:0@0";
    // Stays -1 until Open has started a program, which tells TearDown that there is nothing to
    // stop.
    pid_t pid = -1;
    std::string window;
    int width = 0;
    int height = 0;
};

TEST_F(SetupWindowTest, DownThenEnterSavesTheNextModeAndStartsTheGame)
{
    Open();
    const std::vector<unsigned char> shot = Grab("setup-window");
    EXPECT_EQ(width, setuplayout::kWindowWidth);
    EXPECT_EQ(height, setuplayout::kWindowHeight);
    Keys("Down Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.ErrorText(), "");
    // After the largest window comes the desktop's full screen: that window
    // filling the screen.
    const cDisplayMode expected = modes[static_cast<size_t>((Preselected() + 1) % modes.size())];
    std::string saved = SavedOptions(FormatDisplayMode(expected));
    if (expected.desktop)
        saved.insert(saved.find("Multisampling="), "FullScreen=1\n");
    EXPECT_EQ(folder.OptionsText(), saved);
    ASSERT_TRUE(WaitFor([&] { return folder.GameRan(); })) << "the game was not started";
    EXPECT_EQ(ReadText(folder.Path("ran-torvane.txt")), folder.Folder() + "\n") << "the game runs in its own folder";
}

TEST_F(SetupWindowTest, MTurnsMultisamplingOnBeforeSaving)
{
    Open({"--no-start"});
    // The first value is off under software rendering, so a single press gives on. Return then
    // saves the line that was chosen from the start.
    Keys("m Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), SavedOptions(FormatDisplayMode(modes[static_cast<size_t>(Preselected())]), 1))
        << "software rendering chose off, M turned it on";
}

TEST_F(SetupWindowTest, ThePageOfKeysGivesAKeyAndSavingWritesIt)
{
    Open({"--no-start"});
    // Tab opens the page, Enter awaits a key for its first line (Left), q is
    // that key, Escape comes back to the modes and Enter saves.
    Keys("Tab Return q Escape Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_NE(folder.OptionsText().find("[Keys]\nLeft=q\n"), std::string::npos) << folder.OptionsText();
}

TEST_F(SetupWindowTest, EscapeEndsWithoutAChange)
{
    Open();
    // The choice is moved first, so that a program which saved it on the way out would leave a
    // changed file.
    Keys("Down Escape");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), kOptions);
    EXPECT_FALSE(folder.GameRan());
    EXPECT_EQ(folder.ErrorText(), "");
}

// What a window manager sends when the player closes the window.
bool RequestClose(const std::string& window)
{
    // Opens a connection of the test's own, as the message comes from outside the program, like
    // that of a window manager.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    // xdotool prints the window's number in decimal, which stoul reads. An empty name would make
    // it throw, so Open must have found the window first.
    event.xclient.window = static_cast<Window>(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as longs, which is why the fields data.l are filled
    // below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the event to the client that created the window,
    // which is the chooser.
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // The event may still wait in the library's buffer, and closing the connection sends it on its
    // way.
    XCloseDisplay(display);
    // Nonzero says only that the event could be put into the form for sending. Whether the chooser
    // obeyed shows in its exit status.
    return sent != 0;
}

TEST_F(SetupWindowTest, ClosingTheWindowEndsWithoutAChange)
{
    Open();
    Keys("Down");
    ASSERT_TRUE(RequestClose(window));
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), kOptions);
    EXPECT_FALSE(folder.GameRan());
    EXPECT_EQ(folder.ErrorText(), "");
}

TEST_F(SetupWindowTest, NoStartSavesOnly)
{
    Open({"--no-start"});
    Keys("Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), SavedOptions(FormatDisplayMode(modes[static_cast<size_t>(Preselected())])));
    EXPECT_FALSE(folder.GameRan());
}

TEST_F(SetupWindowTest, AGameThatCannotBeStartedIsReportedAfterSaving)
{
    fs::remove(folder.Path("torvane"));
    Open();
    Keys("Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 1);
    EXPECT_NE(folder.ErrorText().find("./torvane"), std::string::npos) << folder.ErrorText();
    // The failed start does not undo the save: the status is 1, yet the mode is in the file.
    EXPECT_EQ(folder.OptionsText(), SavedOptions(FormatDisplayMode(modes[static_cast<size_t>(Preselected())])));
}

TEST_F(SetupWindowTest, ClickChoosesAndDoubleClickSaves)
{
    // With at least two rows, first and last differ, so the second save has to change what the
    // first one wrote.
    ASSERT_GE(modes.size(), 2u);
    const int first = 0;
    // The last row that can be clicked without scrolling: with three modes it is 2, and with a
    // longer list it is kMaxRows - 1.
    const int last = static_cast<int>(std::min<size_t>(modes.size(), setuplayout::kMaxRows)) - 1;
    Open();
    // A single click on the first line, then Enter: the first line is saved.
    Click(first, 1);
    Keys("Return");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), SavedOptions(FormatDisplayMode(modes[static_cast<size_t>(first)])));
    ASSERT_TRUE(WaitFor([&] { return folder.GameRan(); }));

    // A double click on the last line in view saves it at once.
    fs::remove(folder.Path("ran-torvane.txt"));
    // The second run starts from the file the first one saved. Its save must replace both lines,
    // as the comparison below allows only one Multisampling line.
    Open();
    // No key follows. The double click alone must save and end the program, or Wait runs out of
    // time and gives -1.
    Click(last, 2);
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(folder.OptionsText(), SavedOptions(FormatDisplayMode(modes[static_cast<size_t>(last)])));
    EXPECT_TRUE(WaitFor([&] { return folder.GameRan(); }));
}

// The real game and the real chooser in a copy of the game folder, started as a
// player starts them: ./torvane from the game's folder, with a trace.
class cFirstStart {
public:
    cFirstStart()
    {
        CopyFreshGame(game.Path(), {"F", "Levels"});
        fs::copy_file(TORVANE_GAME_PROGRAM, game / "torvane");
        fs::copy_file(TORVANE_SETUP_PROGRAM, game / "torvane-setup");
        game.Write("F/I/Options.ini", kOptions);
    }

    // display nullptr keeps the runner's, "" unsets it; args go to the game.
    pid_t Start(const char* display = nullptr, const std::vector<std::string>& args = {}) const
    {
        const std::string trace = game / "trace.log";
        const std::string err = game / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(game.Path().c_str()) != 0)
                _exit(126);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(e, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("TORVANE_TRACE", trace.c_str(), 1);
            if (display && !*display)
                unsetenv("DISPLAY");
            else if (display)
                setenv("DISPLAY", display, 1);
            std::vector<char*> argv = {const_cast<char*>("./torvane")};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv("./torvane", argv.data());
            _exit(127);
        }
        return pid;
    }

    bool Traced(const std::string& line) const
    {
        for (const std::string& traced : Lines(game.Read("trace.log")))
            if (traced == line)
                return true;
        return false;
    }
    // The command line of the process with this number, blank-separated.
    static std::string CommandLine(pid_t pid)
    {
        std::string line = ReadText("/proc/" + std::to_string(pid) + "/cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        return line;
    }
    // What the process with this number runs now.
    std::string Running(pid_t pid) const
    {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
    }

    cTempDir game;
};

// The first start is one process from the start to the end: the game hands it
// to the chooser, which hands it back to the game, so whoever started the game
// (a terminal, scripts/play.sh) waits for the game and gets its exit status.
TEST(SetupFromTheGameTest, TheFirstStartIsOneProcessFromTheGameThroughTheChooserToTheGame)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under the virtual display";
    cFirstStart start;
    const pid_t pid = start.Start();
    const std::string window = FindChooserWindow();
    ASSERT_FALSE(window.empty()) << "the chooser did not appear";
    EXPECT_EQ(start.Running(pid), start.game / "torvane-setup") << "the chooser runs in the game's process";
    EXPECT_FALSE(start.Traced("stage intro"));

    Shell("xdotool key --window " + window + " Return 2>/dev/null");
    EXPECT_TRUE(WaitFor([&] { return start.Traced("drawn intro"); })) << "the game did not start";
    EXPECT_EQ(start.Running(pid), start.game / "torvane") << "the game runs in the same process";
    EXPECT_NE(start.game.Read("F/I/Options.ini"), kOptions) << "the chosen mode is saved";

    // Ctrl+C in the terminal reaches the game, which ends with 128 + SIGINT.
    kill(pid, SIGINT);
    EXPECT_EQ(cProgramFolder::Wait(pid), 130);
    EXPECT_TRUE(start.Traced("exit 130"));
    EXPECT_EQ(start.game.Read("stderr.txt"), "");
}

// The game's command line goes through the chooser and back: -display names
// the display of both windows (DISPLAY is not set at all here), and the game
// started again gets every argument it was given.
TEST(SetupFromTheGameTest, TheGamesArgumentsGoThroughTheChooserBackToTheGame)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under the virtual display";
    const std::string display = std::getenv("DISPLAY");
    cFirstStart start;
    const pid_t pid = start.Start("", {"-display", display, "--max-fps", "30"});
    const std::string window = FindChooserWindow();
    ASSERT_FALSE(window.empty()) << "the chooser did not appear on " << display << ": "
                                 << start.game.Read("stderr.txt");
    EXPECT_EQ(cFirstStart::CommandLine(pid), "./torvane-setup -- -display " + display + " --max-fps 30 ");

    Shell("xdotool key --window " + window + " Return 2>/dev/null");
    EXPECT_TRUE(WaitFor([&] { return start.Traced("drawn intro"); })) << start.game.Read("stderr.txt");
    EXPECT_EQ(cFirstStart::CommandLine(pid), "./torvane -display " + display + " --max-fps 30 ");
    kill(pid, SIGTERM);
    EXPECT_EQ(cProgramFolder::Wait(pid), 143);
}

TEST(SetupFromTheGameTest, EscapeInTheChooserEndsTheFirstStartWithoutAChange)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under the virtual display";
    cFirstStart start;
    const pid_t pid = start.Start();
    const std::string window = FindChooserWindow();
    ASSERT_FALSE(window.empty()) << "the chooser did not appear";
    Shell("xdotool key --window " + window + " Escape 2>/dev/null");
    EXPECT_EQ(cProgramFolder::Wait(pid), 0);
    EXPECT_EQ(start.game.Read("F/I/Options.ini"), kOptions);
    EXPECT_FALSE(start.Traced("stage intro"));
    EXPECT_EQ(start.game.Read("stderr.txt"), "");
}

// A first start that cannot go on ends with status 1 and one line saying why.
TEST(SetupFromTheGameTest, AMissingChooserOrARefusedDisplayEndsWithStatusOneAndOneLine)
{
    {
        cFirstStart start;
        fs::remove(start.game / "torvane-setup");
        EXPECT_EQ(cProgramFolder::Wait(start.Start()), 1);
        ExpectOneLineNaming(start.game.Read("stderr.txt"), "torvane", "./torvane-setup", "no chooser");
    }
    {
        cFirstStart start;
        start.game.Write("F/I/Options.ini", Options("640x480:0@0"));
        EXPECT_EQ(cProgramFolder::Wait(start.Start(":4097")), 1);
        ExpectOneLineNaming(start.game.Read("stderr.txt"), "torvane", ":4097", "a display that refuses");
    }
}

}  // namespace
