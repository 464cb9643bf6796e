#pragma once
// Handing the process on to another program of the game.

#include <string>
#include <vector>

// Runs the program at path (resolved like every game path) in place of this
// one, with the arguments given after its own name, the same environment and
// the same standard streams: it is the same process, so the terminal, a script
// waiting for it, Ctrl+C and the exit status all follow the new program.
// Buffered output is flushed first. Returns only when the program could not be
// run, with the reason's error number (ENOENT for a missing program).
int ExecProgram(const std::string& path, const std::vector<std::string>& arguments = {});
