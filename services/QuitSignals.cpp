#include "services/QuitSignals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void RecordQuitSignal(int signal)
{
    quitSignal = signal;
}

}  // namespace

void CatchQuitSignals()
{
    // Read when the first subsystem starts, so it must come before that.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    struct sigaction action = {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes carry on; the loop notices the signal
    // between frames.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int PendingQuitSignal()
{
    return quitSignal;
}

void ClearQuitSignal()
{
    quitSignal = 0;
}
