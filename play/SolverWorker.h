#pragma once
// The solver on a thread of its own, for the play screen and the level choice.
//
// The screen asks about a position (Ask) and, once a frame, takes what has been
// answered (TakeAnswers); neither call waits for a search. Both go through one
// mutex that guards only the small hand-off below (the waiting questions and the
// finished answers); the search itself runs outside it, on copies. The worker
// touches nothing but the solver: no drawing, no sound.
//
// A question asked with keep = false replaces any question of that kind not yet
// answered (only the latest position in play matters): one still waiting is
// dropped, and a search under way for one is cut short and gives no answer.
// One asked with keep = true (a level's start, for its par) is always
// answered. The thread runs at the system's idle priority (SCHED_IDLE, or the
// highest nice value where that is refused), so the drawing never waits for
// it. It starts with the first question and is stopped, and its search cut
// short, by the destructor.

#include "play/Solver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the worker found about one position.
struct cSolverAnswer {
    std::uint32_t id = 0;  // the id Ask returned
    cSolveResult result;   // solved (moves: a shortest solution), unsolvable, gaveUp or tooManyFlames
};

class cSolverWorker {
public:
    // The most states one search may visit: the hardest shipped levels need a
    // few hundred thousand.
    static constexpr std::uint64_t kStateLimit = 1500000;

    cSolverWorker() = default;
    ~cSolverWorker();
    cSolverWorker(const cSolverWorker&) = delete;
    cSolverWorker& operator=(const cSolverWorker&) = delete;

    // Asks about cells (192 codes as the board holds them) with the ball and the
    // cube at ballCell and cubeCell (row * 16 + column, -1 when missing). Returns
    // the question's id, never 0.
    std::uint32_t Ask(const std::string& cells, int ballCell, int cubeCell, bool keep);

    // Moves the answers found since the last call into `answers` (emptied
    // first); false when there were none.
    bool TakeAnswers(std::vector<cSolverAnswer>& answers);

private:
    struct cQuestion {
        std::uint32_t id;
        std::string cells;
        int ballCell;
        int cubeCell;
        bool keep;
    };
    void Run();

    std::mutex lock;  // guards everything below up to `stop`
    std::condition_variable wake;
    std::deque<cQuestion> questions;
    std::vector<cSolverAnswer> answers;
    std::uint32_t lastId = 0;
    bool quit = false;
    bool searching = false;         // a search is under way...
    bool searchKept = false;        // ...for a kept question
    bool searchReplaced = false;    // ...whose answer nobody wants any more
    std::atomic<bool> stop{false};  // cuts the search under way short
    std::thread thread;             // started by the first Ask
};
