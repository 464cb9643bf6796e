#pragma once
// What the level stage of the choice says about the chosen level: the fewest
// moves it was solved in (its record, from the progress file) and its par (the
// shortest solution, found by the solver on a worker thread; the drawing never
// waits for it). A record equal to the par is marked.

#include "play/SolverWorker.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class cLevelRecord {
public:
    // The level stage now shows `level` of the set file "<setName>.niv".
    void Show(const std::string& setName, int level);
    // Once a frame: takes the worker's answers.
    void Poll();

    // "Record 5  Par 3", "Record 3 = Par 3", "Par 3", "Record 5", or "" while
    // neither is known.
    const std::string& Text() const { return text; }
    bool RecordIsPar() const { return best >= 0 && best == par; }
    // Whether the solver's answer for the level shown is still awaited.
    bool Waiting() const { return question != 0; }

    int best = -1;
    int par = -1;

private:
    void MakeText();

    std::string setName;
    int level = -1;
    std::unique_ptr<cSolverWorker> solver;
    std::uint32_t question = 0;
    std::map<int, int> pars;  // levels of this set answered so far; -1: no par
    std::vector<cSolverAnswer> taken;
    std::string text;
};
