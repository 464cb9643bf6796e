/*
 * Runs the real game in a scratch folder on its own virtual X display and lets a test act as its
 * player. The constructor copies the game and starts Xvfb, Start forks the program with its
 * display, trace and audio paths in the environment, and WaitForWindow stores the window id that
 * input, screenshots and the window queries depend on. Results come back by polling: the trace
 * file is read again at each look, pictures go through ImageMagick, and Running collects the exit
 * status once for WaitForExit to return. Free functions at the end measure pictures, memory and
 * sound and parse numbers.
 */
#include "tests/e2e/GameRun.h"

#include "tests/support/FreshGame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Runs under a slow wrapper (valgrind) stretch every wait by this factor.
int TimeScale()
{
    // Read once and kept for the life of the process. Text that is no number gives 0 from atoi and
    // so falls back to 1: the factor can stretch a wait but not shorten it.
    static const int scale = [] {
        const char* text = std::getenv("TORVANE_E2E_TIME_SCALE");
        const int value = text ? std::atoi(text) : 1;
        return value > 1 ? value : 1;
    }();
    return scale;
}

// Polls the condition about every 20 ms until it holds or the time is up. With a scale of 10, a
// timeout of 2000 lasts 20 s. The condition is asked before the clock, so it is tried at least
// once even with a timeout of 0, and a slow condition may run past the deadline and still count.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(timeoutMs) * TimeScale());
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        Pause();
    }
}

// Makes one shell word of the text. Nothing can be escaped inside single quotes, so a quote in the
// text closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

// Runs a shell command and returns its standard output, waiting until it ends. The status is the
// shell's exit code, or -1 when the pipe could not be opened or a signal ended the shell; callers
// that do not need it pass null.
std::string Run(const std::string& command, int* status)
{
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int rc = pclose(pipe);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

cGameRun::cGameRun()
{
    // The folder is filled first, and the server then writes its log into it. A display that fails
    // to start shows up later, as Start refuses to run with an empty display name.
    CopyFreshGame(dir.Path());
    StartDisplay();
}

namespace {

// Programs that the game started detached (the companion, the game started
// again by it) are no children of the test: they are found by their working
// folder inside the test's folder, and ended before it is removed.
void KillProgramsIn(const std::string& folder)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only the folders of /proc named by digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t process = static_cast<pid_t>(std::atol(name.c_str()));
        std::error_code unreadable;
        const std::string cwd = fs::read_symlink(entry.path() / "cwd", unreadable).string();
        // The slash keeps a sibling out: for /tmp/run1, a program in /tmp/run1/F matches and one
        // in /tmp/run10 does not. The test program itself is spared even if it works in that
        // folder, and a process whose link cannot be read is passed over.
        if (process != getpid() && !unreadable && (cwd == folder || cwd.rfind(folder + "/", 0) == 0)) {
            kill(process, SIGKILL);
            found.push_back(process);
        }
    }
    // Gone, or a zombie waiting for whoever adopted it.
    auto ended = [](pid_t process) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        // The program name stands in brackets and may hold brackets or blanks itself, so the last
        // one is looked for. The state letter comes two characters on: in "42 (game) Z 1" the
        // bracket is at 8 and the Z at 10.
        const size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    };
    // SIGKILL takes effect some time after the call, so each process is waited for; one that
    // lingers holds the test up for a limited time only.
    for (pid_t process : found)
        WaitUntil([&] { return ended(process); }, 2000);
}

}  // namespace

// Ends the game first, then what it left behind, and the display last. Running also collects a
// game that has already ended, so no signal goes to a process number that the system may have
// given away again.
cGameRun::~cGameRun()
{
    if (padFile >= 0)
        close(padFile);
    if (pid > 0 && Running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    KillProgramsIn(dir.Path());
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
}

bool cGameRun::StartDisplay()
{
    // Xvfb picks a free display number itself (-displayfd) and writes it on the
    // pipe once it accepts connections, as scripts/with-display.sh does: runs
    // side by side never race for a number.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    xvfb = fork();
    if (xvfb == 0) {
        const int log = open((dir / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, 1);
        dup2(log, 2);
        // dup2 clears close-on-exec on the copy; a pipe that already is 3 keeps it.
        if (pipeFds[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(pipeFds[1], 3);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x1024x24", "+extension", "GLX",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only if Xvfb could not be executed. _exit leaves without running the exit
        // handlers or flushing the buffers that the child copied from the test program.
        _exit(127);
    }
    // With its own writing end open, the parent would never see the end of the pipe if the server
    // died, and would wait out the whole deadline.
    close(pipeFds[1]);
    if (xvfb < 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string number;
    bool complete = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(20000);
    while (!complete && Clock::now() < deadline) {
        pollfd wait = {pipeFds[0], POLLIN, 0};
        // Waits in slices of 100 ms, so that the deadline is looked at again even when nothing
        // arrives.
        if (poll(&wait, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1)
            break;  // the server ended without a number
        // The line end tells that the number is whole: after "9" alone another digit may follow.
        // "99" and a line end give the display :99.
        if (c == '\n')
            complete = !number.empty();
        else if (c >= '0' && c <= '9')
            number += c;
    }
    close(pipeFds[0]);
    if (!complete) {
        // A server that has already ended is still a zombie here, so its number is still its own
        // and waitpid collects it. The -1 then keeps the destructor from signalling it again.
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = -1;
        return false;
    }
    display = ":" + number;
    return true;
}

std::string cGameRun::OnDisplay(const std::string& command, int* commandStatus) const
{
    // The shell applies the assignment in front to the first simple command only; a second one
    // after a semicolon or a pipe would not see this display.
    return Run("DISPLAY=" + display + " " + command, commandStatus);
}

void cGameRun::WriteOptions(const std::string& contents) const
{
    dir.Write("F/I/Options.ini", contents);
}

void cGameRun::RemoveFile(const std::string& name) const
{
    // A file that is not there is no error.
    std::error_code ignored;
    fs::remove(dir / name, ignored);
}

void cGameRun::WriteFile(const std::string& name, const std::string& contents, bool executable) const
{
    dir.Write(name, contents);
    if (executable)
        chmod((dir / name).c_str(), 0755);
}

std::string cGameRun::ReadFile(const std::string& name) const
{
    return dir.Read(name);
}

bool cGameRun::Exists(const std::string& name) const
{
    return fs::exists(dir / name);
}

void cGameRun::SetEnvironment(const std::string& name, const char* value)
{
    // Takes effect at the next Start. A null value is kept as the one-character mark that Start
    // turns into unsetenv, which keeps it apart from an empty value.
    environment.emplace_back(name, value ? value : "\x01");
}

// Returns true once the process is forked, not once the program runs: a folder that cannot be
// entered shows later as exit status 126, a program that cannot be executed as 127. A relative
// program name is taken from the game's folder, whatever the working folder is.
bool cGameRun::Start(const std::string& program, const std::string& workingFolder,
                     const std::vector<std::string>& arguments)
{
    if (display.empty())
        return false;
    const std::string where = workingFolder.empty() ? dir.Path() : workingFolder;
    const std::string path = program[0] == '/' ? program : dir / program;
    pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (chdir(where.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", AudioFile().c_str(), 1);
        setenv("TORVANE_TRACE", TraceFile().c_str(), 1);
        // The tester's own locale must not choose the game's language; only TORVANE_E2E_LANGUAGE
        // sets one again.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(variable);
        if (const char* language = std::getenv("TORVANE_E2E_LANGUAGE"))
            setenv("LANGUAGE", language, 1);
        // Applied after the settings above, so a test can replace or remove any of them, and in
        // the order given, so the last value for a name wins.
        for (const auto& [name, value] : environment) {
            if (value == "\x01")
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        const int out = open((dir / "output.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        // TORVANE_E2E_WRAPPER runs the program under another one ("valgrind
        // --error-exitcode=99 ..."), split at blanks.
        std::vector<std::string> words;
        if (const char* wrapper = std::getenv("TORVANE_E2E_WRAPPER")) {
            std::istringstream in(wrapper);
            std::string word;
            while (in >> word)
                words.push_back(word);
        }
        // The program follows the wrapper's words and its arguments come last: with the wrapper
        // "valgrind -q" the list is valgrind, -q, the path, the arguments.
        words.push_back(path);
        words.insert(words.end(), arguments.begin(), arguments.end());
        // These pointers lead into the strings of words, which must not change from here to
        // execvp. The null pointer marks the end of the list.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // -1 stands for "not yet collected". Without the reset, a second start in the same run would
    // still report the exit of the first program.
    status = -1;
    return true;
}

// Returns 0 when the time is up or the program ended without a window. The title goes into a
// regular expression between ^ and $, so it must match whole, and characters such as a dot act as
// pattern.
unsigned long cGameRun::WaitForWindow(int timeoutMs, const std::string& title)
{
    // Waiting gives up once the program has ended.
    const auto gone = [&] { return !Running(); };
    window = 0;
    WaitUntil(
        [&] {
            const std::string out =
                OnDisplay("xdotool search --onlyvisible --name " + Quote("^" + title + "$") + " 2>/dev/null");
            // Of several ids, one a line, the first is taken; empty output gives 0, which means no
            // window yet.
            window = std::strtoul(out.c_str(), nullptr, 10);
            return window != 0 || gone();
        },
        timeoutMs);
    // A mean above 0 means that something other than black is drawn; an unreadable picture gives
    // -1 and counts as not yet. This wait has a timeout of its own, and when it runs out the
    // window is returned all the same.
    if (window) {
        // The window is mapped; wait for its first frame to reach the screen.
        WaitUntil(
            [&] { return (Screenshot("first-frame.png") && MeanBrightness(dir / "first-frame.png") > 0) || gone(); },
            timeoutMs);
    }
    return window;
}

std::vector<std::string> cGameRun::TraceLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(TraceFile());
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool cGameRun::WaitForTrace(const std::string& line, int timeoutMs, size_t from) const
{
    return WaitUntil(
        [&] {
            const std::vector<std::string> lines = TraceLines();
            for (size_t k = from; k < lines.size(); ++k)
                if (lines[k] == line)
                    return true;
            return false;
        },
        timeoutMs);
}

// Focuses the window and sends the key in one command, since the key goes to whichever window has
// the focus. True means that xdotool succeeded, not that the game has acted on the key; wait for
// its trace for that.
bool cGameRun::Key(const std::string& keyName) const
{
    if (!window)
        return false;
    int rc = 0;
    OnDisplay("xdotool windowfocus --sync " + std::to_string(window) + " key --delay 30 " + Quote(keyName) +
                  " 2>/dev/null",
              &rc);
    return rc == 0;
}

namespace {

// One xdotool command: its steps reach the display in order, on one connection.
// A move is not waited for (--sync would wait for ever on a pointer already
// there).
std::string MoveStep(unsigned long window, int x, int y)
{
    return " mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

bool cGameRun::MouseTo(int x, int y) const
{
    if (!window)
        return false;
    int rc = 0;
    OnDisplay("xdotool" + MoveStep(window, x, y) + " 2>/dev/null", &rc);
    return rc == 0;
}

bool cGameRun::Click(int x, int y, int button) const
{
    if (!window)
        return false;
    int rc = 0;
    OnDisplay("xdotool" + MoveStep(window, x, y) + " click " + std::to_string(button) + " 2>/dev/null", &rc);
    return rc == 0;
}

bool cGameRun::Drag(int fromX, int fromY, int toX, int toY) const
{
    if (!window)
        return false;
    std::string command = "xdotool" + MoveStep(window, fromX, fromY) + " mousedown 1";
    constexpr int kSteps = 6;
    // Moves in steps with the button held, so the game can see a drag rather than a jump.
    // Multiplying before dividing lands the last step exactly on the target: from 0 to 100 the
    // steps are 16, 33, 50, 66, 83 and 100.
    for (int k = 1; k <= kSteps; ++k)
        command +=
            " sleep 0.03" + MoveStep(window, fromX + (toX - fromX) * k / kSteps, fromY + (toY - fromY) * k / kSteps);
    int rc = 0;
    OnDisplay(command + " mouseup 1 2>/dev/null", &rc);
    return rc == 0;
}

// Call it before Start, which hands the pipe's path to the game in the environment. A second call
// fails, as the pipe then exists.
bool cGameRun::UsePad()
{
    const std::string path = dir / "pad";
    if (mkfifo(path.c_str(), 0600) != 0)
        return false;
    // Read and write: opening never waits for a reader, and the pipe keeps what
    // is written while the programs come and go.
    padFile = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (padFile < 0)
        return false;
    SetEnvironment("TORVANE_TEST_PAD", path.c_str());
    return true;
}

bool cGameRun::Pad(const std::string& button) const
{
    const std::string line = button + "\n";
    // The pipe does not block, so a full one makes the write fail and the test hears of it instead
    // of hanging.
    return padFile >= 0 && write(padFile, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

bool cGameRun::Keys(const std::vector<std::string>& keyNames) const
{
    for (const std::string& name : keyNames)
        if (!Key(name))
            return false;
    return true;
}

bool cGameRun::Screenshot(const std::string& path) const
{
    if (!window)
        return false;
    const std::string target = path[0] == '/' ? path : dir / path;
    int rc = 0;
    // The png: prefix fixes the format whatever the file's name ends in.
    OnDisplay("import -window " + std::to_string(window) + " " + Quote("png:" + target) + " 2>/dev/null", &rc);
    return rc == 0 && fs::exists(target);
}

bool cGameRun::WindowSize(int& width, int& height) const
{
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XWindowAttributes attributes;
    // The attributes are filled only on success, so on failure the caller's width and height stay
    // as they were.
    const bool ok = window && XGetWindowAttributes(x, window, &attributes);
    if (ok) {
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(x);
    return ok;
}

bool cGameRun::CursorShows(bool& shows) const
{
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    int event = 0, error = 0;
    XFixesCursorImage* image = XFixesQueryExtension(x, &event, &error) ? XFixesGetCursorImage(x) : nullptr;
    if (image) {
        shows = false;
        // The top byte of a pixel is its opacity: 0xFF000000 gives 255 and shows, 0x00FFFFFF gives
        // 0 and does not. A cursor counts as hidden when no pixel has any opacity.
        for (unsigned long k = 0; k < static_cast<unsigned long>(image->width) * image->height && !shows; ++k)
            shows = (image->pixels[k] >> 24) != 0;  // an opaque pixel
        XFree(image);
    }
    XCloseDisplay(x);
    return image != nullptr;
}

long cGameRun::WindowPropertyItems(const std::string& property) const
{
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return 0;
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // True asks only for a name the server already knows. An unknown one gives None, and the count
    // stays 0.
    const Atom atom = XInternAtom(x, property.c_str(), True);
    long count = 0;
    if (atom != None && window &&
        XGetWindowProperty(x, window, atom, 0, 1 << 24, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success)
        count = static_cast<long>(items);
    if (data)
        XFree(data);
    XCloseDisplay(x);
    return count;
}

namespace {

// A window may close between its search and a request to it (the game quitting
// on its own): Xlib's default handler would end the test program on that error.
bool xRequestFailed = false;
int NoteXError(::Display*, XErrorEvent*)
{
    // An error handler gets no data from its caller, hence the variable of the file, which
    // CloseWindow clears before its request.
    xRequestFailed = true;
    return 0;
}

}  // namespace

// Asks the window to close as a window manager would, so the game can quit in its own way. True
// means that the request arrived, not that the game has ended; WaitForExit tells that.
bool cGameRun::CloseWindow() const
{
    if (!window)
        return false;
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    xRequestFailed = false;
    const auto previous = XSetErrorHandler(NoteXError);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    // Errors come back asynchronously. Syncing brings them in while NoteXError is still installed;
    // after the next line they would meet the previous handler.
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return sent && !xRequestFailed;
}

bool cGameRun::Running()
{
    if (pid <= 0)
        return false;
    // An exit can be collected only once, so the stored status answers all later calls.
    if (status >= 0)
        return false;
    int raw = 0;
    const pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == 0)
        return true;
    // As in a shell, a signal is reported as 128 plus its number: an exit with 3 gives 3, an end
    // by SIGKILL (9) gives 137.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : 255;
    return false;
}

int cGameRun::WaitForExit(int timeoutMs)
{
    // -1 means that the program still runs after the timeout; it is not ended here. A collected
    // status is never negative, so the two cannot be confused.
    if (!WaitUntil([&] { return !Running(); }, timeoutMs))
        return -1;
    return status;
}

std::vector<short> cGameRun::AudioOutput() const
{
    std::vector<short> samples;
    std::ifstream in(AudioFile(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // Whole samples only: 5 bytes give 2 samples, and the odd byte is left out.
    samples.resize(data.size() / sizeof(short));
    std::copy(data.data(), data.data() + samples.size() * sizeof(short), reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::string cGameRun::ErrorOutput() const
{
    return dir.Read("output.log") + "\n(display " + display + ")\n" + dir.Read("xvfb.log");
}

namespace {

// The mean of a PNG's region, grey, after `filter` (ImageMagick operators),
// scaled by `scale`; -1 when the file cannot be read.
double RegionMean(const std::string& png, double x0, double y0, double x1, double y1, const std::string& filter,
                  double scale)
{
    if (!fs::exists(png))
        return -1;
    char crop[128];
    int rc = 0;
    const std::string size = Run("identify -format '%w %h' " + Quote(png) + " 2>/dev/null", &rc);
    int w = 0, h = 0;
    if (rc != 0 || std::sscanf(size.c_str(), "%d %d", &w, &h) != 2 || w <= 0 || h <= 0)
        return -1;
    // The corners are fractions of the picture: in 640x480, x from 0.25 to 0.75 and y from 0 to
    // 0.5 give the crop 320x240+160+0. A very thin region still gets one pixel.
    const int cx = static_cast<int>(x0 * w), cy = static_cast<int>(y0 * h);
    const int cw = std::max(1, static_cast<int>((x1 - x0) * w)), ch = std::max(1, static_cast<int>((y1 - y0) * h));
    std::snprintf(crop, sizeof crop, "%dx%d+%d+%d", cw, ch, cx, cy);
    // ImageMagick's mean runs from 0 to 1, so a scale of 255 gives a grey level and 1 a share. The
    // filter works on the cropped, grey picture.
    const std::string mean = Run("convert " + Quote(png) + " -crop " + crop + " -colorspace Gray " + filter +
                                     " -format '%[fx:" + std::to_string(scale) + "*mean]' info: 2>/dev/null",
                                 &rc);
    if (rc != 0 || mean.empty())
        return -1;
    return std::atof(mean.c_str());
}

}  // namespace

double MeanBrightness(const std::string& png, double x0, double y0, double x1, double y1)
{
    return RegionMean(png, x0, y0, x1, y1, "", 255.0);
}

double DarkShare(const std::string& png, double below, double x0, double y0, double x1, double y1)
{
    // Pixels above the threshold turn white, the others black; negated, the
    // mean is the share of the dark ones.
    return RegionMean(png, x0, y0, x1, y1, "-threshold " + std::to_string(below / 2.55) + "% -negate", 1.0);
}

long ResidentKilobytes(int pid)
{
    // 0 stands for the calling process itself. When the file or its VmRSS entry is not there, the
    // result is 0.
    std::ifstream status(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

double Loudness(const std::vector<short>& samples, size_t from, size_t to)
{
    // `to` is exclusive and may lie past the end; an empty range counts as silence.
    to = std::min(to, samples.size());
    if (from >= to)
        return 0;
    double sum = 0;
    for (size_t k = from; k < to; ++k)
        sum += static_cast<double>(samples[k]) * samples[k];
    // The root mean square as a share of full scale: samples that are all 16384 give 0.5.
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

bool ParseWhole(const char* text, unsigned long low, unsigned long high, unsigned long& value)
{
    // strtoul alone would skip leading blanks and accept a sign, turning "-1" into a huge number.
    // This also refuses an empty text.
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an older error would
    // spoil the check.
    errno = 0;
    value = std::strtoul(text, &end, 10);
    // The number must fill the text, so "12x" fails. `value` is already written when the range
    // check refuses it; use it only after true.
    return *end == '\0' && errno == 0 && value >= low && value <= high;
}

}  // namespace e2e
