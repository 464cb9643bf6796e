#pragma once
// Plays a solution through the game's own frame-by-frame rules (cBoard::Slide),
// as the play screen would, to confirm what the solver found.

#include "play/Solver.h"

#include <string>
#include <vector>

// True when the moves, played with frames of frameMs milliseconds, leave no flame.
// `cells` receives the cells at the end.
bool ReplaySolution(const std::string& record, const std::vector<cSolverMove>& moves, int frameMs, std::string& cells);
