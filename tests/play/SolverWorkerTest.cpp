// The solver's thread: answers match the solver, a newer question replaces an
// older one not yet answered (waiting or under way), kept questions are all
// answered, the thread runs at idle priority, and destroying the worker in the
// middle of a long search neither waits for it nor leaks.

#include "tests/play/BoardTestSupport.h"
#include "play/SolverWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Waits until the worker has answered `count` questions in all; the answers.
std::vector<cSolverAnswer> WaitForAnswers(cSolverWorker& worker, std::size_t count)
{
    std::vector<cSolverAnswer> all, some;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (all.size() < count && std::chrono::steady_clock::now() < end) {
        if (worker.TakeAnswers(some))
            all.insert(all.end(), some.begin(), some.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

TEST(SolverWorker, AnswersAreTheSolversAndKeptQuestionsAreAllAnswered)
{
    const std::string oneSlide = MakeRecord({"BVVFVC"});
    const std::string walledIn = MakeRecord({"BVVC", "", "", "WWW", "WFW", "WWW"});
    cSolverWorker worker;
    const std::uint32_t first = worker.Ask(oneSlide, 0, 5, true);
    const std::uint32_t second = worker.Ask(walledIn, 0, 3, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    const std::vector<cSolverAnswer> answers = WaitForAnswers(worker, 2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].id, first);
    EXPECT_EQ(answers[0].result.status, eSolveStatus::solved);
    EXPECT_EQ(answers[0].result.moves.size(), 1u);
    EXPECT_EQ(answers[1].id, second);
    EXPECT_EQ(answers[1].result.status, eSolveStatus::unsolvable);
}

TEST(SolverWorker, ANewPositionReplacesOneNotYetLookedAt)
{
    cSolverWorker worker;
    // The long search keeps the thread busy while the others queue up.
    const std::uint32_t busy = worker.Ask(ScatteredFlames(8), 0, 191, true);
    const std::uint32_t stale = worker.Ask(MakeRecord({"BVVFVC"}), 0, 5, false);
    const std::uint32_t latest = worker.Ask(MakeRecord({"BVFVVC"}), 0, 5, false);
    const std::vector<cSolverAnswer> answers = WaitForAnswers(worker, 2);
    std::vector<std::uint32_t> ids;
    for (const cSolverAnswer& answer : answers)
        ids.push_back(answer.id);
    // Unless the thread took the stale one before the latest came (a race the
    // test cannot rule out), only the busy one and the latest are answered.
    if (ids.size() == 3) {
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{busy, stale, latest}));
    } else {
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{busy, latest}));
    }
}

TEST(SolverWorker, ANewPositionCutsTheSearchOfTheOldOneShort)
{
    cSolverWorker worker;
    // Up to the state limit when searched whole, and answered (gaveUp) then.
    const std::uint32_t replaced = worker.Ask(ScatteredFlames(30), 0, 191, false);
    // Most often the thread is searching it by now; otherwise it is still
    // waiting. Either way the newer position replaces it.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::uint32_t latest = worker.Ask(MakeRecord({"BVVFVC"}), 0, 5, false);
    const std::vector<cSolverAnswer> answers = WaitForAnswers(worker, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, latest);
    EXPECT_NE(answers[0].id, replaced);
    EXPECT_EQ(answers[0].result.status, eSolveStatus::solved);
    // Nothing comes later for the replaced one.
    worker.Ask(MakeRecord({"BVFVVC"}), 0, 5, true);
    const std::vector<cSolverAnswer> last = WaitForAnswers(worker, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NE(last[0].id, replaced);
}

// The scheduling policy and nice value of each thread of this process but the
// calling one, read from /proc.
std::vector<std::pair<int, int>> OtherThreadsPolicyAndNice()
{
    std::vector<std::pair<int, int>> found;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return found;
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    while (const dirent* entry = readdir(tasks)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0 || tid == self)
            continue;
        found.emplace_back(sched_getscheduler(tid), getpriority(PRIO_PROCESS, static_cast<id_t>(tid)));
    }
    closedir(tasks);
    return found;
}

TEST(SolverWorker, TheThreadRunsAtIdlePriority)
{
    const std::vector<std::pair<int, int>> before = OtherThreadsPolicyAndNice();
    cSolverWorker worker;
    worker.Ask(MakeRecord({"BVVFVC"}), 0, 5, true);
    ASSERT_EQ(WaitForAnswers(worker, 1).size(), 1u);
    int idle = 0;
    for (const auto& [policy, nice] : OtherThreadsPolicyAndNice())
        if (policy == SCHED_IDLE || nice == 19)
            ++idle;
    int idleBefore = 0;
    for (const auto& [policy, nice] : before)
        if (policy == SCHED_IDLE || nice == 19)
            ++idleBefore;
    EXPECT_EQ(idle, idleBefore + 1);
}

// Leaving the play screen in the middle of a search destroys its worker: the
// search must stop within a frame or two, not run on to its state limit (a
// stop that does not work freezes the screen for the whole search). The bound
// is 50 ms, and a quarter of the whole search where that is shorter, so that a
// stop that does nothing cannot meet it however fast the search becomes. The
// fastest of three stops is held to it, so that a busy machine delaying the
// thread once does not fail a stop that works.
TEST(SolverWorker, DestroyedInTheMiddleOfASearchStopsAtOnce)
{
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const std::string question = ScatteredFlames(30);

    // The whole search, for comparison.
    cSolveOptions options;
    options.stateLimit = cSolverWorker::kStateLimit;
    auto start = steady_clock::now();
    ASSERT_EQ(SolvePosition(question, 0, 191, options).status, eSolveStatus::gaveUp);
    const auto whole = steady_clock::now() - start;
    ASSERT_GT(whole, milliseconds(20)) << "the question is too easy to tell a stop from a search run to its end";
    const auto bound = std::min<steady_clock::duration>(milliseconds(50), whole / 4);

    auto fastest = steady_clock::duration::max();
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto worker = std::make_unique<cSolverWorker>();
        worker->Ask(question, 0, 191, true);
        // Into the search, far from its end.
        std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(10), whole / 4));
        start = steady_clock::now();
        worker.reset();
        fastest = std::min(fastest, steady_clock::now() - start);
    }
    const auto us = [](steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    };
    EXPECT_LE(fastest, bound) << "stopped in " << us(fastest) << " us; the whole search takes " << us(whole) << " us";
}

}  // namespace
