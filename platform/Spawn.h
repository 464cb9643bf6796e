#pragma once
// Starting another program without waiting for it.

#include <string>

// Starts the program at path (resolved like every game path) in the background,
// detached from this process, so that it neither blocks the game nor is left
// behind as a zombie. Returns false when the program could not be started.
bool StartProgram(const std::string& path);
