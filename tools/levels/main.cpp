// torvane-levels: the level tool. Packs and unpacks level set files, solves,
// checks, draws and generates levels, all on the game's own rules.

#include "play/Board.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Grade.h"
#include "play/LevelFile.h"
#include "tools/levels/LevelText.h"
#include "tools/levels/Render.h"
#include "tools/levels/Replay.h"
#include "tools/levels/Search.h"
#include "play/Solver.h"
#include "platform/Version.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef TORVANE_LEVEL_SOURCES
#define TORVANE_LEVEL_SOURCES ""
#endif

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitGaveUp = 3;

void Usage(std::FILE* out = stderr)
{
    std::fputs("usage: torvane-levels COMMAND ...\n"
               "       torvane-levels --help | --version\n"
               "  pack SRC.txt OUT.niv         compile the text form into a level set file\n"
               "  unpack FILE.niv              print the text form of a level set file\n"
               "  solve FILE LEVEL             print the shortest solution of a level (0-based)\n"
               "  check [--sources DIR] FILE...  solve and validate every level\n"
               "  render FILE LEVEL|all OUT.png  draw a level (or all of them) from above\n"
               "  grade [--rules] [--max-states N] FILE...  par, positions, traps, cube, difficulty, effort\n"
               "  generate [--seed N] [--count N] [--min N] [--max N] [--theme NAME]\n"
               "           [--flames MIN-MAX] [--cube] [--steps N] [--attempts N] [--walls N]\n"
               "  search [--seed N] [--count N] [--min N] [--max N] [--flames MIN-MAX] [--walls MIN-MAX]\n"
               "         [--symmetry mirror|turn|both|none] [--cube] [--no-traps] [--lesson 1-4]\n"
               "         [--steps N] [--attempts N] [--max-states N]   open boards, hard to find\n"
               "         [--motif islands|sweep|rooms|corridors|maze|field] [--effort MIN-MAX]\n"
               "FILE is a level set file (.niv) or its text form (.txt).\n"
               "solve and check accept --max-states N (default 4000000); grade walks at most\n"
               "200000 positions a level unless told; --rules checks the sets in the game's order.\n"
               "Exit status: 0 done, 1 a level unsolvable or a check failed, 2 bad input or\n"
               "a usage mistake, 3 the solver gave up.\n",
               out);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string BaseName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// A set read from either form.
struct cLoadedSet {
    std::string name;
    std::vector<std::string> records;
    std::vector<int> expected;  // -1 where the source gives no count
    bool requireCube = false;
    bool hasSource = false;
    std::size_t trailing = 0;
};

bool LoadText(const std::string& path, cLoadedSet& set, std::string& error)
{
    std::string text;
    if (!ReadText(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    cTextSet parsed;
    if (!ParseLevelText(text, parsed, error)) {
        error = path + ": " + error;
        return false;
    }
    set.records.clear();
    set.expected.clear();
    for (const cTextLevel& level : parsed.levels) {
        set.records.push_back(level.cells);
        set.expected.push_back(level.moves);
    }
    set.requireCube = parsed.requireCube;
    set.hasSource = true;
    return true;
}

bool LoadSet(const std::string& path, cLoadedSet& set, std::string& error)
{
    set = cLoadedSet();
    set.name = BaseName(path);
    if (EndsWith(path, ".txt"))
        return LoadText(path, set, error);
    if (!ReadLevelRecords(path, set.records, set.trailing)) {
        error = path + ": cannot be read";
        return false;
    }
    set.expected.assign(set.records.size(), -1);
    return true;
}

// Finds the text source of a level set file: beside it, in the folder given, or
// in the source tree.
bool FindSource(const std::string& nivPath, const std::string& sourcesDir, std::string& sourcePath)
{
    std::vector<std::string> folders{Folder(nivPath)};
    if (!sourcesDir.empty())
        folders.insert(folders.begin(), sourcesDir);
    if (std::strlen(TORVANE_LEVEL_SOURCES) > 0)
        folders.push_back(TORVANE_LEVEL_SOURCES);
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + BaseName(nivPath) + ".txt";
        std::ifstream in(candidate);
        if (in) {
            sourcePath = candidate;
            return true;
        }
    }
    return false;
}

// Digits only (no sign, no blank, nothing after), at most `high`.
bool ParseWhole(const std::string& text, unsigned long long high, unsigned long long& value)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= high;
}

bool ParseLevelNumber(const char* text, int& level)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 1000000)
        return false;
    level = static_cast<int>(value);
    return true;
}

// Options shared by solve and check, taken out of the argument list.
struct cCommonOptions {
    std::uint64_t stateLimit = 4000000;
    std::string sources;
};

bool TakeOptions(std::vector<std::string>& args, cCommonOptions& options, std::string& error)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--max-states" || args[i] == "--sources") {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return false;
            }
            if (args[i] == "--sources") {
                options.sources = args[++i];
            } else {
                unsigned long long value = 0;
                if (!ParseWhole(args[++i], UINT64_MAX, value) || value == 0) {
                    error = "--max-states needs a positive whole number, not " + args[i];
                    return false;
                }
                options.stateLimit = static_cast<std::uint64_t>(value);
            }
        } else {
            rest.push_back(args[i]);
        }
    }
    args = rest;
    return true;
}

std::string SolutionText(const cSolveResult& result)
{
    std::string line = std::to_string(result.moves.size()) + " moves:";
    for (const cSolverMove& move : result.moves)
        line += " " + MoveName(move);
    return line;
}

int CommandPack(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        Usage();
        return kExitBadInput;
    }
    cLoadedSet set;
    std::string error;
    if (!LoadText(args[0], set, error)) {
        std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (set.records.empty()) {
        std::fprintf(stderr, "torvane-levels: %s: no level in it\n", args[0].c_str());
        return kExitBadInput;
    }
    if (!IsPlayableSetName(BaseName(args[1]))) {
        std::fprintf(stderr, "torvane-levels: %s: a set name has 1 to 28 characters\n", args[1].c_str());
        return kExitBadInput;
    }
    if (!WriteLevelRecords(args[1], set.records)) {
        std::fprintf(stderr, "torvane-levels: %s: cannot be written\n", args[1].c_str());
        return kExitBadInput;
    }
    return 0;
}

int CommandUnpack(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        Usage();
        return kExitBadInput;
    }
    cLoadedSet set;
    std::string error;
    if (!LoadSet(args[0], set, error)) {
        std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (set.records.empty()) {
        std::fprintf(stderr, "torvane-levels: %s: no level in it (%zu bytes; a level takes %d)\n", args[0].c_str(),
                     set.trailing, kBoardCells);
        return kExitBadInput;
    }
    std::printf("# %s: %zu levels\n", set.name.c_str(), set.records.size());
    for (std::size_t i = 0; i < set.records.size(); ++i) {
        int odd = 0;
        for (char code : set.records[i]) {
            odd += std::strchr("WFBCV", code) == nullptr || code == '\0';
        }
        if (odd > 0)
            std::fprintf(stderr, "torvane-levels: level %zu: %d cells of other codes written as V\n", i, odd);
        std::printf("\n# Level %zu\n%s", i, LevelRowsText(set.records[i]).c_str());
    }
    if (set.trailing > 0) {
        std::fprintf(stderr, "torvane-levels: %zu bytes after the last whole level left out\n", set.trailing);
    }
    return 0;
}

int CommandSolve(std::vector<std::string> args)
{
    cCommonOptions options;
    std::string error;
    int level = 0;
    if (!TakeOptions(args, options, error) || args.size() != 2) {
        if (!error.empty())
            std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        Usage();
        return kExitBadInput;
    }
    cLoadedSet set;
    if (!LoadSet(args[0], set, error)) {
        std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (!ParseLevelNumber(args[1].c_str(), level) || level >= static_cast<int>(set.records.size())) {
        std::fprintf(stderr, "torvane-levels: %s: no level %s (the set has %zu, numbered from 0)\n", args[0].c_str(),
                     args[1].c_str(), set.records.size());
        return kExitBadInput;
    }
    cSolveOptions solve;
    solve.stateLimit = options.stateLimit;
    const cSolveResult result = SolveLevel(set.records[level], solve);
    switch (result.status) {
    case eSolveStatus::solved:
        std::printf("%s\n", SolutionText(result).c_str());
        return 0;
    case eSolveStatus::unsolvable:
        std::printf("unsolvable\n");
        return 1;
    case eSolveStatus::gaveUp:
        std::fprintf(stderr, "torvane-levels: gave up after %llu states (raise --max-states)\n",
                     static_cast<unsigned long long>(result.statesSeen));
        return kExitGaveUp;
    case eSolveStatus::tooManyFlames:
        std::fprintf(stderr, "torvane-levels: the level has more than %d flames\n", kMaxSolverFlames);
        return kExitBadInput;
    }
    return kExitBadInput;
}

// What is wrong with a level's cells, or "" when it is a proper level.
std::string LevelProblem(const std::string& cells)
{
    int balls = 0, cubes = 0, flames = 0, odd = 0;
    for (char code : cells) {
        balls += code == kCellBall;
        cubes += code == kCellCube;
        flames += code == kCellFlame;
        odd += code != kCellBall && code != kCellCube && code != kCellFlame && code != kCellWall && code != kCellEmpty;
    }
    if (balls != 1)
        return "invalid: " + std::to_string(balls) + " ball cells instead of 1";
    if (cubes != 1)
        return "invalid: " + std::to_string(cubes) + " cube cells instead of 1";
    if (flames == 0)
        return "invalid: no flame";
    if (odd > 0)
        return "invalid: " + std::to_string(odd) + " cells with unknown codes";
    return "";
}

int CommandCheck(std::vector<std::string> args)
{
    cCommonOptions options;
    std::string error;
    if (!TakeOptions(args, options, error) || args.empty()) {
        if (!error.empty())
            std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        Usage();
        return kExitBadInput;
    }
    bool allGood = true;
    std::map<std::string, std::string> seenLevels;  // cells -> "SET LEVEL"
    for (const std::string& path : args) {
        cLoadedSet set;
        if (!LoadSet(path, set, error)) {
            std::printf("%s\n", error.c_str());
            allGood = false;
            continue;
        }
        if (!set.hasSource) {
            std::string sourcePath;
            cLoadedSet source;
            if (FindSource(path, options.sources, sourcePath)) {
                if (!LoadText(sourcePath, source, error)) {
                    std::printf("%s\n", error.c_str());
                    allGood = false;
                } else if (source.records != set.records) {
                    std::printf("%s: differs from its source %s\n", set.name.c_str(), sourcePath.c_str());
                    allGood = false;
                } else {
                    set.expected = source.expected;
                    set.requireCube = source.requireCube;
                }
            } else {
                std::printf("%s: no source found, move counts not compared\n", set.name.c_str());
            }
        }
        if (!IsPlayableSetName(set.name)) {
            std::printf("%s: a set name has 1 to 28 characters\n", set.name.c_str());
            allGood = false;
        }
        if (set.records.empty()) {
            std::printf("%s: no level in it\n", set.name.c_str());
            allGood = false;
        }
        if (set.trailing > 0) {
            std::printf("%s: %zu stray bytes after the last level\n", set.name.c_str(), set.trailing);
            allGood = false;
        }
        // The order within a set is the grade's business (grade --rules): a
        // short level that is hard to find may follow a long easy one.
        for (std::size_t i = 0; i < set.records.size(); ++i) {
            const std::string& cells = set.records[i];
            const std::string where = set.name + " " + std::to_string(i);
            std::string problem = LevelProblem(cells);
            cSolveResult result;
            if (problem.empty()) {
                cSolveOptions solve;
                solve.stateLimit = options.stateLimit;
                result = SolveLevel(cells, solve);
                if (result.status == eSolveStatus::unsolvable)
                    problem = "unsolvable";
                if (result.status == eSolveStatus::gaveUp)
                    problem = "gave up past the state limit";
                if (result.status == eSolveStatus::tooManyFlames)
                    problem = "too many flames for the solver";
            }
            if (!problem.empty()) {
                std::printf("%s: %s\n", where.c_str(), problem.c_str());
                allGood = false;
                continue;
            }
            const int moves = static_cast<int>(result.moves.size());
            std::string notes;
            std::string replayed;
            if (!ReplaySolution(cells, result.moves, 16, replayed)) {
                notes += "; the solution fails when played frame by frame";
            }
            if (set.expected[i] >= 0 && set.expected[i] != moves) {
                notes += "; the source says " + std::to_string(set.expected[i]) + " moves";
            }
            if (set.requireCube) {
                cSolveOptions still;
                still.stateLimit = options.stateLimit;
                still.cubeMayMove = false;
                if (SolveLevel(cells, still).status != eSolveStatus::unsolvable) {
                    notes += "; solvable without moving the cube";
                }
            }
            const auto known = seenLevels.emplace(cells, where);
            if (!known.second)
                notes += "; the same level as " + known.first->second;
            std::printf("%s: %d moves%s\n", where.c_str(), moves, notes.c_str());
            if (!notes.empty())
                allGood = false;
        }
    }
    return allGood ? 0 : 1;
}

int CommandGrade(std::vector<std::string> args)
{
    cCommonOptions options;
    options.stateLimit = cGradeOptions().stateLimit;
    std::string error;
    bool rules = false;
    args.erase(std::remove_if(args.begin(), args.end(),
                              [&](const std::string& a) { return a == "--rules" ? (rules = true) : false; }),
               args.end());
    if (!TakeOptions(args, options, error) || args.empty()) {
        if (!error.empty())
            std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        Usage();
        return kExitBadInput;
    }
    cGradeOptions grading;
    grading.stateLimit = options.stateLimit;
    std::vector<cGradedSet> sets;
    bool allRead = true;
    std::fputs(GradeTableHeading().c_str(), stdout);
    for (const std::string& path : args) {
        cLoadedSet set;
        if (!LoadSet(path, set, error)) {
            std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
            allRead = false;
            continue;
        }
        cGradedSet graded;
        graded.name = set.name;
        graded.records = set.records;
        for (std::size_t i = 0; i < set.records.size(); ++i) {
            const cGrade g = GradeLevel(set.records[i], grading);
            graded.grades.push_back(g);
            std::fputs(GradeTableLine(set.name + " " + std::to_string(i), g).c_str(), stdout);
        }
        sets.push_back(graded);
    }
    if (!allRead)
        return kExitBadInput;
    for (const std::string& line : SetSummaries(sets))
        std::printf("# %s\n", line.c_str());
    if (!rules)
        return 0;
    const std::vector<std::string> problems = CheckSetRules(sets);
    for (const std::string& problem : problems)
        std::printf("rule broken: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

int CommandRender(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        Usage();
        return kExitBadInput;
    }
    cLoadedSet set;
    std::string error;
    if (!LoadSet(args[0], set, error)) {
        std::fprintf(stderr, "torvane-levels: %s\n", error.c_str());
        return kExitBadInput;
    }
    bool ok = false;
    if (args[1] == "all") {
        if (set.records.empty()) {
            std::fprintf(stderr, "torvane-levels: %s: no level in it\n", args[0].c_str());
            return kExitBadInput;
        }
        ok = RenderSheet(set.records, 4, args[2]);
    } else {
        int level = 0;
        if (!ParseLevelNumber(args[1].c_str(), level) || level >= static_cast<int>(set.records.size())) {
            std::fprintf(stderr, "torvane-levels: %s: no level %s\n", args[0].c_str(), args[1].c_str());
            return kExitBadInput;
        }
        ok = RenderLevel(set.records[level], args[2]);
    }
    if (!ok) {
        std::fprintf(stderr, "torvane-levels: %s: cannot be written\n", args[2].c_str());
        return kExitBadInput;
    }
    return 0;
}

int CommandGenerate(const std::vector<std::string>& args)
{
    cGenerateOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--cube") {
            options.requireCube = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "torvane-levels: %s needs a value\n", name.c_str());
            return kExitBadInput;
        }
        const std::string value = args[++i];
        unsigned long long whole = 0;
        const bool numeric = name != "--theme" && name != "--flames";
        if (numeric && !ParseWhole(value, name == "--seed" ? UINT32_MAX : 1000000000ull, whole)) {
            std::fprintf(stderr, "torvane-levels: %s needs a whole number%s, not %s\n", name.c_str(),
                         name == "--seed" ? " from 0 to 4294967295" : "", value.c_str());
            return kExitBadInput;
        }
        const int number = static_cast<int>(whole);
        if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(whole);
        } else if (name == "--count") {
            options.count = number;
        } else if (name == "--min") {
            options.minMoves = number;
        } else if (name == "--max") {
            options.maxMoves = number;
        } else if (name == "--steps") {
            options.steps = number;
        } else if (name == "--walls") {
            options.wallChanges = number;
        } else if (name == "--attempts") {
            options.attempts = number;
        } else if (name == "--theme") {
            options.theme = value;
            bool known = false;
            for (const std::string& theme : GeneratorThemes())
                known = known || theme == value;
            if (!known) {
                std::fprintf(stderr, "torvane-levels: unknown theme %s (hall, rooms, maze, fortress)\n", value.c_str());
                return kExitBadInput;
            }
        } else if (name == "--flames") {
            if (std::sscanf(value.c_str(), "%d-%d", &options.minFlames, &options.maxFlames) != 2 ||
                options.minFlames < 1 || options.maxFlames < options.minFlames ||
                options.maxFlames > kMaxSolverFlames) {
                std::fprintf(stderr, "torvane-levels: --flames needs MIN-MAX, 1 to %d\n", kMaxSolverFlames);
                return kExitBadInput;
            }
        } else {
            std::fprintf(stderr, "torvane-levels: unknown option %s\n", name.c_str());
            return kExitBadInput;
        }
    }
    const char* fault = nullptr;
    if (options.count < 1)
        fault = "--count needs at least 1";
    else if (options.minMoves < 1)
        fault = "--min needs at least 1";
    else if (options.maxMoves < options.minMoves)
        fault = "--max is below --min";
    else if (options.attempts < 1)
        fault = "--attempts needs at least 1";
    if (fault != nullptr) {
        std::fprintf(stderr, "torvane-levels: %s\n", fault);
        return kExitBadInput;
    }
    const std::vector<cGeneratedLevel> levels = GenerateLevels(options);
    std::printf("# generated: seed %u, theme %s, %d to %d moves, %d to %d flames%s\n", options.seed,
                options.theme.c_str(), options.minMoves, options.maxMoves, options.minFlames, options.maxFlames,
                options.requireCube ? ", the cube matters" : "");
    if (options.requireCube)
        std::printf("# require: cube\n");
    for (const cGeneratedLevel& level : levels) {
        std::printf("\n# moves: %d\n%s", level.moves, LevelRowsText(level.cells).c_str());
    }
    if (static_cast<int>(levels.size()) < options.count) {
        std::fprintf(stderr, "torvane-levels: found %zu of %d levels\n", levels.size(), options.count);
    }
    return 0;
}

int CommandSearch(const std::vector<std::string>& args)
{
    cSearchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--cube") {
            options.requireCube = true;
            continue;
        }
        if (name == "--no-traps") {
            options.requireTraps = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "torvane-levels: %s needs a value\n", name.c_str());
            return kExitBadInput;
        }
        const std::string value = args[++i];
        std::string fault;
        if (TakeSearchOption(name, value, options, fault)) {
            if (fault.empty())
                continue;
            std::fprintf(stderr, "torvane-levels: %s\n", fault.c_str());
            return kExitBadInput;
        }
        // Every option but these three takes a whole number, digits only.
        unsigned long long whole = 0;
        const bool numeric = name != "--symmetry" && name != "--flames" && name != "--walls";
        if (numeric &&
            !ParseWhole(value, name == "--seed" || name == "--max-states" ? 0xffffffffULL : 1000000ULL, whole)) {
            std::fprintf(stderr, "torvane-levels: %s needs a whole number, not %s\n", name.c_str(), value.c_str());
            return kExitBadInput;
        }
        const int number = static_cast<int>(whole);
        if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(whole);
        } else if (name == "--count") {
            options.count = number;
        } else if (name == "--min") {
            options.minPar = number;
        } else if (name == "--max") {
            options.maxPar = number;
        } else if (name == "--steps") {
            options.steps = number;
        } else if (name == "--attempts") {
            options.attempts = number;
        } else if (name == "--lesson") {
            options.lesson = number;
        } else if (name == "--max-states") {
            options.stateLimit = whole;
        } else if (name == "--symmetry") {
            const std::vector<std::string> known = SearchSymmetries();
            if (std::find(known.begin(), known.end(), value) == known.end()) {
                std::fprintf(stderr, "torvane-levels: unknown symmetry %s (mirror, turn, both, none)\n", value.c_str());
                return kExitBadInput;
            }
            options.symmetry = value;
        } else if (name == "--flames" || name == "--walls") {
            int low = 0, high = 0;
            if (std::sscanf(value.c_str(), "%d-%d", &low, &high) != 2 || low < (name == "--flames" ? 1 : 0) ||
                high < low || (name == "--flames" && high > kMaxSolverFlames) || high > kBoardCells) {
                std::fprintf(stderr, "torvane-levels: %s needs MIN-MAX\n", name.c_str());
                return kExitBadInput;
            }
            (name == "--flames" ? options.minFlames : options.minWalls) = low;
            (name == "--flames" ? options.maxFlames : options.maxWalls) = high;
        } else {
            std::fprintf(stderr, "torvane-levels: unknown option %s\n", name.c_str());
            return kExitBadInput;
        }
    }
    if (options.count < 1 || options.minPar < 1 || options.maxPar < options.minPar || options.steps < 0 ||
        options.attempts < 0 || options.lesson < 0 || options.lesson > 4 || options.stateLimit < 1) {
        std::fprintf(stderr, "torvane-levels: the bounds are out of order\n");
        return kExitBadInput;
    }
    const std::vector<cFoundLevel> levels = SearchLevels(options);
    std::printf("# searched: seed %u, %s symmetry, par %d to %d, %d to %d flames%s%s\n", options.seed,
                options.symmetry.c_str(), options.minPar, options.maxPar, options.minFlames, options.maxFlames,
                options.requireCube ? ", both pieces needed" : "", options.requireTraps ? ", with traps" : "");
    if (options.requireCube)
        std::printf("# require: cube\n");
    for (const cFoundLevel& level : levels) {
        const cGrade& g = level.grade;
        std::printf("\n# par %d, %llu positions, traps %.1f%%, cube %s, difficulty %.2f, effort %.1f\n# moves: %d\n%s",
                    g.par, static_cast<unsigned long long>(g.positions), 100.0 * g.trapShare,
                    g.cubeNeeded ? "yes" : "no", g.difficulty, g.effort, g.par, LevelRowsText(level.cells).c_str());
    }
    if (static_cast<int>(levels.size()) < options.count) {
        std::fprintf(stderr, "torvane-levels: found %zu of %d levels\n", levels.size(), options.count);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage();
        return kExitBadInput;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        Usage(stdout);
        return 0;
    }
    if (command == "--version") {
        PrintVersion("torvane-levels");
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "pack")
        return CommandPack(args);
    if (command == "unpack")
        return CommandUnpack(args);
    if (command == "solve")
        return CommandSolve(args);
    if (command == "check")
        return CommandCheck(args);
    if (command == "render")
        return CommandRender(args);
    if (command == "grade")
        return CommandGrade(args);
    if (command == "search")
        return CommandSearch(args);
    if (command == "generate")
        return CommandGenerate(args);
    std::fprintf(stderr, "torvane-levels: unknown command %s\n", command.c_str());
    Usage();
    return kExitBadInput;
}
