// torvane-levels: the level tool. Packs and unpacks level set files, solves,
// checks, draws and generates levels, all on the game's own rules.

#include "play/Board.h"
#include "tools/levels/Generator.h"
#include "play/Grade.h"
#include "play/LevelCheck.h"
#include "play/LevelCode.h"
#include "play/LevelFile.h"
#include "play/LevelText.h"
#include "tools/levels/Render.h"
#include "tools/levels/Replay.h"
#include "play/Search.h"
#include "play/Solver.h"
#include "platform/Version.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef TORVANE_LEVEL_SOURCES
// Without a build definition this is an empty string, which FindSource tests for with strlen, so
// the built-in folder then drops out of the search instead of becoming a path that starts at "/".
#define TORVANE_LEVEL_SOURCES ""
#endif

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitGaveUp = 3;
// What a command returns when its arguments do not fit its usage line: the
// dispatcher prints that line and ends with kExitBadInput.
constexpr int kUsageMistake = -1;

// One line on the standard error stream; the status of bad input.
int BadInput(const std::string& message)
{
    std::fprintf(stderr, "torvane-levels: %s\n", message.c_str());
    return kExitBadInput;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test has to come first: both sizes are unsigned, so the subtraction would wrap for
    // a text shorter than the tail. For "a.txt" and ".txt" the comparison starts at index 1.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string BaseName(const std::string& path)
{
    // The folder is cut off before the dot is looked for, so a dot in a folder name does no harm.
    // Only the last extension goes: "sets/a.b.niv" becomes "a.b.niv" and then "a.b".
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Folder(const std::string& path)
{
    // A bare file name gives ".", so FindSource can add "/" and a name to any result. A file
    // directly under the root gives "", which still joins correctly, as in "" + "/" + "a.txt".
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool ReadText(const std::string& path, std::string& text)
{
    // Binary mode hands the bytes over unchanged, so line endings are left for the parser to deal
    // with.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    // An empty file inserts nothing and marks `out` as failed, but str() still returns an empty
    // string. Such a file therefore counts as read, and it is up to the caller to notice that it
    // holds no level.
    out << in.rdbuf();
    text = out.str();
    return true;
}

// A set read from either form.
struct cLoadedSet {
    // Filled by LoadSet from the file name. LoadText leaves it alone, so it stays empty when
    // CommandPack calls LoadText directly.
    std::string name;
    std::vector<std::string> records;
    // Runs parallel to records: both have the same length, and CommandCheck indexes them with the
    // same number.
    std::vector<int> expected;  // -1 where the source gives no count
    bool requireCube = false;
    // True when the set itself came from text. CommandCheck then has the move counts and the cube
    // rule already and does not look for a source.
    bool hasSource = false;
    // Bytes left over after the last whole record of a level set file; stays 0 for a set read from
    // text.
    std::size_t trailing = 0;
};

// Fills records and expected in step from the parsed levels, and takes over the cube rule. The set
// is changed only after reading and parsing have both succeeded, so a failure leaves it as it was,
// with the path put in front of the message.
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
    // Starting from a fresh value keeps records, counts or flags of an earlier load from surviving
    // when the caller reuses the variable. The name is set before the reading, so it is there even
    // on failure.
    set = cLoadedSet();
    set.name = BaseName(path);
    // The ending alone decides the form, and the comparison is case-sensitive: anything that does
    // not end in ".txt" is read as binary records.
    if (EndsWith(path, ".txt"))
        return LoadText(path, set, error);
    if (!ReadLevelRecords(path, set.records, set.trailing)) {
        error = path + ": cannot be read";
        return false;
    }
    // A level set file carries no move counts, so every record gets -1. This keeps expected as
    // long as records and turns off the comparison in CommandCheck until a source supplies real
    // counts.
    set.expected.assign(set.records.size(), -1);
    return true;
}

// Finds the text source of a level set file: beside it, in the folder given, or
// in the source tree.
bool FindSource(const std::string& nivPath, const std::string& sourcesDir, std::string& sourcePath)
{
    // The order of this list is the order of preference. For "out/a.niv" with the folder "src"
    // given, src/a.txt is tried first, then out/a.txt, then a.txt in the built-in folder if there
    // is one.
    std::vector<std::string> folders{Folder(nivPath)};
    if (!sourcesDir.empty())
        folders.insert(folders.begin(), sourcesDir);
    if (std::strlen(TORVANE_LEVEL_SOURCES) > 0)
        folders.push_back(TORVANE_LEVEL_SOURCES);
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + BaseName(nivPath) + ".txt";
        std::ifstream in(candidate);
        // Opening the file is the whole test. The first candidate that opens wins, even if its
        // text later fails to parse; CommandCheck reports that and does not try the next folder.
        if (in) {
            sourcePath = candidate;
            return true;
        }
    }
    return false;
}

// The text source of a level set file (FindSource), loaded. False when there is
// none (error empty) or it cannot be read (error says why).
bool LoadSource(const std::string& nivPath, const std::string& sourcesDir, cLoadedSet& source, std::string& sourcePath,
                std::string& error)
{
    error.clear();
    return FindSource(nivPath, sourcesDir, sourcePath) && LoadText(sourcePath, source, error);
}

// Digits only (no sign, no blank, nothing after), at most `high`.
bool ParseWhole(const std::string& text, unsigned long long high, unsigned long long& value)
{
    // strtoull would accept leading blanks and a sign, and turn "-1" into the largest value, so
    // anything but digits is refused beforehand. Twenty digits is the length of the largest 64-bit
    // number, 18446744073709551615.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value must be
    // wiped first. Twenty nines pass the length test and come back as the maximum; with `high` at
    // UINT64_MAX, errno alone tells that this is an overflow.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= high;
}

bool ParseLevelNumber(const char* text, int& level)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An empty text needs its own test, because strtol then converts nothing and leaves `end` on
    // the terminator, which would look like a valid 0. The upper bound keeps the cast to int
    // exact; whether the set has such a level is left to the caller.
    if (*text == '\0' || *end != '\0' || value < 0 || value > 1000000)
        return false;
    level = static_cast<int>(value);
    return true;
}

// "MIN-MAX" with lowest <= MIN <= MAX <= highest.
bool ParseRange(const std::string& text, int lowest, int highest, int& low, int& high)
{
    int first = 0, last = 0;
    if (std::sscanf(text.c_str(), "%d-%d", &first, &last) != 2 || first < lowest || last < first || last > highest)
        return false;
    low = first;
    high = last;
    return true;
}

// The options of generate and search: flags, whole numbers, and a few of their
// own (a name, a range). Each option that takes a value takes the next argument.
struct cFlag {
    const char* name;
    bool* value;
    bool setTo;
};
struct cWholeOption {
    const char* name;
    unsigned long long high;
    std::function<void(unsigned long long)> set;
};
// Takes one option of the command's own, returning "" or what is wrong with it,
// or "?" when the name is none of its options.
using tOtherOption = std::function<std::string(const std::string& name, const std::string& value)>;

std::string ReadOptions(const std::vector<std::string>& args, const std::vector<cFlag>& flags,
                        const std::vector<cWholeOption>& wholes, const tOtherOption& other)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const cFlag& known) { return name == known.name; });
        if (flag != flags.end()) {
            *flag->value = flag->setTo;
            continue;
        }
        if (i + 1 >= args.size())
            return name + " needs a value";
        const std::string& value = args[++i];
        const auto whole =
            std::find_if(wholes.begin(), wholes.end(), [&](const cWholeOption& known) { return name == known.name; });
        if (whole != wholes.end()) {
            unsigned long long number = 0;
            if (!ParseWhole(value, whole->high, number))
                return name + " needs a whole number from 0 to " + std::to_string(whole->high) + ", not " + value;
            whole->set(number);
            continue;
        }
        const std::string problem = other(name, value);
        if (problem == "?")
            return "unknown option " + name;
        if (!problem.empty())
            return problem;
    }
    return "";
}

// A value that must be one of the names known: "" when it is (target takes it),
// else "unknown WHAT VALUE (the names)".
std::string OneOf(const std::vector<std::string>& known, const char* what, const std::string& value,
                  std::string& target)
{
    if (std::find(known.begin(), known.end(), value) != known.end()) {
        target = value;
        return "";
    }
    std::string names;
    for (const std::string& name : known)
        names += (names.empty() ? "" : ", ") + name;
    return std::string("unknown ") + what + " " + value + " (" + names + ")";
}

// A range option: "" when value is MIN-MAX within lowest..highest.
std::string RangeOption(const std::string& name, const std::string& value, int lowest, int highest, int& low, int& high)
{
    if (ParseRange(value, lowest, highest, low, high))
        return "";
    return name + " needs MIN-MAX, " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Sets an int option from a whole number its limit keeps in range.
std::function<void(unsigned long long)> Into(int& target)
{
    return [&target](unsigned long long value) { target = static_cast<int>(value); };
}

// Options shared by solve, check, grade and unpack, taken out of the argument list.
struct cCommonOptions {
    // The default for solve and check. CommandGrade overwrites it with the grader's own default
    // before it parses its arguments.
    std::uint64_t stateLimit = 4000000;
    std::string sources;
};

// Pulls the known options and their values out from any place in the list and leaves the rest in
// its old order. Options may thus stand before, between or after the file names. args is replaced
// only on success, and a repeated option keeps its last value.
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
                // The increment inside the call moves `i` on to the value, so the message below
                // quotes the value and not the option name. Zero is refused as well, although
                // ParseWhole accepts it.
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
    // The number of moves comes from the length of the list, so the count and the names that
    // follow it cannot disagree.
    std::string line = std::to_string(result.moves.size()) + " moves:";
    for (const cSolverMove& move : result.moves)
        line += " " + MoveName(move);
    return line;
}

// A level of the set by its number (from 0); false for any other text.
bool FindLevel(const cLoadedSet& set, const std::string& text, int& level)
{
    return ParseLevelNumber(text.c_str(), level) && level < static_cast<int>(set.records.size());
}

int CommandPack(std::vector<std::string> args)
{
    if (args.size() != 2)
        return kUsageMistake;
    cLoadedSet set;
    std::string error;
    if (!LoadText(args[0], set, error))
        return BadInput(error);
    if (set.records.empty())
        return BadInput(args[0] + ": no level in it");
    if (!IsPlayableSetName(BaseName(args[1])))
        return BadInput(args[1] + ": a set name has 1 to 28 characters");
    if (!WriteLevelRecords(args[1], set.records))
        return BadInput(args[1] + ": cannot be written");
    return 0;
}

// A set file's levels get the move counts of its text source, each where the
// source holds the same level, and the set's rule where the source is the set;
// so unpack, then pack, gives the same file back, and unpack the same text.
void TakeSourceNotes(const std::string& nivPath, const std::string& sourcesDir, cLoadedSet& set)
{
    cLoadedSet source;
    std::string sourcePath, error;
    if (!LoadSource(nivPath, sourcesDir, source, sourcePath, error))
        return;
    std::map<std::string, int> moves;
    for (std::size_t i = 0; i < source.records.size(); ++i)
        moves.emplace(source.records[i], source.expected[i]);
    for (std::size_t i = 0; i < set.records.size(); ++i) {
        const auto known = moves.find(set.records[i]);
        if (known != moves.end())
            set.expected[i] = known->second;
    }
    set.requireCube = source.records == set.records && source.requireCube;
}

int CommandUnpack(std::vector<std::string> args)
{
    cCommonOptions options;
    std::string error;
    if (!TakeOptions(args, options, error))
        return BadInput(error);
    if (args.size() != 1)
        return kUsageMistake;
    cLoadedSet set;
    if (!LoadSet(args[0], set, error))
        return BadInput(error);
    if (set.records.empty()) {
        return BadInput(args[0] + ": no level in it (" + std::to_string(set.trailing) + " bytes; a level takes " +
                        std::to_string(kBoardCells) + ")");
    }
    if (!set.hasSource)
        TakeSourceNotes(args[0], options.sources, set);
    std::printf("# %s: %zu levels\n", set.name.c_str(), set.records.size());
    if (set.requireCube)
        std::printf("# require: cube\n");
    for (std::size_t i = 0; i < set.records.size(); ++i) {
        int odd = 0;
        for (char code : set.records[i]) {
            odd += std::strchr("WFBCV", code) == nullptr || code == '\0';
        }
        if (odd > 0)
            std::fprintf(stderr, "torvane-levels: level %zu: %d cells of other codes written as V\n", i, odd);
        std::printf("\n# Level %zu\n", i);
        if (set.expected[i] >= 0)
            std::printf("# moves: %d\n", set.expected[i]);
        std::printf("%s", LevelRowsText(set.records[i]).c_str());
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
    if (!TakeOptions(args, options, error))
        return BadInput(error);
    if (args.size() != 2)
        return kUsageMistake;
    cLoadedSet set;
    if (!LoadSet(args[0], set, error))
        return BadInput(error);
    if (!FindLevel(set, args[1], level)) {
        return BadInput(args[0] + ": no level " + args[1] + " (the set has " + std::to_string(set.records.size()) +
                        ", numbered from 0)");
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
        return BadInput("the level has more than " + std::to_string(kMaxSolverFlames) + " flames");
    }
    return kExitBadInput;
}

// What is wrong with a level's cells, or "" when it is a proper level.
std::string LevelProblem(const std::string& cells)
{
    const cLevelCheck check = CheckLevel(cells);
    if (check.balls != 1)
        return "invalid: " + std::to_string(check.balls) + " ball cells instead of 1";
    if (check.cubes != 1)
        return "invalid: " + std::to_string(check.cubes) + " cube cells instead of 1";
    if (check.flames == 0)
        return "invalid: no flame";
    if (check.otherCodes > 0)
        return "invalid: " + std::to_string(check.otherCodes) + " cells with unknown codes";
    return "";
}

int CommandCheck(std::vector<std::string> args)
{
    cCommonOptions options;
    std::string error;
    if (!TakeOptions(args, options, error))
        return BadInput(error);
    if (args.empty())
        return kUsageMistake;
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
            if (LoadSource(path, options.sources, source, sourcePath, error)) {
                if (source.records != set.records) {
                    std::printf("%s: differs from its source %s\n", set.name.c_str(), sourcePath.c_str());
                    allGood = false;
                } else {
                    set.expected = source.expected;
                    set.requireCube = source.requireCube;
                }
            } else if (!error.empty()) {
                std::printf("%s\n", error.c_str());
                allGood = false;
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
    if (!TakeOptions(args, options, error))
        return BadInput(error);
    if (args.empty())
        return kUsageMistake;
    cGradeOptions grading;
    grading.stateLimit = options.stateLimit;
    std::vector<cGradedSet> sets;
    bool allRead = true;
    std::fputs(GradeTableHeading().c_str(), stdout);
    for (const std::string& path : args) {
        cLoadedSet set;
        if (!LoadSet(path, set, error)) {
            BadInput(error);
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

int CommandRender(std::vector<std::string> args)
{
    if (args.size() != 3)
        return kUsageMistake;
    cLoadedSet set;
    std::string error;
    if (!LoadSet(args[0], set, error))
        return BadInput(error);
    bool ok = false;
    if (args[1] == "all") {
        if (set.records.empty())
            return BadInput(args[0] + ": no level in it");
        ok = RenderSheet(set.records, 4, args[2]);
    } else {
        int level = 0;
        if (!FindLevel(set, args[1], level))
            return BadInput(args[0] + ": no level " + args[1]);
        ok = RenderLevel(set.records[level], args[2]);
    }
    if (!ok)
        return BadInput(args[2] + ": cannot be written");
    return 0;
}

int CommandCode(std::vector<std::string> args)
{
    if (args.size() != 2)
        return kUsageMistake;
    cLoadedSet set;
    std::string error;
    int level = 0;
    if (!LoadSet(args[0], set, error))
        return BadInput(error);
    if (!FindLevel(set, args[1], level)) {
        return BadInput(args[0] + ": no level " + args[1] + " (the set has " + std::to_string(set.records.size()) +
                        ", numbered from 0)");
    }
    std::printf("%s\n", LevelCode(set.records[level]).c_str());
    return 0;
}

// What generate and search print after their levels: the text form, so that it
// packs and checks as it stands. Each level is its comment lines, then its rows.
void PrintFoundLevels(const std::string& heading, bool requireCube,
                      const std::vector<std::pair<std::string, std::string>>& levels, int wanted)
{
    std::printf("%s\n", heading.c_str());
    if (requireCube)
        std::printf("# require: cube\n");
    for (const auto& [comments, cells] : levels)
        std::printf("\n%s%s", comments.c_str(), LevelRowsText(cells).c_str());
    if (static_cast<int>(levels.size()) < wanted)
        std::fprintf(stderr, "torvane-levels: found %zu of %d levels\n", levels.size(), wanted);
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* format, ...)
{
    char text[512];
    va_list list;
    va_start(list, format);
    std::vsnprintf(text, sizeof text, format, list);
    va_end(list);
    return text;
}

int CommandGenerate(std::vector<std::string> args)
{
    cGenerateOptions options;
    const std::string problem = ReadOptions(
        args, {{"--cube", &options.requireCube, true}},
        {{"--seed", UINT32_MAX, [&](unsigned long long v) { options.seed = static_cast<std::uint32_t>(v); }},
         {"--count", 1000000000ull, Into(options.count)},
         {"--min", 1000000000ull, Into(options.minMoves)},
         {"--max", 1000000000ull, Into(options.maxMoves)},
         {"--steps", 1000000000ull, Into(options.steps)},
         {"--walls", 1000000000ull, Into(options.wallChanges)},
         {"--attempts", 1000000000ull, Into(options.attempts)}},
        [&](const std::string& name, const std::string& value) -> std::string {
            if (name == "--theme")
                return OneOf(GeneratorThemes(), "theme", value, options.theme);
            if (name == "--flames")
                return RangeOption(name, value, 1, kMaxSolverFlames, options.minFlames, options.maxFlames);
            return "?";
        });
    if (!problem.empty())
        return BadInput(problem);
    const char* fault = nullptr;
    if (options.count < 1)
        fault = "--count needs at least 1";
    else if (options.minMoves < 1)
        fault = "--min needs at least 1";
    else if (options.maxMoves < options.minMoves)
        fault = "--max is below --min";
    else if (options.attempts < 1)
        fault = "--attempts needs at least 1";
    if (fault != nullptr)
        return BadInput(fault);
    std::vector<std::pair<std::string, std::string>> found;
    for (const cGeneratedLevel& level : GenerateLevels(options))
        found.emplace_back("# moves: " + std::to_string(level.moves) + "\n", level.cells);
    PrintFoundLevels(Printed("# generated: seed %u, theme %s, %d to %d moves, %d to %d flames%s", options.seed,
                             options.theme.c_str(), options.minMoves, options.maxMoves, options.minFlames,
                             options.maxFlames, options.requireCube ? ", the cube matters" : ""),
                     options.requireCube, found, options.count);
    return 0;
}

int CommandSearch(std::vector<std::string> args)
{
    cSearchOptions options;
    const std::string problem = ReadOptions(
        args, {{"--cube", &options.requireCube, true}, {"--no-traps", &options.requireTraps, false}},
        {{"--seed", 0xffffffffULL, [&](unsigned long long v) { options.seed = static_cast<std::uint32_t>(v); }},
         {"--max-states", 0xffffffffULL, [&](unsigned long long v) { options.stateLimit = v; }},
         {"--count", 1000000ULL, Into(options.count)},
         {"--min", 1000000ULL, Into(options.minPar)},
         {"--max", 1000000ULL, Into(options.maxPar)},
         {"--steps", 1000000ULL, Into(options.steps)},
         {"--attempts", 1000000ULL, Into(options.attempts)},
         {"--lesson", 1000000ULL, Into(options.lesson)}},
        [&](const std::string& name, const std::string& value) -> std::string {
            if (name == "--symmetry")
                return OneOf(SearchSymmetries(), "symmetry", value, options.symmetry);
            if (name == "--flames")
                return RangeOption(name, value, 1, kMaxSolverFlames, options.minFlames, options.maxFlames);
            if (name == "--walls")
                return RangeOption(name, value, 0, kBoardCells, options.minWalls, options.maxWalls);
            std::string fault;
            if (TakeSearchOption(name, value, options, fault))
                return fault;
            return "?";
        });
    if (!problem.empty())
        return BadInput(problem);
    if (options.count < 1 || options.minPar < 1 || options.maxPar < options.minPar || options.steps < 0 ||
        options.attempts < 0 || options.lesson < 0 || options.lesson > 4 || options.stateLimit < 1)
        return BadInput("the bounds are out of order");
    std::vector<std::pair<std::string, std::string>> found;
    for (const cFoundLevel& level : SearchLevels(options)) {
        const cGrade& g = level.grade;
        found.emplace_back(
            Printed("# par %d, %llu positions, traps %.1f%%, cube %s, difficulty %.2f, effort %.1f\n# moves: %d\n",
                    g.par, static_cast<unsigned long long>(g.positions), 100.0 * g.trapShare,
                    g.cubeNeeded ? "yes" : "no", g.difficulty, g.effort, g.par),
            level.cells);
    }
    PrintFoundLevels(Printed("# searched: seed %u, %s symmetry, par %d to %d, %d to %d flames%s%s", options.seed,
                             options.symmetry.c_str(), options.minPar, options.maxPar, options.minFlames,
                             options.maxFlames, options.requireCube ? ", both pieces needed" : "",
                             options.requireTraps ? ", with traps" : ""),
                     options.requireCube, found, options.count);
    return 0;
}

// Every command: its name, what runs it, and its line of the usage (the
// arguments, then what it does). --help, the dispatch and the word on a
// mistake all come from here.
struct cCommand {
    const char* name;
    int (*run)(std::vector<std::string> args);
    const char* usage;
};

const cCommand kCommands[] = {
    {"pack", CommandPack, "SRC.txt OUT.niv         compile the text form into a level set file"},
    {"unpack", CommandUnpack, "[--sources DIR] FILE.niv  print the text form of a level set file"},
    {"solve", CommandSolve, "FILE LEVEL             print the shortest solution of a level (0-based)"},
    {"check", CommandCheck, "[--sources DIR] FILE...  solve and validate every level"},
    {"code", CommandCode, "FILE LEVEL              print a level as one line to share (torvane1:...)"},
    {"render", CommandRender, "FILE LEVEL|all OUT.png  draw a level (or all of them) from above"},
    {"grade", CommandGrade, "[--rules] [--max-states N] FILE...  par, positions, traps, cube, difficulty, effort"},
    {"generate", CommandGenerate,
     "[--seed N] [--count N] [--min N] [--max N] [--theme NAME]\n"
     "           [--flames MIN-MAX] [--cube] [--steps N] [--attempts N] [--walls N]"},
    {"search", CommandSearch,
     "[--seed N] [--count N] [--min N] [--max N] [--flames MIN-MAX] [--walls MIN-MAX]\n"
     "         [--symmetry mirror|turn|both|none] [--cube] [--no-traps] [--lesson 1-4]\n"
     "         [--steps N] [--attempts N] [--max-states N]   open boards, hard to find\n"
     "         [--motif islands|sweep|rooms|corridors|maze|field] [--effort MIN-MAX]"},
};

void PrintCommand(const cCommand& command, std::FILE* out)
{
    std::fprintf(out, "  %s %s\n", command.name, command.usage);
}

void Usage(std::FILE* out = stderr)
{
    std::fputs("usage: torvane-levels COMMAND ...\n"
               "       torvane-levels --help | --version\n",
               out);
    for (const cCommand& command : kCommands)
        PrintCommand(command, out);
    std::fputs("FILE is a level set file (.niv) or its text form (.txt), where a level may\n"
               "also be the one line that code prints.\n"
               "solve and check accept --max-states N (default 4000000); grade walks at most\n"
               "200000 positions a level unless told; --rules checks the sets in the game's order.\n"
               "unpack gives each level the move count of the set's source (see check).\n"
               "Exit status: 0 done, 1 a level unsolvable or a check failed, 2 bad input or\n"
               "a usage mistake, 3 the solver gave up.\n",
               out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage();
        return kExitBadInput;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    if (name == "--version") {
        PrintVersion("torvane-levels");
        return 0;
    }
    for (const cCommand& command : kCommands) {
        if (name != command.name)
            continue;
        const int status = command.run(std::vector<std::string>(argv + 2, argv + argc));
        if (status != kUsageMistake)
            return status;
        std::fputs("usage: torvane-levels\n", stderr);
        PrintCommand(command, stderr);
        return kExitBadInput;
    }
    std::fprintf(stderr, "torvane-levels: unknown command %s\n", name.c_str());
    Usage();
    return kExitBadInput;
}
