// The clock, the generator and handing the process on to another program.

#include "platform/Clock.h"
#include "platform/GameFolder.h"
#include "platform/Random.h"
#include "platform/Exec.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RandomTest, GivesTheDocumentedSequence)
{
    // state = state * 214013 + 2531011; draw = (state >> 16) & 32767.
    SeedRandom(1);
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);
    EXPECT_EQ(NextRandom(), 26500);
    SeedRandom(12345);
    unsigned int state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(NextRandom(), static_cast<int>((state >> 16) & 32767u)) << "draw " << i;
    }
}

TEST(RandomTest, AnIndexIsTheDrawScaledToTheCountAndStaysBelowIt)
{
    // The draws 41, 18467, 6334 and 26500 of seed 1, times 4, over 32768.
    SeedRandom(1);
    for (int expected : {0, 2, 0, 3})
        EXPECT_EQ(RandomIndex(4), expected);
    for (int count : {1, 2, 3, 7}) {
        SCOPED_TRACE(count);
        std::vector<int> seen(static_cast<size_t>(count), 0);
        for (int i = 0; i < 2000; ++i) {
            const int index = RandomIndex(count);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, count);
            ++seen[static_cast<size_t>(index)];
        }
        for (int n : seen)
            EXPECT_GT(n, 2000 / count / 2) << "every index turns up about as often";
    }
}

TEST(RandomTest, ScreensSeedFromTheClockUnlessTorvaneSeedGivesANumber)
{
    const struct {
        const char* seed;  // nullptr: unset
        unsigned int expected;
    } cases[] = {{nullptr, 1234}, {"42", 42},   {"0", 0},      {"4294967295", 4294967295u}, {"", 1234},
                 {"x", 1234},     {"-1", 1234}, {"12x", 1234}, {"4294967296", 1234}};
    for (const auto& c : cases) {
        cScopedEnv seed("TORVANE_SEED", c.seed);
        EXPECT_EQ(ScreenSeed(1234), c.expected) << (c.seed ? c.seed : "(unset)");
    }
}

TEST(ClockTest, ManualClockStepsExactly)
{
    SetManualClock(1000);
    EXPECT_EQ(ElapsedMilliseconds(), 1000);
    AdvanceManualClock(16);
    EXPECT_EQ(ElapsedMilliseconds(), 1016);
    SetClockSource([] { return 77; });
    EXPECT_EQ(ElapsedMilliseconds(), 1016) << "the manual clock wins until released";
    UseRealClock();
    EXPECT_EQ(ElapsedMilliseconds(), 77);
    SetClockSource(nullptr);
    int a = ElapsedMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(ElapsedMilliseconds() - a, 15);
}

TEST(ExecTest, TheProgramTakesOverTheProcessAndItsExitStatus)
{
    cTempDir dir;
    dir.Enter();
    // The script writes the number of the process it runs in, with what it
    // was given, and ends with a status of its own.
    dir.Write("Companion", "#!/bin/sh\necho \"$$ $#\" > marker\nexit 7\n");
    chmod("Companion", 0755);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ExecProgram("./companion");  // resolved without case
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the program's own status";
    EXPECT_EQ(dir.Read("marker"), std::to_string(child) + " 0\n") << "the same process, no arguments";

    // A program that is not there leaves this one running, with the reason.
    EXPECT_EQ(ExecProgram("./no-such-program"), ENOENT);
    dir.Write("not-executable", "#!/bin/sh\n");
    chmod("not-executable", 0644);
    EXPECT_EQ(ExecProgram("./not-executable"), EACCES) << "not even for root";
}

}  // namespace

namespace {

TEST(GameFolderTest, WithoutDataBesideTheProgramTheWorkingFolderIsUsed)
{
    const std::string exeFolder = ExecutableFolder();
    ASSERT_FALSE(exeFolder.empty());
    EXPECT_EQ(exeFolder.back() == '/', exeFolder == "/");

    // The test binary's folder holds no F folder (where the data beside a
    // program wins is shown with a program copied into game folders, in
    // tests/install).
    cTempDir withData;
    withData.Write("F/I/x.ini", "");
    withData.Enter();
    EXPECT_TRUE(EnterGameFolder());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(withData.Path()));

    cTempDir without;
    without.Enter();
    EXPECT_FALSE(EnterGameFolder());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(without.Path()));
}

}  // namespace
