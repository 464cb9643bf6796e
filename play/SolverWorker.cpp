/*
 * Answers queued positions one at a time on a background thread. Ask queues a question under the
 * mutex and may cancel the search under way; Run takes the front question, searches with the mutex
 * released, then stores the answer for TakeAnswers to swap out.
 */
#include "play/SolverWorker.h"

#include "platform/IdlePriority.h"

#include <algorithm>
#include <utility>

cSolverWorker::~cSolverWorker()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
    }
    // Must follow quit: Run clears stop under the mutex after testing quit, so it cannot clear
    // this one.
    stop = true;
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

std::uint32_t cSolverWorker::Ask(const std::string& cells, int ballCell, int cubeCell, bool keep)
{
    std::uint32_t id;
    {
        std::lock_guard<std::mutex> guard(lock);
        id = ++lastId;
        if (id == 0)
            id = ++lastId;
        if (!keep) {
            questions.erase(std::remove_if(questions.begin(), questions.end(),
                                           [](const cQuestion& question) { return !question.keep; }),
                            questions.end());
            if (searching && !searchKept) {
                // Stopping alone is not enough: the search may already have finished, and Run then
                // drops its answer by this flag.
                searchReplaced = true;
                stop = true;
            }
        }
        questions.push_back(cQuestion{id, cells, ballCell, cubeCell, keep});
        if (!thread.joinable())
            thread = std::thread(&cSolverWorker::Run, this);
    }
    wake.notify_one();
    return id;
}

bool cSolverWorker::TakeAnswers(std::vector<cSolverAnswer>& taken)
{
    taken.clear();
    std::lock_guard<std::mutex> guard(lock);
    if (answers.empty())
        return false;
    taken.swap(answers);
    return true;
}

void cSolverWorker::Run()
{
    LeaveTheCoresToOthers();
    cSolveOptions options;
    options.stateLimit = kStateLimit;
    options.stop = &stop;
    for (;;) {
        cQuestion question;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return quit || !questions.empty(); });
            if (quit)
                return;
            question = std::move(questions.front());
            questions.pop_front();
            // Set in the same lock hold as the removal from the queue, so Ask finds a question
            // either waiting or searching. Clearing stop here also keeps a cancellation meant for
            // the previous search from ending this one.
            searching = true;
            searchKept = question.keep;
            searchReplaced = false;
            stop = false;
        }
        cSolverAnswer answer;
        answer.id = question.id;
        answer.result = SolvePosition(question.cells, question.ballCell, question.cubeCell, options);
        std::lock_guard<std::mutex> guard(lock);
        searching = false;
        if (quit)
            return;
        if (!searchReplaced)
            answers.push_back(std::move(answer));
    }
}
