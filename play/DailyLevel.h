#pragma once
// The level of the day ("Défi du jour"): one level made from the date by the
// level search (Search.h), the same on every machine that day. The search is
// seeded from the date alone, decides in whole numbers only (no rounding that
// could differ between machines or compilers) and its result does not depend
// on how many threads run it.
//
// Its effort (Grade.h) lies in a band that follows the day of the week:
// Monday's is around 122 moves of the simulated player, the median of the
// first set after the lessons, and each day's twice the day before's, up to
// Sunday's around 7800, the median of the hardest set; each band runs from
// its middle halved by the square root of 2 to its middle doubled by it, so
// the seven follow one another without a gap.
//
// The search makes up to kDailyAttempts attempts, each from a seed of the
// date and its number and from one of a few motifs (the day's first, then the
// next ones), and keeps the first (by number) whose effort lies in the band;
// when none does, the one nearest to it. Attempts run side by side on the
// threads given, at the system's idle priority, and an attempt after one that
// has succeeded is given up; so two threads find the level about twice as
// fast, and always the same one.

#include "play/Grade.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

constexpr int kDailyAttempts = 8;

// The progress file's section of the level of the day: its records, as
// "Best<YYYYMMDD>" (Records.h with the date for the level), in the game's
// Latin-1 like a set's name.
constexpr const char* kDailySection = "D\xE9"
                                      "fi du jour";

// An effort band, in moves of the simulated player, both ends included.
struct cDailyBand {
    int lowEffort = 0;
    int highEffort = 0;
};

// The band of a day of the week, 0 Monday to 6 Sunday (others: Monday's).
cDailyBand DailyBand(int weekday);

struct cDailyLevel {
    int date = 0;         // YYYYMMDD
    std::string record;   // 192 cell codes; empty when the search was cut short or found nothing
    int par = -1;         // the shortest solution's length
    cGrade grade;         // its grade (without the random player and the solutions' shapes)
    std::string motif;    // the motif it was made from
    int attempt = -1;     // the attempt that made it, from 0
    bool inBand = false;  // its effort lies in the day's band (else it is the nearest found)
};

// Makes the level of `date` (YYYYMMDD, a real day: see ParseDate), running
// `threads` attempts at a time (at least 1) and waiting for them. When `stop`
// turns true the search ends soon with an empty level.
cDailyLevel MakeDailyLevel(int date, int threads = 2, const std::atomic<bool>* stop = nullptr);

// The level of the day searched in the background for the game: started when
// the game starts, asked for by the level-set choice, never waited for.
class cDailySearch {
public:
    // `threads` search at once (the level does not depend on it).
    explicit cDailySearch(int threads = 2);
    // Cuts a search under way short and waits for its threads.
    ~cDailySearch();
    cDailySearch(const cDailySearch&) = delete;
    cDailySearch& operator=(const cDailySearch&) = delete;

    // Asks for the level of `date`: a search for another date is cut short and
    // this one starts, unless it is already found or under way. Never waits.
    void Want(int date);

    // Once a frame, on the thread that draws: takes a level the search has
    // found, tracing "daily YYYYMMDD PAR" for it. True when one came.
    bool Poll();

    // The level of `date` once Poll has taken it; null until then, and for any
    // other date.
    const cDailyLevel* Level(int date) const;

    // The date asked for last (0 before any).
    int Wanted() const { return wanted; }

private:
    void Run();

    int threads;
    int wanted = 0;     // the date asked for last
    cDailyLevel taken;  // what Poll took (the drawing thread's own)

    std::mutex lock;  // guards everything below up to `stop`
    std::condition_variable wake;
    int asked = 0;         // the date the search is to make
    int searching = 0;     // the date under way, 0 when none
    int found = 0;         // the date last made (finished or taken)
    cDailyLevel finished;  // a level made and not yet taken; date 0 when none
    bool quit = false;
    std::atomic<bool> stop{false};  // cuts the search under way short
    std::thread search;             // started by the first Want
};
