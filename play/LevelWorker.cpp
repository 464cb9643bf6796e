/*
 * Runs level grading and level searches on one background thread, started by the first question.
 * Each kind has one slot for a question and one for an answer, guarded by `lock`; a newer question
 * replaces one not yet begun and stops one under way. The caller gets an id at once and later
 * polls with TakeGrade or TakeSearch. The stop flags reach into running work, which goes on
 * without the lock.
 */
#include "play/LevelWorker.h"

#include "platform/IdlePriority.h"

#include <utility>

namespace {

std::uint32_t NextId(std::uint32_t& last)
{
    // Zero is skipped when the counter wraps, because gradeUnderWay uses 0 for no grade.
    if (++last == 0)
        ++last;
    return last;
}

}  // namespace

cLevelWorker::~cLevelWorker()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // `quit` is set before the stop flags: Run clears a flag when it takes a question, but
        // takes none once it sees `quit`.
        quit = true;
    }
    stopGrade = true;
    stopSearch = true;
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void cLevelWorker::Start()
{
    if (!thread.joinable())
        thread = std::thread(&cLevelWorker::Run, this);
}

std::uint32_t cLevelWorker::Grade(const std::string& record)
{
    std::uint32_t id;
    {
        std::lock_guard<std::mutex> guard(lock);
        id = NextId(lastId);
        gradeQuestion = cGradeAnswer{id, record, cGrade()};
        if (gradeUnderWay != 0)
            stopGrade = true;
        Start();
    }
    wake.notify_one();
    return id;
}

std::uint32_t cLevelWorker::Search(cSearchOptions options)
{
    std::uint32_t id;
    {
        std::lock_guard<std::mutex> guard(lock);
        id = NextId(lastId);
        // The search under way loses its claim too: searchId changes below, so Run drops its
        // result and its progress.
        if (searchPending)
            stopSearch = true;
        searchQuestion = std::move(options);
        searchId = id;
        searchPending = true;
        searchAnswer.reset();
        progress = cSearchProgress();
        Start();
    }
    wake.notify_one();
    return id;
}

void cLevelWorker::CancelSearch()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!searchPending)
        return;
    // If search 1 is running and search 2 waits, 2 is answered as cancelled here, and 1, already
    // told to stop, is dropped by its id.
    if (searchQuestion) {
        // Not begun yet: it ends here.
        searchQuestion.reset();
        cSearchAnswer answer;
        answer.id = searchId;
        answer.cancelled = true;
        searchAnswer = std::move(answer);
        searchPending = false;
        return;
    }
    stopSearch = true;
}

std::optional<cGradeAnswer> cLevelWorker::TakeGrade()
{
    std::lock_guard<std::mutex> guard(lock);
    std::optional<cGradeAnswer> taken;
    taken.swap(gradeAnswer);
    return taken;
}

std::optional<cSearchAnswer> cLevelWorker::TakeSearch()
{
    std::lock_guard<std::mutex> guard(lock);
    std::optional<cSearchAnswer> taken;
    taken.swap(searchAnswer);
    return taken;
}

bool cLevelWorker::Searching() const
{
    std::lock_guard<std::mutex> guard(lock);
    return searchPending;
}

cSearchProgress cLevelWorker::SearchProgress() const
{
    std::lock_guard<std::mutex> guard(lock);
    return progress;
}

void cLevelWorker::Run()
{
    LeaveTheCoresToOthers();
    for (;;) {
        std::optional<cGradeAnswer> grade;
        std::optional<cSearchOptions> search;
        std::uint32_t id = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return quit || gradeQuestion || searchQuestion; });
            if (quit)
                return;
            // A search first: the workshop waits for its level.
            if (searchQuestion) {
                search.swap(searchQuestion);
                id = searchId;
                // Cleared under the same lock that takes the question; cleared later, it could
                // wipe out a cancel meant for this search.
                stopSearch = false;
            } else {
                grade.swap(gradeQuestion);
                gradeUnderWay = grade->id;
                stopGrade = false;
            }
        }
        if (search) {
            search->stop = &stopSearch;
            search->progress = [this, id](const cSearchProgress& now) {
                std::lock_guard<std::mutex> guard(lock);
                if (searchId == id)
                    progress = now;
            };
            search->count = 1;
            cSearchAnswer answer;
            answer.id = id;
            // The lock must not be held here, since the progress callback takes it and std::mutex
            // cannot be locked twice by one thread.
            const std::vector<cFoundLevel> found = SearchLevels(*search);
            std::lock_guard<std::mutex> guard(lock);
            if (quit)
                return;
            // A newer search asked meanwhile answers for itself.
            if (searchId != id)
                continue;
            // A cancel that comes after the search has ended but before this lock still counts,
            // and a found level is then discarded.
            answer.cancelled = stopSearch;
            answer.found = !answer.cancelled && !found.empty();
            if (answer.found)
                answer.level = found.front();
            searchAnswer = std::move(answer);
            searchPending = false;
            continue;
        }
        cGradeOptions options;
        options.stateLimit = kGradeStates;
        options.stop = &stopGrade;
        grade->grade = GradeLevel(grade->record, options);
        std::lock_guard<std::mutex> guard(lock);
        gradeUnderWay = 0;
        if (quit)
            return;
        // A stopped grade is incomplete, so it is dropped without an answer.
        if (!stopGrade)
            gradeAnswer = std::move(grade);
    }
}
