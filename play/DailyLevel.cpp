#include "play/DailyLevel.h"

#include "platform/Calendar.h"
#include "platform/IdlePriority.h"
#include "platform/Trace.h"
#include "play/Board.h"
#include "play/Search.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// The bands' lower ends, Monday first, and Sunday's upper end: 122 moves
// (the median of the first set after the lessons) over the square root of 2,
// doubled from day to day.
constexpr int kBandEnds[8] = {86, 172, 345, 690, 1380, 2760, 5520, 11040};

// The motifs the day's level is made from: those the search finds levels of
// in every band within a few attempts. The day's first attempt takes the one
// the day's number gives, the next attempts the ones after it.
const char* const kMotifs[] = {"rooms", "sweep", "islands", "maze"};
constexpr int kMotifCount = static_cast<int>(sizeof kMotifs / sizeof kMotifs[0]);

// A seed from the date and the attempt's number: the two mixed well, so that
// neighbouring days and attempts draw unrelated levels.
std::uint32_t AttemptSeed(int date, int attempt)
{
    std::uint32_t x = static_cast<std::uint32_t>(date) * 31u + static_cast<std::uint32_t>(attempt) * 0x9E3779B9u;
    for (int round = 0; round < 2; ++round) {
        x ^= x >> 16;
        x *= 0x7FEB352Du;
        x ^= x >> 15;
        x *= 0x846CA68Bu;
        x ^= x >> 16;
    }
    return x;
}

const char* AttemptMotif(int date, int attempt)
{
    const long day = DayNumber(date) % kMotifCount;
    return kMotifs[(day + kMotifCount + attempt) % kMotifCount];
}

cSearchOptions AttemptOptions(int date, int attempt, const std::atomic<bool>* stop)
{
    const cDailyBand band = DailyBand(Weekday(date));
    cSearchOptions options;
    options.seed = AttemptSeed(date, attempt);
    options.count = 1;
    options.attempts = 1;
    options.motif = AttemptMotif(date, attempt);
    options.minEffort = band.lowEffort;
    options.maxEffort = band.highEffort;
    options.minPar = 5;
    options.maxPar = 24;
    options.minFlames = 3;
    // A lane of the sweep motif is three or four flames, and there are a few.
    options.maxFlames = options.motif == "sweep" ? 12 : 7;
    options.minWalls = 0;
    options.maxWalls = kBoardCells;
    options.requireTraps = false;
    options.stateLimit = 60000;
    options.fixTries = 20;
    options.steps = 40;
    options.workBudget = 8000000;
    options.firstInBand = true;
    options.keepNearest = true;
    options.gradeDifficulty = false;
    options.stop = stop;
    return options;
}

struct cAttempt {
    bool made = false;  // the attempt ended on a level
    cFoundLevel level;
    std::int64_t distance = 0;  // from the band (EffortDistance)
};

}  // namespace

cDailyBand DailyBand(int weekday)
{
    if (weekday < 0 || weekday > 6)
        weekday = 0;
    return cDailyBand{kBandEnds[weekday], kBandEnds[weekday + 1]};
}

cDailyLevel MakeDailyLevel(int date, int threads, const std::atomic<bool>* stop)
{
    const cDailyBand band = DailyBand(Weekday(date));
    std::vector<cAttempt> attempts(kDailyAttempts);
    // Each attempt can be cut short on its own: one after an attempt that has
    // succeeded is of no use.
    std::vector<std::unique_ptr<std::atomic<bool>>> cut;
    for (int i = 0; i < kDailyAttempts; ++i)
        cut.push_back(std::make_unique<std::atomic<bool>>(false));
    std::mutex lock;  // guards what follows and `attempts`
    std::condition_variable ended;
    int next = 0;                        // the next attempt to start
    int firstInBand = kDailyAttempts;    // the first attempt known to have succeeded
    int running = std::max(threads, 1);  // workers still at work

    const auto work = [&] {
        for (;;) {
            int attempt = 0;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next >= kDailyAttempts || next > firstInBand || (stop && stop->load()))
                    break;
                attempt = next++;
            }
            const std::vector<cFoundLevel> found =
                SearchLevels(AttemptOptions(date, attempt, cut[static_cast<std::size_t>(attempt)].get()));
            std::lock_guard<std::mutex> guard(lock);
            if (cut[static_cast<std::size_t>(attempt)]->load() || found.empty())
                continue;
            cAttempt& made = attempts[static_cast<std::size_t>(attempt)];
            made.made = true;
            made.level = found.front();
            made.distance = EffortDistance(made.level.grade, band.lowEffort, band.highEffort);
            if (made.level.inBand && attempt < firstInBand) {
                firstInBand = attempt;
                for (int later = attempt + 1; later < kDailyAttempts; ++later)
                    cut[static_cast<std::size_t>(later)]->store(true);
            }
        }
        std::lock_guard<std::mutex> guard(lock);
        --running;
        ended.notify_all();
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(threads, 1); ++t)
        workers.emplace_back(work);
    {
        // A stop asked for from outside reaches the attempts under way.
        std::unique_lock<std::mutex> guard(lock);
        while (running > 0) {
            ended.wait_for(guard, std::chrono::milliseconds(20));
            if (stop && stop->load())
                for (auto& flag : cut)
                    flag->store(true);
        }
    }
    for (std::thread& worker : workers)
        worker.join();

    cDailyLevel level;
    level.date = date;
    if (stop && stop->load())
        return level;
    // The first attempt in the band; else the nearest to it, the earlier of two
    // as near.
    int chosen = firstInBand < kDailyAttempts ? firstInBand : -1;
    if (chosen < 0) {
        for (int i = 0; i < kDailyAttempts; ++i) {
            const cAttempt& a = attempts[static_cast<std::size_t>(i)];
            if (a.made && (chosen < 0 || a.distance < attempts[static_cast<std::size_t>(chosen)].distance))
                chosen = i;
        }
    }
    if (chosen < 0)
        return level;
    const cAttempt& best = attempts[static_cast<std::size_t>(chosen)];
    level.record = best.level.cells;
    level.grade = best.level.grade;
    level.par = best.level.grade.par;
    level.motif = AttemptMotif(date, chosen);
    level.attempt = chosen;
    level.inBand = best.level.inBand;
    return level;
}

cDailySearch::cDailySearch(int threadCount)
    : threads(std::max(threadCount, 1))
{}

cDailySearch::~cDailySearch()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
        stop = true;
    }
    wake.notify_all();
    if (search.joinable())
        search.join();
}

void cDailySearch::Want(int date)
{
    if (date == wanted)
        return;
    wanted = date;
    {
        std::lock_guard<std::mutex> guard(lock);
        asked = date;
        // A search for another day is of no use any more.
        if (searching != 0 && searching != date)
            stop = true;
        if (!search.joinable())
            search = std::thread(&cDailySearch::Run, this);
    }
    wake.notify_one();
}

void cDailySearch::Run()
{
    LeaveTheCoresToOthers();
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return quit || (asked != found && asked != 0); });
        if (quit)
            return;
        const int date = asked;
        searching = date;
        stop = false;
        guard.unlock();
        cDailyLevel level = MakeDailyLevel(date, threads, &stop);
        guard.lock();
        searching = 0;
        if (quit)
            return;
        if (!stop) {
            found = date;
            finished = std::move(level);
        }
    }
}

bool cDailySearch::Poll()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (finished.date == 0)
            return false;
        taken = std::move(finished);
        finished = cDailyLevel();
    }
    Trace("daily %08d %d", taken.date, taken.par);
    return true;
}

const cDailyLevel* cDailySearch::Level(int date) const
{
    return taken.date == date && date != 0 ? &taken : nullptr;
}
