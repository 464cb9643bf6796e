// torvane-levels from the command line: pack and unpack, solve, check, render,
// generate, and their exit statuses.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// A status of -1 means that the pipe did not open or that the program did not exit by itself; it
// equals none of the statuses the tests expect, so either case fails the test.
struct cRun {
    int status = -1;
    std::string out;  // standard output and error together
};

// The arguments go to the shell as they stand, which splits them at spaces, so a path that
// contains a space would arrive as two arguments.
cRun Tool(const std::string& arguments)
{
    cRun run;
    // popen passes on standard output alone. Sending standard error into it lets a test look for
    // messages in run.out, and a test that compares the whole output also shows that no message
    // was added to it.
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-levels " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    // The output is read to its end before pclose, as a program that writes more than the pipe
    // holds would otherwise be stuck or cut off. Appending by length keeps bytes of zero and needs
    // no terminator.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit status itself; the macros take the exit status
    // out of it, and a program ended by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Rows(const std::string& firstRows)
{
    // firstRows: whole rows of 16 joined with '\n'; the rest of the 12 rows are empty floor.
    std::string text = firstRows;
    // Counting starts at 1 because the first row has no newline before it. For one given row the
    // loop below adds eleven, which makes 12 rows of 16 cells with a newline after each, 204
    // characters. A newline at the end of firstRows would be counted as one more row.
    int rows = 1;
    for (char c : firstRows)
        rows += c == '\n';
    for (; rows < 12; ++rows)
        text += "\nVVVVVVVVVVVVVVVV";
    return text + "\n";
}

// Each test starts with a fresh fixture, and so with its own Set.txt and the Set.niv packed from
// it. The tests rely on the order of the three levels: number 0 takes one move, number 1 takes
// three and number 2 cannot be solved.
class LevelTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In level 0 the ball runs right over the F at column 2 and stops at the cube in column 4.
        // In level 1 the cube drops down column 9 to row 2, the ball runs right against it and
        // stops in column 8, then goes down through the F. In level 2 the F has walls on its four
        // sides.
        dir.Write("Set.txt", "# moves: 1\n" + Rows("BVFVCVVVVVVVVVVV") + "\n# moves: 3\n" +
                                 Rows("WWWWWWWWWCWWWWWW\nWWWWWWWWWVWWWWWW\nWWBVVVVVVVVVVVWW\nWWWWWWWWVWWWWWWW\n"
                                      "WWWWWWWWFWWWWWWW") +
                                 "\n# moves: 0\n" +
                                 Rows("BVVVVVVVVVVVVVVV\nWWWVVVVVVVVVVVVV\nWFWVVVVVVVVVVVVV\nWWWVVVVVVVVVVVVC"));
        // The / binds tighter than the +, so each path is complete before it is joined to the
        // command.
        const cRun pack = Tool("pack " + dir / "Set.txt" + " " + dir / "Set.niv");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its set file.
        ASSERT_EQ(pack.status, 0) << pack.out;
    }
    cTempDir dir;
};

TEST_F(LevelTool, PackWritesWholeRecordsAndUnpackGivesThemBack)
{
    // A record is 12 rows of 16 cells at one byte each, 192 bytes, with nothing before, between or
    // after the three records.
    EXPECT_EQ(dir.Read("Set.niv").size(), 3u * 192u);
    const cRun unpacked = Tool("unpack " + dir / "Set.niv");
    ASSERT_EQ(unpacked.status, 0) << unpacked.out;
    dir.Write("Again.txt", unpacked.out);
    ASSERT_EQ(Tool("pack " + dir / "Again.txt" + " " + dir / "Again.niv").status, 0);
    // The set files are compared, not the texts: unpack writes level headings that Set.txt does
    // not have, so the texts differ even when the levels are the same.
    EXPECT_EQ(dir.Read("Again.niv"), dir.Read("Set.niv"));
}

// The move counts and the set's rule of the source (found beside the set file,
// or in the folder --sources names) come back with unpack: unpack, then pack,
// then unpack gives the same set file and the same text. Without a source the
// levels come back without counts.
TEST_F(LevelTool, UnpackKeepsTheNotesOfTheSource)
{
    // The rule stands above the first level and holds for the whole set. The text and the set file
    // share the name Rule, which is how unpack finds the source.
    dir.Write("Rule.txt", "# require: cube\n" + dir.Read("Set.txt"));
    ASSERT_EQ(Tool("pack " + dir / "Rule.txt" + " " + dir / "Rule.niv").status, 0);
    const cRun first = Tool("unpack " + dir / "Rule.niv");
    ASSERT_EQ(first.status, 0) << first.out;
    // Apart from the rule, each note sought is a heading and the count directly under it, so a
    // count that lands at the wrong level fails.
    for (const char* note :
         {"# require: cube\n", "# Level 0\n# moves: 1\n", "# Level 1\n# moves: 3\n", "# Level 2\n# moves: 0\n"})
        EXPECT_NE(first.out.find(note), std::string::npos) << note << first.out;
    EXPECT_EQ(Tool("unpack " + dir / "Rule.txt").out, first.out) << "the text form unpacks the same";

    // The unpacked text as the source of a set of the same name elsewhere.
    dir.Write("again/Rule.txt", first.out);
    ASSERT_EQ(Tool("pack " + dir / "again/Rule.txt" + " " + dir / "again/Rule.niv").status, 0);
    EXPECT_EQ(dir.Read("again/Rule.niv"), dir.Read("Rule.niv"));
    EXPECT_EQ(Tool("unpack " + dir / "again/Rule.niv").out, first.out);

    // Alone in its folder, the set has no counts, unless --sources finds them.
    dir.Write("alone/.keep", "");
    // The empty file written above makes sure that the folder is there, since rename creates none.
    // The source stays behind in the other folder, which --sources names further down.
    std::rename((dir / "again/Rule.niv").c_str(), (dir / "alone/Rule.niv").c_str());
    const cRun alone = Tool("unpack " + dir / "alone/Rule.niv");
    ASSERT_EQ(alone.status, 0) << alone.out;
    EXPECT_EQ(alone.out.find("# moves:"), std::string::npos) << alone.out;
    EXPECT_EQ(alone.out.find("# require:"), std::string::npos) << alone.out;
    EXPECT_EQ(Tool("unpack --sources " + dir / "again" + " " + dir / "alone/Rule.niv").out, first.out);

    // A level changed in the set file loses its count; the rule goes with it,
    // as the source no longer is the set.
    std::string changed = dir.Read("Rule.niv");
    // The index skips level 0 (192 bytes), two rows of level 1 (32) and three cells, which is byte
    // 227: the floor cell just right of that level's ball becomes a wall.
    changed[192 + 2 * 16 + 3] = 'W';
    dir.Write("Rule.niv", changed);
    const cRun edited = Tool("unpack " + dir / "Rule.niv");
    // Level 0 still matches its source, so its count must survive the change in level 1.
    EXPECT_NE(edited.out.find("# Level 0\n# moves: 1\n"), std::string::npos) << edited.out;
    // With the count gone, the first row of the level follows its heading directly; a count
    // between the two would break this match.
    EXPECT_NE(edited.out.find("# Level 1\nWWWW"), std::string::npos) << edited.out;
    EXPECT_EQ(edited.out.find("# require:"), std::string::npos) << edited.out;
}

// The exit status tells the two answers apart: 0 for a solution, 1 for a level proved unsolvable.
// Bad input and giving up have their own statuses, tested further down.
TEST_F(LevelTool, SolvePrintsTheMovesOrUnsolvable)
{
    const cRun one = Tool("solve " + dir / "Set.niv" + " 0");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "1 moves: BR\n");
    const cRun stopper = Tool("solve " + dir / "Set.niv" + " 1");
    EXPECT_EQ(stopper.status, 0);
    EXPECT_EQ(stopper.out, "3 moves: CD BR BD\n");
    const cRun walled = Tool("solve " + dir / "Set.niv" + " 2");
    EXPECT_EQ(walled.status, 1);
    EXPECT_EQ(walled.out, "unsolvable\n");
}

// A level's code, written into a text of its own, is that level again for
// every command: solve, and pack into the same record.
TEST_F(LevelTool, CodePrintsALineThatTheOtherCommandsRead)
{
    const cRun code = Tool("code " + dir / "Set.niv" + " 1");
    ASSERT_EQ(code.status, 0) << code.out;
    EXPECT_EQ(code.out.compare(0, 9, "torvane1:"), 0) << code.out;
    // 9 characters of prefix, 100 of code and the newline make 110.
    EXPECT_EQ(code.out.size(), 110u) << code.out;
    dir.Write("Shared.txt", "# from a friend\n" + code.out);
    // The level was number 1 in the set but is the first in this text, so it is asked for as
    // number 0; the comment line above it does not count as a level.
    EXPECT_EQ(Tool("solve " + dir / "Shared.txt" + " 0").out, "3 moves: CD BR BD\n");
    ASSERT_EQ(Tool("pack " + dir / "Shared.txt" + " " + dir / "Shared.niv").status, 0);
    // The second record of the set starts at byte 192 and is 192 bytes long.
    EXPECT_EQ(dir.Read("Shared.niv"), dir.Read("Set.niv").substr(192, 192));

    // The first 60 characters hold the prefix and 51 of the 100 characters of the code, so the
    // line is still recognised as a code but is too short.
    dir.Write("Junk.txt", code.out.substr(0, 60) + "\n");
    const cRun junk = Tool("pack " + dir / "Junk.txt" + " " + dir / "Junk.niv");
    EXPECT_EQ(junk.status, 2);
    EXPECT_NE(junk.out.find("line 1: a level code has 100 characters"), std::string::npos) << junk.out;
    EXPECT_EQ(Tool("code " + dir / "Set.niv" + " 3").status, 2);
}

// Status 2 covers both a wrong command line and input that cannot be used; the message is what
// tells them apart. The set holds levels 0 to 2, so 3 is the first number past its end.
TEST_F(LevelTool, BadInputExitsWithTwoAndSaysWhy)
{
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"solve " + dir / "Set.niv" + " 3", "no level 3"},
        {"solve " + dir / "Set.niv" + " -1", "no level -1"},
        {"solve " + dir / "Missing.niv" + " 0", "cannot be read"},
        {"solve", "usage"},
        {"frobnicate", "usage"},
        {"pack " + dir / "Missing.txt" + " " + dir / "X.niv", "cannot be read"},
        {"generate --theme swamp", "unknown theme"},
    };
    for (const auto& c : cases) {
        const cRun run = Tool(c.arguments);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports each case that fails,
        // with its arguments.
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << ": " << run.out;
    }
}

TEST_F(LevelTool, SolveGivesUpPastTheStateLimitWithAMessage)
{
    // The shortest solution of level 1 passes through four positions, the start included, so two
    // states cannot reach it. Status 3 keeps giving up apart from the 1 of an unsolvable level.
    const cRun run = Tool("solve --max-states 2 " + dir / "Set.niv" + " 1");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("gave up"), std::string::npos) << run.out;
}

TEST_F(LevelTool, CheckReportsEveryLevelAndFailsOnAnyFault)
{
    const cRun run = Tool("check " + dir / "Set.txt");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("Set 0: 1 moves\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Set 1: 3 moves\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Set 2: unsolvable\n"), std::string::npos) << run.out;

    // A count that differs from the source fails; a .niv is compared with the
    // source found beside it.
    dir.Write("Good.txt", "# moves: 2\n" + Rows("BVFVCVVVVVVVVVVV"));
    // Pack takes the wrong count without complaint, since the level can be solved in one move and
    // not two; comparing the count with the solution is left to check.
    ASSERT_EQ(Tool("pack " + dir / "Good.txt" + " " + dir / "Good.niv").status, 0);
    const cRun wrong = Tool("check " + dir / "Good.niv");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("Good 0: 1 moves; the source says 2 moves"), std::string::npos) << wrong.out;

    dir.Write("Good.txt", "# moves: 1\n" + Rows("BVFVCVVVVVVVVVVV"));
    // Good.niv was not packed again, so the better result can only come from the corrected count
    // in the text beside it.
    const cRun right = Tool("check " + dir / "Good.niv");
    EXPECT_EQ(right.status, 0) << right.out;

    // The same level twice, a level with two balls, and the cube rule.
    dir.Write("Twice.txt", "# require: cube\n" + Rows("BVFVCVVVVVVVVVVV") + "\n" + Rows("BVFVCVVVVVVVVVVB"));
    // The last row given to Twice differs in its final cell, which adds a second ball. Good 0 is
    // compared across the files of one command and reported against the level read first.
    const cRun twice = Tool("check " + dir / "Twice.txt" + " " + dir / "Good.niv");
    EXPECT_NE(twice.out.find("Twice 0: 1 moves; solvable without moving the cube"), std::string::npos) << twice.out;
    EXPECT_NE(twice.out.find("Twice 1: invalid: 2 ball cells instead of 1"), std::string::npos) << twice.out;
    EXPECT_NE(twice.out.find("Good 0: 1 moves; the same level as Twice 0"), std::string::npos) << twice.out;
}

TEST_F(LevelTool, RenderWritesAPicture)
{
    ASSERT_EQ(Tool("render " + dir / "Set.niv" + " 1 " + dir / "one.png").status, 0);
    ASSERT_EQ(Tool("render " + dir / "Set.niv" + " all " + dir / "all.png").status, 0);
    // A PNG file starts with one byte that is not a letter, followed by the letters PNG, hence the
    // offset of 1.
    EXPECT_EQ(dir.Read("one.png").substr(1, 3), "PNG");
    EXPECT_EQ(dir.Read("all.png").substr(1, 3), "PNG");
}

TEST_F(LevelTool, GeneratedLevelsPassCheckAndRepeatForTheSameSeed)
{
    const std::string options = "generate --seed 5 --count 3 --min 4 --max 7 --theme rooms --flames 3-6 --steps 150";
    const cRun first = Tool(options);
    ASSERT_EQ(first.status, 0) << first.out;
    // The seed is part of the options, so a second run must print the same text, byte for byte.
    EXPECT_EQ(Tool(options).out, first.out);
    dir.Write("Gen.txt", first.out);
    const cRun check = Tool("check " + dir / "Gen.txt");
    EXPECT_EQ(check.status, 0) << first.out << check.out;
    EXPECT_NE(check.out.find("Gen 0: "), std::string::npos) << check.out;

    const cRun cube = Tool("generate --seed 9 --count 2 --min 6 --max 10 --theme maze --flames 4-8 --cube --steps 150");
    ASSERT_EQ(cube.status, 0) << cube.out;
    dir.Write("Cube.txt", cube.out);
    const cRun cubeCheck = Tool("check " + dir / "Cube.txt");
    EXPECT_EQ(cubeCheck.status, 0) << cube.out << cubeCheck.out;
}

}  // namespace

namespace {

TEST_F(LevelTool, GradePrintsATableAndRulesFailOnTheirBreaks)
{
    const cRun table = Tool("grade " + dir / "Set.niv");
    EXPECT_EQ(table.status, 0) << table.out;
    // rfind with position 0 can match at the start alone, so this asks whether the output begins
    // with the heading.
    EXPECT_EQ(table.out.rfind("level ", 0), 0u) << table.out;
    EXPECT_NE(table.out.find("difficulty    effort\n"), std::string::npos) << table.out;
    // The name fills 24 columns, then come a space and the moves set right in four columns; the
    // spaces in this string are part of what is tested.
    EXPECT_NE(table.out.find("Set 1                       3 "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Set 2                    unsolvable"), std::string::npos) << table.out;

    // The same set gives status 0 without --rules. With it, the unsolvable level and the single
    // set, where seven are wanted, each break a rule and the status is 1.
    const cRun rules = Tool("grade --rules " + dir / "Set.niv");
    EXPECT_EQ(rules.status, 1);
    EXPECT_NE(rules.out.find("rule broken: Set 2: no solution"), std::string::npos) << rules.out;
    EXPECT_NE(rules.out.find("rule broken: fewer than 7 sets"), std::string::npos) << rules.out;
    EXPECT_NE(rules.out.find("\n# Set: 3 levels; effort "), std::string::npos) << "a line for the set: " << rules.out;

    // A level past the limit becomes a remark in the table and leaves the status at 0, whereas
    // solve ends with 3 in that case.
    const cRun small = Tool("grade --max-states 5 " + dir / "Set.niv");
    EXPECT_EQ(small.status, 0);
    EXPECT_NE(small.out.find("past the state limit"), std::string::npos) << small.out;

    EXPECT_EQ(Tool("grade " + dir / "Missing.niv").status, 2);
    EXPECT_EQ(Tool("grade").status, 2);
    EXPECT_EQ(Tool("grade --max-states").status, 2);
}

}  // namespace

namespace {

TEST_F(LevelTool, SearchFindsGradedLevelsAndRepeatsForTheSameSeed)
{
    const std::string options = "search --seed 1 --count 1 --min 3 --max 8 --steps 20 --max-states 5000 --flames 2-4";
    const cRun first = Tool(options);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(Tool(options).out, first.out);
    const std::size_t comment = first.out.find("\n# par ");
    ASSERT_NE(comment, std::string::npos) << first.out;
    EXPECT_EQ(first.out.find("traps 0.0%"), std::string::npos) << "levels with traps by default: " << first.out;

    // What it prints is the text form: it packs, and the grade agrees with it.
    dir.Write("Found.txt", first.out);
    ASSERT_EQ(Tool("pack " + dir / "Found.txt" + " " + dir / "Found.niv").status, 0);
    const cRun check = Tool("check " + dir / "Found.txt");
    EXPECT_EQ(check.status, 0) << check.out;
    const cRun grade = Tool("grade " + dir / "Found.niv");
    ASSERT_EQ(grade.status, 0) << grade.out;
    // The text searched for is 7 characters long, its newline included, so the number starts 7
    // past the match; atoi stops at the first character that is not a digit.
    const int par = std::atoi(first.out.c_str() + comment + 7);
    char row[64];
    // This is the layout of a grade row, so the par printed by search must be the number of moves
    // that grade finds for the same level.
    std::snprintf(row, sizeof row, "%-24s %4d ", "Found 0", par);
    EXPECT_NE(grade.out.find(row), std::string::npos) << row << "\n" << grade.out;

    // Among these are unknown names, a range without its second number, ranges that run backwards,
    // an effort range starting at 0 and an option without its value.
    for (const char* bad : {"search --symmetry spiral", "search --flames 3", "search --min 5 --max 2",
                            "search --lesson 7", "search --motif spiral", "search --effort 50", "search --effort 80-20",
                            "search --effort 0-9", "search --motif"})
        EXPECT_EQ(Tool(bad).status, 2) << bad;
}

// From a motif and toward an effort: the levels keep the motif's look (here a
// maze's passages on the even cells, never walled up) and their effort lies in
// the band asked.
TEST_F(LevelTool, SearchFromAMotifAimsAtAnEffort)
{
    const std::string options = "search --seed 2 --count 1 --motif maze --min 3 --max 12 --flames 2-3 --walls 20-90 "
                                "--effort 5-400 --steps 4 --max-states 8000";
    const cRun first = Tool(options);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(Tool(options).out, first.out) << "the same seed, the same levels";
    const std::size_t comment = first.out.find(", effort ");
    ASSERT_NE(comment, std::string::npos) << first.out;
    // The text found is 9 characters long, so the number begins right after it.
    const double effort = std::atof(first.out.c_str() + comment + 9);
    EXPECT_GE(effort, 5.0);
    EXPECT_LE(effort, 400.0);
    dir.Write("Maze.txt", first.out);
    const cRun check = Tool("check " + dir / "Maze.txt");
    EXPECT_EQ(check.status, 0) << check.out;
    // From the line with the count, the next newline ends that line, and the character after it is
    // the first cell of the level.
    const std::size_t rows = first.out.find("\n", first.out.find("# moves: ")) + 1;
    int walls = 0;
    // A row takes 17 characters, 16 cells and a newline, so row 2, column 4 lies 38 past the
    // start. The loops leave out the last row and the last column.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 15; ++c) {
            const char code = first.out[rows + r * 17 + c];
            walls += code == 'W';
            if (r % 2 == 0 && c % 2 == 0) {
                EXPECT_NE(code, 'W') << "passage " << c << "," << r << "\n" << first.out;
            }
        }
    // 20 is the lower end of the --walls range asked for above.
    EXPECT_GE(walls, 20) << first.out;
}

}  // namespace
