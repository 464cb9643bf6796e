// The solver's thread: answers match the solver, a newer question replaces an
// older one not yet answered (waiting or under way), kept questions are all
// answered, the thread runs at idle priority, and destroying the worker in the
// middle of a long search neither waits for it nor leaks.

#include "tests/play/BoardTestSupport.h"
#include "play/SolverWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

// Flames scattered over an open board: 8 take some 180,000 states, 30 more
// than the worker's limit.
std::string LongSearch(int flames)
{
    std::vector<std::string> rows(12, std::string(16, 'V'));
    for (int i = 0; i < flames; ++i)
        rows[1 + (i * 7) % 10][1 + (i * 5) % 14] = 'F';
    rows[0][0] = 'B';
    rows[11][15] = 'C';
    return MakeRecord(rows);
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
    const std::uint32_t busy = worker.Ask(LongSearch(8), 0, 191, true);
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
    const std::uint32_t replaced = worker.Ask(LongSearch(30), 0, 191, false);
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

TEST(SolverWorker, DestroyedInTheMiddleOfASearch)
{
    const auto start = std::chrono::steady_clock::now();
    {
        cSolverWorker worker;
        worker.Ask(LongSearch(30), 0, 191, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The search is cut short: far less than a whole search of the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
