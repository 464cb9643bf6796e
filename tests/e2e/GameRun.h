#pragma once
// The real game as a player meets it: a private copy of the built game folder,
// the real `torvane` started in it on a virtual display of its own (so that runs
// side by side share no focus and no screen) with SDL's disk audio
// driver (the mixed sound lands in a file), a trace of its screen switches, level
// starts and music, keys sent with xdotool, screenshots with ImageMagick, and the
// files and exit status it leaves.
//
// Every wait polls a condition up to a generous limit; nothing sleeps for a fixed
// time where a condition can be watched.

#include "tests/support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace e2e {

constexpr int kLongWait = 30000;  // ms

class cGameRun {
public:
    // Copies build/game (programs, F, Levels) into a fresh folder as a new
    // player finds it (FreshGame.h): the shipped options, which set no display
    // mode, unless WriteOptions replaces them; no progress.
    cGameRun();
    ~cGameRun();  // kills the game if it still runs
    cGameRun(const cGameRun&) = delete;
    cGameRun& operator=(const cGameRun&) = delete;

    const std::string& Folder() const { return dir.Path(); }
    std::string operator/(const std::string& name) const { return dir / name; }

    void WriteOptions(const std::string& contents) const;
    void RemoveFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& contents, bool executable = false) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

    // Starts program (relative to the folder, default "./torvane") with the
    // folder as working folder, or `workingFolder` when given, and arguments.
    bool Start(const std::string& program = "./torvane", const std::string& workingFolder = std::string(),
               const std::vector<std::string>& arguments = {});

    // The language the programs find in their environment: none (LANGUAGE,
    // LC_ALL, LC_MESSAGES and LANG unset, so they speak French whatever the
    // runner's locale), or LANGUAGE=$TORVANE_E2E_LANGUAGE when that is set
    // (scripts/screenshots.sh takes the English pictures so), then what is set
    // here (nullptr unsets) for the next starts.
    void SetEnvironment(const std::string& name, const char* value);

    // The window titled title that belongs to the game, 0 when none shows up in
    // time or the program ends first. The companion's window is the game's
    // process's too: the game runs it in its own place.
    unsigned long WaitForWindow(int timeoutMs = kLongWait, const std::string& title = "Torvane 1.2");
    unsigned long Window() const { return window; }

    // The trace so far, one entry per line.
    std::vector<std::string> TraceLines() const;
    // Waits until the trace holds line (exactly), counting from the line index `from`.
    bool WaitForTrace(const std::string& line, int timeoutMs = kLongWait, size_t from = 0) const;

    // Keys by their X names ("space", "Return", "Escape", "Left", "F2", "1").
    bool Key(const std::string& keyName) const;
    bool Keys(const std::vector<std::string>& keyNames) const;

    // The mouse, in pixels of the window from its top left: a move, a click of
    // a button (1 left, 2 middle, 3 right, 4 and 5 the wheel), a drag with the
    // left button from one point to another in a few steps.
    bool MouseTo(int x, int y) const;
    bool Click(int x, int y, int button = 1) const;
    bool Drag(int fromX, int fromY, int toX, int toY) const;

    // A game controller through the programs' test hook (TORVANE_TEST_PAD): a
    // named pipe in the folder, made and named for the next starts; each Pad
    // then presses one button by its name ("a", "up", "lb", "stickleft").
    bool UsePad();
    bool Pad(const std::string& button) const;

    // A PNG of the window at path (absolute, or relative to the folder).
    bool Screenshot(const std::string& path) const;

    // Whether the pointer's cursor shows some picture (false for the empty one
    // the game sets to hide it); false when the display cannot be asked.
    bool CursorShows(bool& shows) const;

    // The window's size, and how many 32-bit items a property of it holds (0
    // when it has none).
    bool WindowSize(int& width, int& height) const;
    long WindowPropertyItems(const std::string& property) const;

    // Waits for the process to end; its exit status, or -1 after timeoutMs, or
    // 128 + signal when a signal ended it.
    int WaitForExit(int timeoutMs = kLongWait);
    bool Running();
    int Pid() const { return pid; }

    // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
    bool CloseWindow() const;

    // The disk audio driver's output: 16-bit stereo samples written so far.
    std::vector<short> AudioOutput() const;
    std::string AudioFile() const { return dir / "audio.raw"; }
    std::string TraceFile() const { return dir / "trace.log"; }
    std::string ErrorOutput() const;

    // The private display (":N").
    const std::string& Display() const { return display; }
    // Runs a command with DISPLAY set to the private display.
    std::string OnDisplay(const std::string& command, int* status = nullptr) const;

private:
    bool StartDisplay();

    cTempDir dir;
    std::vector<std::pair<std::string, std::string>> environment;  // name, value ("\x01" unsets)
    std::string display;
    pid_t xvfb = -1;
    pid_t pid = -1;
    int status = -1;
    unsigned long window = 0;
    int padFile = -1;  // the pad's pipe, held open for writing
};

// Runs a shell command; its standard output, and its exit status in status.
std::string Run(const std::string& command, int* status = nullptr);

// Mean brightness 0..255 of a PNG's region (fractions of the width and height,
// from the top left), through ImageMagick. -1 when the file cannot be read.
double MeanBrightness(const std::string& png, double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1);

// The share 0..1 of a PNG's region whose grey brightness (0..255) is below
// `below`, regions as above; -1 when the file cannot be read.
double DarkShare(const std::string& png, double below, double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1);

// The resident memory of a process (this one for pid 0), in kB; 0 when gone.
long ResidentKilobytes(int pid = 0);

// For the command lines of the campaign tools: text of digits only, read as a
// number within [low, high].
bool ParseWhole(const char* text, unsigned long low, unsigned long high, unsigned long& value);

// Root-mean-square level of samples, 0..1.
double Loudness(const std::vector<short>& samples, size_t from = 0, size_t to = static_cast<size_t>(-1));

}  // namespace e2e
