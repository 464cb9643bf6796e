// The play session without a display: every change of the position refused
// during a slide, the arrow typed ahead, undo, redo and restart, the par, the
// verdict and hints from the solver's thread (also while it is still busy with
// the level before), levels of 64 flames and more, starting from a set file
// (a short last record included) and from a record in memory, and the trace
// lines the end-to-end tests follow.

#include "platform/Profile.h"
#include "play/PlaySession.h"
#include "play/Progress.h"
#include "tests/play/BoardTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

// The trace goes to a file of this process's own, named before main and so
// before anything is traced.
class cTraceFile {
public:
    cTraceFile()
    {
        std::string name = (std::filesystem::temp_directory_path() / "torvane-session-trace.XXXXXX").string();
        const int fd = mkstemp(name.data());
        if (fd >= 0) {
            close(fd);
            path = name;
            setenv("TORVANE_TRACE", path.c_str(), 1);
        }
    }
    ~cTraceFile()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::string path;
};
const cTraceFile traceFile;

// The lines traced since `from` (a count of lines).
std::vector<std::string> TraceSince(std::size_t from)
{
    std::vector<std::string> lines = traceFile.Lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
    return lines;
}

std::size_t TraceMark()
{
    return traceFile.Lines().size();
}

// Three moves solve it (ball right, left, down). Up first leaves the ball where
// it can never stop on row 2 again, so the flame at (2,2) is lost: a dead end.
const std::string kSpoilable =
    MakeRecord({"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW", "FWWVWVWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"});
// Two moves: right, then down.
const std::string kTwoSlides = MakeRecord({"BVVFVVVVVVVVVVVC", "", "", "", "", "VVVVVVVVVVVVVVFV"});
// Long free slides along the edges; a flame in each bottom corner.
const std::string kOpen =
    MakeRecord({"BVVVVVVVVVVVVVVV", "", "", "", "", "", "VVVVVVVC", "", "", "", "", "FVVVVVVVVVVVVVVF"});

const cSolverMove kBallUp{true, 0, -1};
const cSolverMove kBallDown{true, 0, 1};
const cSolverMove kBallLeft{true, -1, 0};
const cSolverMove kBallRight{true, 1, 0};

std::string At(const cPiecePos& pos)
{
    return std::to_string(pos.x) + "," + std::to_string(pos.y);
}

class PlaySessionTest : public ::testing::Test {
protected:
    void SetUp() override { dir.Enter(); }

    // Steps of 16 ms until the piece rests; the step it rested in.
    static cPlayStep StepsUntilRest(cPlaySession& session)
    {
        for (int k = 0; k < 1000; ++k) {
            const cPlayStep step = session.Step(16);
            if (step.rested)
                return step;
        }
        ADD_FAILURE() << "the piece never came to rest";
        return cPlayStep();
    }

    // One slide of the piece, switching to it first, played to rest.
    static void Play(cPlaySession& session, const cSolverMove& move)
    {
        if ((session.Board().ballActive != 0) != move.ball) {
            ASSERT_TRUE(session.SwitchPiece());
        }
        ASSERT_EQ(session.Move(move.dx, move.dy), cPlaySession::eMoveAnswer::started);
        StepsUntilRest(session);
    }

    // Polls with real time in between until done() holds; false after 10 s.
    template <class Done>
    static bool PollUntil(cPlaySession& session, Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (session.Poll(); !done(); session.Poll()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // What the solver says of the position in play.
    static cSolveResult Solve(const cPlaySession& session)
    {
        const cBoard& board = session.Board();
        auto cell = [](const cPiecePos& pos) {
            return static_cast<int>(pos.y) * kBoardColumns + static_cast<int>(pos.x);
        };
        return SolvePosition(std::string(board.cells, kBoardCells), board.hasBall ? cell(session.BallPos()) : -1,
                             board.hasCube ? cell(session.CubePos()) : -1);
    }

    cTempDir dir;
};

// An undo, a redo, a restart, a switch or a hint in the middle of a slide
// would jump the piece away from the move under way: each is refused, and
// the history is as it was when the piece rests.
TEST_F(PlaySessionTest, EveryChangeOfThePositionIsRefusedDuringASlide)
{
    cPlaySession session;
    ASSERT_TRUE(session.StartRecord(kOpen));
    // No Poll until the slide has rested: the question about the last rest
    // stays open, so a hint asked during the slide would be wanted, and shown
    // once the next answer comes, were it not refused.
    Play(session, kBallRight);
    Play(session, kBallLeft);
    ASSERT_TRUE(session.Undo());
    ASSERT_EQ(At(session.BallPos()), At({15, 0}));
    ASSERT_TRUE(session.CanUndo());
    ASSERT_TRUE(session.CanRedo());

    ASSERT_EQ(session.Move(0, 1), cPlaySession::eMoveAnswer::started);
    session.Step(100);
    ASSERT_TRUE(session.Moving());
    const cPiecePos during = session.BallPos();
    ASSERT_GT(during.y, 1.0f);
    const std::string cells(session.Board().cells, kBoardCells);
    const std::size_t mark = TraceMark();

    EXPECT_FALSE(session.Undo());
    EXPECT_FALSE(session.Redo());
    EXPECT_FALSE(session.Restart());
    EXPECT_FALSE(session.SwitchPiece());
    session.AskHint();
    EXPECT_FALSE(session.HintShown());

    EXPECT_TRUE(session.Moving());
    EXPECT_EQ(At(session.BallPos()), At(during));
    EXPECT_EQ(std::string(session.Board().cells, kBoardCells), cells);
    EXPECT_EQ(session.Board().ballActive, 1);
    EXPECT_EQ(session.MoveCount(), 1);
    EXPECT_TRUE(session.CanUndo());
    EXPECT_TRUE(session.CanRedo());
    EXPECT_EQ(TraceSince(mark), std::vector<std::string>{}) << "no undo, redo or rest line";

    // The slide goes on to its end; undoing it then gives the position it
    // started from, and the hint asked during it never shows.
    StepsUntilRest(session);
    EXPECT_EQ(At(session.BallPos()), At({15, 11}));
    EXPECT_EQ(session.MoveCount(), 2);
    EXPECT_FALSE(session.CanRedo());
    ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::unknown; }));
    EXPECT_FALSE(session.HintShown());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(At(session.BallPos()), At({15, 0}));
    EXPECT_EQ(session.MoveCount(), 1);
}

// An arrow typed during a slide is played as soon as the piece rests, the last
// one typed winning; one typed during the slide that solves the level goes
// with the level.
TEST_F(PlaySessionTest, AnArrowTypedDuringASlideIsPlayedAtRest)
{
    cPlaySession session;
    ASSERT_TRUE(session.StartRecord(kOpen));
    EXPECT_EQ(session.Move(1, 1), cPlaySession::eMoveAnswer::refused);
    EXPECT_EQ(session.Move(0, 0), cPlaySession::eMoveAnswer::refused);
    ASSERT_EQ(session.Move(1, 0), cPlaySession::eMoveAnswer::started);
    session.Step(16);
    EXPECT_FALSE(session.MoveKept());
    EXPECT_EQ(session.Move(0, -1), cPlaySession::eMoveAnswer::kept);
    EXPECT_EQ(session.Move(2, 0), cPlaySession::eMoveAnswer::refused);
    EXPECT_EQ(session.Move(0, 1), cPlaySession::eMoveAnswer::kept);
    EXPECT_TRUE(session.MoveKept());

    const std::size_t mark = TraceMark();
    cPlayStep step = StepsUntilRest(session);
    EXPECT_FALSE(step.solved);
    EXPECT_EQ(At(session.BallPos()), At({15, 0}));
    EXPECT_TRUE(session.Moving()) << "the kept arrow starts in the step the piece rests in";
    EXPECT_FALSE(session.MoveKept());
    EXPECT_EQ(session.MoveState().moveDy, 1);
    EXPECT_EQ(session.MoveCount(), 1);
    // Its start sound comes with its first step, as for any move.
    EXPECT_TRUE(session.Step(16).move.playBallStart);
    StepsUntilRest(session);
    EXPECT_EQ(At(session.BallPos()), At({15, 11}));
    EXPECT_EQ(session.MoveCount(), 2);
    EXPECT_EQ(TraceSince(mark), (std::vector<std::string>{"rest ball 15 0 cube 7 6 flames 2 active ball",
                                                          "rest ball 15 11 cube 7 6 flames 1 active ball"}));
    // Each move is undone on its own.
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(At(session.BallPos()), At({15, 0}));
    ASSERT_TRUE(session.Redo());

    // The last flame: the arrow typed during the slide is dropped with the level.
    ASSERT_EQ(session.Move(-1, 0), cPlaySession::eMoveAnswer::started);
    session.Step(16);
    ASSERT_EQ(session.Move(0, -1), cPlaySession::eMoveAnswer::kept);
    step = StepsUntilRest(session);
    EXPECT_TRUE(step.solved);
    EXPECT_FALSE(session.Moving());
    EXPECT_FALSE(session.MoveKept());
    session.Step(500);
    EXPECT_EQ(At(session.BallPos()), At({0, 11}));

    // A level started during a slide starts at rest, with nothing kept.
    ASSERT_TRUE(session.StartRecord(kOpen));
    ASSERT_EQ(session.Move(1, 0), cPlaySession::eMoveAnswer::started);
    session.Step(16);
    ASSERT_EQ(session.Move(0, 1), cPlaySession::eMoveAnswer::kept);
    ASSERT_TRUE(session.StartRecord(kTwoSlides));
    EXPECT_FALSE(session.Moving());
    EXPECT_FALSE(session.MoveKept());
    session.Step(500);
    EXPECT_EQ(At(session.BallPos()), At({0, 0}));
    EXPECT_EQ(session.MoveCount(), 0);
}

TEST_F(PlaySessionTest, ParVerdictUndoRedoAndRestartFollowTheSolver)
{
    cPlaySession session;
    const std::size_t mark = TraceMark();
    ASSERT_TRUE(session.StartRecord(kSpoilable));
    ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::unknown; }));
    EXPECT_EQ(session.Par(), 3);
    EXPECT_EQ(session.Par(), static_cast<int>(SolveLevel(kSpoilable).moves.size()));
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
    EXPECT_EQ(TraceSince(mark),
              (std::vector<std::string>{"rest ball 0 2 cube 4 1 flames 2 active ball", "par 3", "solvable"}));

    // The spoiling move: the dead end comes once the worker has looked.
    Play(session, kBallUp);
    EXPECT_EQ(session.MoveCount(), 1);
    ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::solvable; }));
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::deadEnd);
    EXPECT_EQ(Solve(session).status, eSolveStatus::unsolvable);
    Play(session, kBallDown);
    EXPECT_EQ(session.MoveCount(), 2);
    ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::unknown; }));
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::deadEnd);

    // Back to the start: solvable at once, that position being answered.
    std::size_t from = TraceMark();
    ASSERT_TRUE(session.Undo());
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.Undo());
    EXPECT_EQ(session.MoveCount(), 0);
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
    EXPECT_EQ(At(session.BallPos()), At({0, 2}));
    EXPECT_EQ(session.Par(), 3);
    EXPECT_EQ(TraceSince(from), (std::vector<std::string>{"undo", "rest ball 0 0 cube 4 1 flames 2 active ball", "undo",
                                                          "rest ball 0 2 cube 4 1 flames 2 active ball", "solvable"}));

    // Redo goes back into it; a restart leaves it and is itself undone.
    from = TraceMark();
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(session.MoveCount(), 1);
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::deadEnd);
    ASSERT_TRUE(session.Restart());
    EXPECT_EQ(session.MoveCount(), 0);
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
    EXPECT_FALSE(session.CanRedo());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.MoveCount(), 1);
    EXPECT_EQ(At(session.BallPos()), At({0, 0}));
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::deadEnd);
    EXPECT_EQ(TraceSince(from),
              (std::vector<std::string>{"redo", "rest ball 0 0 cube 4 1 flames 2 active ball", "deadend",
                                        "rest ball 0 2 cube 4 1 flames 2 active ball", "solvable", "undo",
                                        "rest ball 0 0 cube 4 1 flames 2 active ball", "deadend"}));
}

// The worker answers in turn: a new level's questions wait while it still
// searches the level before. The new level's start is still answered (its
// par) though the player moves on before the worker gets to it, and nothing
// answered about the old level is taken for the new one.
TEST_F(PlaySessionTest, ALevelStartedWhileTheWorkerIsBusyGetsItsOwnPar)
{
    cPlaySession session;
    ASSERT_TRUE(session.StartRecord(ScatteredFlames(30)));
    // Time for the worker to take the search up, so that the next questions
    // queue behind it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::size_t mark = TraceMark();
    ASSERT_TRUE(session.StartRecord(kTwoSlides));
    Play(session, kBallRight);
    ASSERT_TRUE(PollUntil(session, [&] { return session.Par() >= 0; })) << "the level's start was never answered";
    EXPECT_EQ(session.Par(), 2);
    ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::unknown; }));
    EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
    EXPECT_EQ(TraceSince(mark),
              (std::vector<std::string>{"rest ball 0 0 cube 15 0 flames 2 active ball",
                                        "rest ball 14 0 cube 15 0 flames 1 active ball", "par 2", "solvable"}));
}

// The solver follows up to 64 flames. Past that it says nothing either way (no
// par, no dead end, no hint) until moves have put out enough of them.
TEST_F(PlaySessionTest, SixtyFourFlamesAreFollowedAndMoreAreNot)
{
    // A winding way the ball sweeps row by row; the last row's first cells
    // set the number of flames.
    auto winding = [](const std::string& lastRow) {
        return MakeRecord({"BFFFFFFFFFFFFFFF", "WWWWWWWWWWWWWWWF", "FFFFFFFFFFFFFFFF", "FWWWWWWWWWWWWWWW",
                           "FFFFFFFFFFFFFFFF", "WWWWWWWWWWWWWWWF", lastRow, "WWWWWWWWWWWWWWWW", "", "", "",
                           "VVVVVVVVVVVVVVVC"});
    };
    const std::string sixtyFour = winding("VVFFFFFFFFFFFFFF");
    const std::string sixtyFive = winding("VFFFFFFFFFFFFFFF");
    {
        SCOPED_TRACE("64 flames");
        cPlaySession session;
        ASSERT_TRUE(session.StartRecord(sixtyFour));
        ASSERT_EQ(session.Board().FlameCount(), 64);
        const cSolveResult solution = SolveLevel(sixtyFour);
        ASSERT_EQ(solution.status, eSolveStatus::solved);
        ASSERT_TRUE(PollUntil(session, [&] { return session.Par() >= 0; }));
        EXPECT_EQ(session.Par(), static_cast<int>(solution.moves.size()));
        EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
    }
    {
        SCOPED_TRACE("65 flames");
        cPlaySession session;
        ASSERT_EQ(SolveLevel(sixtyFive).status, eSolveStatus::tooManyFlames);
        ASSERT_TRUE(session.StartRecord(sixtyFive));
        ASSERT_EQ(session.Board().FlameCount(), 65);
        session.AskHint();
        Play(session, kBallRight);
        EXPECT_EQ(session.Board().FlameCount(), 50);
        // Answers come in turn: once the position after the move is answered,
        // so is the level's start.
        ASSERT_TRUE(PollUntil(session, [&] { return session.Verdict() != cPlaySession::eVerdict::unknown; }));
        EXPECT_EQ(session.Par(), -1);
        EXPECT_FALSE(session.HintShown());
        EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::solvable);
        session.AskHint();
        EXPECT_TRUE(session.HintShown());
        EXPECT_EQ(MoveName(session.Hint()), "BD");
        // Undone, the start again says nothing: no dead end is claimed.
        ASSERT_TRUE(session.Undo());
        EXPECT_EQ(session.Verdict(), cPlaySession::eVerdict::unknown);
    }
}

TEST_F(PlaySessionTest, HintsFollowedSolveTheLevel)
{
    cPlaySession session;
    ASSERT_TRUE(session.StartRecord(kSpoilable));
    // A first move off the shortest path, then hints all the way.
    Play(session, kBallRight);
    Play(session, kBallUp);
    EXPECT_FALSE(session.HintUsed());
    int hints = 0;
    for (bool solved = false; !solved && hints < 10; ++hints) {
        session.AskHint();
        ASSERT_TRUE(PollUntil(session, [&] { return session.HintShown(); }));
        const cSolveResult expected = Solve(session);
        ASSERT_EQ(expected.status, eSolveStatus::solved);
        EXPECT_EQ(MoveName(session.Hint()), MoveName(expected.moves.front()));
        if ((session.Board().ballActive != 0) != session.Hint().ball) {
            ASSERT_TRUE(session.SwitchPiece());
        }
        ASSERT_EQ(session.Move(session.Hint().dx, session.Hint().dy), cPlaySession::eMoveAnswer::started);
        EXPECT_FALSE(session.HintShown()) << "the arrow goes with the move";
        solved = StepsUntilRest(session).solved;
    }
    EXPECT_TRUE(session.IsSolved());
    EXPECT_GE(hints, 2);
    EXPECT_TRUE(session.HintUsed());
    // The next level starts without help.
    ASSERT_TRUE(session.StartRecord(kTwoSlides));
    EXPECT_FALSE(session.HintUsed());
}

// A set file's level, by name and number; a last record cut short by the end
// of its file keeps the cells the level before left beyond its end (here the
// cube), as it always has, and a restart gives that very level again.
TEST_F(PlaySessionTest, StartReadsASetFileAndAShortLastRecordKeepsTheLevelBefore)
{
    std::string file = MakeRecord({"", "", "", "", "", "", "", "", "", "", "BVVFVVVVVVVVVVVV", "VVVVVCVVVVVVVVVV"});
    file += MakeRecord({"VFVVVVVVVVVVVVVV"}).substr(0, 100);
    // The game holds set names in Latin-1; the file's name is UTF-8.
    dir.Write("Levels/D\xc3\xa9"
              "fis.niv",
              file);
    const std::string name = "D\xe9"
                             "fis";

    // The progress of each level is kept as it begins, before its "level" line.
    dir.Write("F/I/Niveaux.ini", "");
    const auto recorded = [&](const char* key) { return ProfileGetInt(name.c_str(), key, -1, kProgressFile); };

    cPlaySession session;
    std::size_t mark = TraceMark();
    ASSERT_TRUE(session.Start(name, 0));
    EXPECT_EQ(recorded("Nb"), 0);
    EXPECT_EQ(TraceSince(mark), (std::vector<std::string>{"level D\xc3\xa9"
                                                          "fis 0",
                                                          "rest ball 0 10 cube 5 11 flames 1 active ball"}));
    Play(session, kBallRight);
    ASSERT_TRUE(session.IsSolved());
    ASSERT_TRUE(session.Start(name, 1));
    EXPECT_EQ(recorded("Nb"), 1);
    EXPECT_EQ(recorded("Max"), 1);
    ASSERT_TRUE(session.Board().hasCube);
    EXPECT_EQ(session.Board().FlameCount(), 1);
    EXPECT_EQ(At(session.CubePos()), At({5, 11}));
    EXPECT_EQ(session.Board().GetCell(15, 10), kCellBall) << "the ball where the level before left it";

    // After a move of the cube, and once the set file is gone: the level as
    // first loaded.
    for (const bool fileGone : {false, true}) {
        SCOPED_TRACE(fileGone ? "the set file gone" : "after a move of the cube");
        if (fileGone)
            std::filesystem::remove(dir / "Levels/D\xc3\xa9"
                                          "fis.niv");
        Play(session, {false, 0, -1});
        ASSERT_NE(At(session.CubePos()), At({5, 11}));
        ASSERT_TRUE(session.Restart());
        EXPECT_EQ(At(session.CubePos()), At({5, 11}));
        EXPECT_EQ(session.Board().GetCell(5, 11), kCellCube);
        EXPECT_EQ(session.Board().FlameCount(), 1);
        EXPECT_EQ(session.Board().ballActive, 1);
        EXPECT_EQ(session.MoveCount(), 0);
    }

    // A level that cannot be read changes nothing.
    Play(session, {false, 0, -1});
    const std::string cells(session.Board().cells, kBoardCells);
    mark = TraceMark();
    EXPECT_FALSE(session.Start(name, 1));
    EXPECT_FALSE(session.Start("Absent", 0));
    EXPECT_EQ(ProfileGetInt("Absent", "Nb", -1, kProgressFile), -1) << "a level not read is not recorded";
    EXPECT_FALSE(session.StartRecord(kOpen.substr(0, 100)));
    EXPECT_EQ(std::string(session.Board().cells, kBoardCells), cells);
    EXPECT_EQ(session.MoveCount(), 1);
    EXPECT_TRUE(session.CanUndo());
    EXPECT_EQ(TraceSince(mark), std::vector<std::string>{});
}

}  // namespace
