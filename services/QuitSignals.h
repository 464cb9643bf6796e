#pragma once
// Ending on SIGINT, SIGTERM and SIGHUP the way closing the window ends.
//
// Ctrl+C in a terminal, `kill` and the end of a desktop session all ask the
// program to go. The handlers only record which signal came; the main loop
// looks at the record between frames and shuts down as a closed window does
// (the play screen records its progress, every file is written whole). The
// program then ends with 128 + the signal's number (130, 143, 129), the status
// a shell reports for a program that a signal ended.
//
// The audio library would otherwise install handlers of its own for SIGINT and
// SIGTERM when it starts, turning them into events the game never reads, so
// CatchQuitSignals tells it not to: call it before the audio device is opened.

// Installs the handlers and keeps the audio library off them.
void CatchQuitSignals();

// The signal that asked the program to end, 0 while none has.
int PendingQuitSignal();

// The exit status for a program ended by signal.
constexpr int QuitExitStatus(int signal)
{
    return 128 + signal;
}

// For tests: forgets a recorded signal.
void ClearQuitSignal();
