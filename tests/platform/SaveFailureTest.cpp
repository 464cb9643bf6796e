// Saves that fail say so once a run: one line on standard error naming the
// file and the reason, and the failure kept for the screen. Each case runs in a
// child, a run of its own.
//
// The tests may run as root, whom a read-only folder does not stop: there the
// child drops to the "nobody" user before it saves into a folder that only
// root may write.

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SaveFailure.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kOld = "[Music]\nVolume=3\n";

struct cChildRun {
    bool exited = false;
    std::string err;     // its standard error
    std::string report;  // what TakeSaveFailure gave it, in a line
};

// All that can be read from fd until its writers are gone.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

// Runs prepare, then two failing saves and TakeSaveFailure twice, in a child.
// Its standard error and its report go through pipes, which a file-size limit
// does not cut short.
cChildRun SaveTwiceInAChild(const std::function<void()>& prepare, const char* path)
{
    int err[2];
    int report[2];
    if (pipe(err) != 0 || pipe(report) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(report[0]);
        prepare();
        const bool first = ProfileWriteString("Sound", "Volume", "7", path);
        const bool second = ProfileWriteString("Sound", "Volume", "8", path);
        cSaveFailure failure;
        const bool taken = TakeSaveFailure(failure);
        const bool again = TakeSaveFailure(failure);
        const std::string line = std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(taken) +
                                 " " + std::to_string(again) + " " + std::to_string(failure.error) + " " + failure.path;
        if (write(report[1], line.data(), line.size()) < 0)
            _exit(4);
        _exit(0);
    }
    close(err[1]);
    close(report[1]);
    cChildRun run;
    run.err = ReadAll(err[0]);
    run.report = ReadAll(report[0]);
    int status = 0;
    run.exited = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string Report(int error, const std::string& path)
{
    return "0 0 1 0 " + std::to_string(error) + " " + path;
}

void ExpectOneLine(const std::string& err, const std::string& path, const std::string& reason)
{
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind(std::string(program_invocation_short_name) + " : sauvegarde impossible de ", 0), 0u) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(reason), std::string::npos) << err;
}

TEST(SaveFailureTest, AFolderThatCannotBeWrittenIsSaidOnce)
{
    cTempDir dir;
    dir.Write("F/I/Options.ini", kOld);
    const std::string folder = dir / "F/I";
    const std::string file = folder + "/Options.ini";
    // Readable and searchable by everyone, writable by nobody but its owner.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), geteuid() == 0 ? 0755 : 0555), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const cChildRun run = SaveTwiceInAChild(
        [] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
        },
        file.c_str());
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, Report(EACCES, file));
    ExpectOneLine(run.err, file, std::strerror(EACCES));
    EXPECT_EQ(dir.Read("F/I/Options.ini"), kOld);
}

TEST(SaveFailureTest, AFileSizeLimitIsSaidOnce)
{
    cTempDir dir;
    const std::string file = dir / "Options.ini";
    dir.Write("Options.ini", kOld);
    const cChildRun run = SaveTwiceInAChild(
        [] {
            LetOversizedWritesFail();
            // Room for the old file, not for the new one.
            rlimit limit = {std::strlen(kOld), std::strlen(kOld)};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        file.c_str());
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, Report(EFBIG, file));
    ExpectOneLine(run.err, file, std::strerror(EFBIG));
    EXPECT_EQ(dir.Read("Options.ini"), kOld);
}

// A folder where the file should be cannot be read, so it is not replaced.
TEST(SaveFailureTest, AFileThatCannotBeReadIsKeptAndSaidOnce)
{
    cTempDir dir;
    dir.Write("Options.ini/inside", "x");
    const std::string file = dir / "Options.ini";
    const cChildRun run = SaveTwiceInAChild([] {}, file.c_str());
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.report, Report(0, file));
    // The reader names the refused file once, the save once.
    EXPECT_NE(run.err.find(": sauvegarde impossible de " + file + " : le fichier en place ne peut pas"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.Read("Options.ini/inside"), "x");
}

TEST(SaveFailureTest, NothingIsSaidOrKeptWhileSavesSucceed)
{
    cTempDir dir;
    dir.Write("Options.ini", kOld);
    ForgetSaveFailure();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProfileWriteString("Sound", "Volume", "7", (dir / "Options.ini").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    cSaveFailure failure;
    EXPECT_FALSE(TakeSaveFailure(failure));
}

}  // namespace
