#pragma once
// A trace of what the game does, for the end-to-end tests: one line per screen
// switch, level start and music change, appended to the file named by the
// environment variable TORVANE_TRACE. Without it nothing is written; the player
// never sees it.

// True when a trace file is named.
bool TraceEnabled();

// Appends one line (printf format, newline added) and flushes it.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
