// The solver's thread: answers match the solver, a newer question replaces an
// older one not yet started, kept questions are all answered, and destroying
// the worker in the middle of a long search neither waits for it nor leaks.

#include "tests/play/BoardTestSupport.h"
#include "play/SolverWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
