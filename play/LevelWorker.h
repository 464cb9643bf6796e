#pragma once
// The workshop's longer questions on a thread of its own: the grade of the
// level being made (its traps, whether it needs the cube, its difficulty and
// effort), and the level search that makes a new level. The screen asks and,
// once a frame, takes what has been answered; neither waits for the work.
//
// A grade asked replaces the one asked before it: a grade still waiting is
// dropped, one under way is cut short and gives no answer, since only the
// level on the board matters. A search runs until it finds its level, runs out
// of attempts or is cancelled; its progress can be read at any time. A grade
// asked during a search waits for it (the workshop edits nothing while it
// searches). The thread runs at the system's idle priority, as the solver's
// does, and is stopped, its work cut short, by the destructor.

#include "play/Grade.h"
#include "play/Search.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct cGradeAnswer {
    std::uint32_t id = 0;  // the id Grade returned
    std::string record;    // the level graded
    cGrade grade;
};

struct cSearchAnswer {
    std::uint32_t id = 0;    // the id Search returned
    bool found = false;      // level holds the level found
    bool cancelled = false;  // CancelSearch ended it first
    cFoundLevel level;
};

class cLevelWorker {
public:
    // The most positions a grade walks, and how many solved attempts its
    // effort is averaged over: enough for every shipped level, quick on the
    // open boards a player draws.
    static constexpr std::uint64_t kGradeStates = 200000;

    cLevelWorker() = default;
    ~cLevelWorker();
    cLevelWorker(const cLevelWorker&) = delete;
    cLevelWorker& operator=(const cLevelWorker&) = delete;

    // Asks for the grade of a record (192 cell codes). Returns its id, never 0.
    std::uint32_t Grade(const std::string& record);

    // Starts a search with these options (their stop and progress are the
    // worker's own). A search already under way is cancelled first. Returns
    // its id, never 0.
    std::uint32_t Search(cSearchOptions options);

    // Ends the search under way soon; it answers with cancelled set.
    void CancelSearch();

    // The grade answered last since the previous call, if any.
    std::optional<cGradeAnswer> TakeGrade();
    // The search's answer, once it has ended.
    std::optional<cSearchAnswer> TakeSearch();

    // Whether a search was asked and has not answered yet, and how far it is.
    bool Searching() const;
    cSearchProgress SearchProgress() const;

private:
    void Run();
    void Start();

    mutable std::mutex lock;  // guards everything below up to the atomics
    std::condition_variable wake;
    std::uint32_t lastId = 0;
    // The grade waiting to be worked on, and the answer waiting to be taken.
    std::optional<cGradeAnswer> gradeQuestion;
    std::optional<cGradeAnswer> gradeAnswer;
    std::uint32_t gradeUnderWay = 0;  // the id of the grade being worked on, 0 for none
    std::optional<cSearchOptions> searchQuestion;
    std::uint32_t searchId = 0;  // the search asked last
    std::optional<cSearchAnswer> searchAnswer;
    bool searchPending = false;  // asked and not yet answered
    cSearchProgress progress;
    bool quit = false;
    std::atomic<bool> stopGrade{false};
    std::atomic<bool> stopSearch{false};
    std::thread thread;  // started by the first question
};
