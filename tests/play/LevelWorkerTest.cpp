// The workshop's thread for grades and searches: a grade is the grade's own, a
// newer grade replaces an older one, a search reports its progress and finds a
// level within its bounds, a cancelled one ends soon, and the worker can be
// destroyed in the middle of a search.

#include "play/LevelWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using tClock = std::chrono::steady_clock;

// Waits up to 60 s for a condition, polling as a screen does once a frame.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = tClock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (tClock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string Level(const std::string& first)
{
    return first + std::string(192 - first.size(), 'V');
}

// A search that takes its time: effort far beyond what its small bounds allow.
cSearchOptions LongSearch()
{
    cSearchOptions options;
    options.seed = 3;
    options.minEffort = 1e8;
    options.maxEffort = 1e9;
    options.attempts = 100000;
    return options;
}

TEST(LevelWorker, GradesAreTheGradesOwnAndTheLatestWins)
{
    cLevelWorker worker;
    const std::string first = Level("BVVFVVFVVVVVVVVC"), second = Level("BVFVVVVVVVVVVVVC");
    const std::uint32_t a = worker.Grade(first);
    const std::uint32_t b = worker.Grade(second);
    EXPECT_NE(a, b);
    std::optional<cGradeAnswer> answer;
    ASSERT_TRUE(WaitFor([&] {
        if (auto taken = worker.TakeGrade())
            answer = taken;
        return answer && answer->id == b;
    }));
    EXPECT_EQ(answer->record, second);
    cGradeOptions options;
    options.stateLimit = cLevelWorker::kGradeStates;
    const cGrade direct = GradeLevel(second, options);
    EXPECT_EQ(answer->grade.par, direct.par);
    EXPECT_EQ(answer->grade.traps, direct.traps);
    EXPECT_EQ(answer->grade.difficulty, direct.difficulty);
    EXPECT_EQ(answer->grade.effort, direct.effort);
    EXPECT_FALSE(worker.TakeGrade()) << "one answer only";
}

TEST(LevelWorker, ASearchReportsProgressAndFindsALevelInItsBounds)
{
    cLevelWorker worker;
    cSearchOptions options;
    options.seed = 11;
    options.minPar = 2;
    options.maxPar = 6;
    options.minFlames = 2;
    options.maxFlames = 3;
    options.steps = 30;
    const std::uint32_t id = worker.Search(options);
    EXPECT_TRUE(worker.Searching());
    std::optional<cSearchAnswer> answer;
    int progressSeen = 0;
    ASSERT_TRUE(WaitFor([&] {
        progressSeen += worker.SearchProgress().attempts > 0;
        answer = worker.TakeSearch();
        return answer.has_value();
    }));
    EXPECT_FALSE(worker.Searching());
    EXPECT_EQ(answer->id, id);
    EXPECT_FALSE(answer->cancelled);
    ASSERT_TRUE(answer->found);
    EXPECT_GT(progressSeen, 0);
    const cGrade& grade = answer->level.grade;
    EXPECT_TRUE(grade.solved);
    EXPECT_GE(grade.par, 2);
    EXPECT_LE(grade.par, 6);
    EXPECT_GE(grade.flames, 2);
    EXPECT_LE(grade.flames, 3);
    EXPECT_EQ(GradeLevel(answer->level.cells).par, grade.par);
}

TEST(LevelWorker, ACancelledSearchEndsSoonAndSaysSo)
{
    cLevelWorker worker;
    worker.Search(LongSearch());
    ASSERT_TRUE(WaitFor([&] { return worker.SearchProgress().attempts > 0; }));
    const auto asked = tClock::now();
    worker.CancelSearch();
    std::optional<cSearchAnswer> answer;
    ASSERT_TRUE(WaitFor([&] { return (answer = worker.TakeSearch()).has_value(); }));
    EXPECT_TRUE(answer->cancelled);
    EXPECT_FALSE(answer->found);
    // Generous for a loaded machine and the sanitizers: a search left to run
    // would take minutes.
    EXPECT_LT(tClock::now() - asked, std::chrono::seconds(10));

    // A search asked again answers for itself; a grade waits for it.
    const std::uint32_t again = worker.Search(LongSearch());
    worker.Grade(Level("BVFVVVVVVVVVVVVC"));
    worker.CancelSearch();
    ASSERT_TRUE(WaitFor([&] { return (answer = worker.TakeSearch()).has_value(); }));
    EXPECT_EQ(answer->id, again);
    EXPECT_TRUE(answer->cancelled);
    ASSERT_TRUE(WaitFor([&] { return worker.TakeGrade().has_value(); }));
}

TEST(LevelWorker, DestroyedInTheMiddleOfASearch)
{
    const auto start = tClock::now();
    {
        cLevelWorker worker;
        worker.Search(LongSearch());
        ASSERT_TRUE(WaitFor([&] { return worker.SearchProgress().attempts > 0; }));
    }
    EXPECT_LT(tClock::now() - start, std::chrono::seconds(20));
}

}  // namespace
