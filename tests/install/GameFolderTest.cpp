// Which folder a program of the game plays from: the data beside the program,
// then the installed data beside its folder, and the working folder only when
// the program has neither. A stand-in program (torvane-folder-probe) is copied
// into game folders and started from working folders that hold an "F" of
// their own.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& text)
{
    return "'" + text + "'";
}

// The probe's "folder=" line and its exit status.
std::string FolderChosen(const std::string& program, const std::string& workingFolder, int& status)
{
    std::string output;
    const std::string command = "cd " + Quote(workingFolder) + " && " + Quote(program) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int rc = pclose(pipe);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const size_t at = output.find("folder=");
    return at == std::string::npos ? std::string() : output.substr(at + 7, output.find('\n', at) - at - 7);
}

TEST(GameFolderTest, TheDataBesideTheProgramComesBeforeTheWorkingFolder)
{
    cTempDir root;
    // A build's game folder, an installed tree, a lone program, and a working
    // folder with an empty F of its own.
    root.Write("build/F/I/Options.ini", "[Music]\nVolume=3\n");
    root.Write("prefix/share/games/torvane/F/I/Options.ini", "[Music]\nVolume=4\n");
    root.Write("lone/readme", "");
    root.Write("work/F/.keep", "");
    root.Write("empty/.keep", "");
    root.Write("prefix/games/.keep", "");
    for (const char* folder : {"build", "prefix/games", "lone"})
        fs::copy_file(TORVANE_FOLDER_PROBE, fs::path(root / folder) / "torvane");

    struct Case {
        const char* program;
        const char* workingFolder;
        const char* chosen;
        int status;
    };
    const Case cases[] = {
        {"build/torvane", "work", "build", 0},
        {"build/torvane", "empty", "build", 0},
        {"prefix/games/torvane", "work", "prefix/share/games/torvane", 0},
        {"lone/torvane", "work", "work", 0},
        {"lone/torvane", "empty", "empty", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " started in " + c.workingFolder);
        int status = -1;
        const std::string chosen = FolderChosen(root / c.program, root / c.workingFolder, status);
        EXPECT_EQ(fs::path(chosen), fs::canonical(root / c.chosen));
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
