// The level of the day: its bands against the shipped sets' efforts, the same
// level for the same date however many threads search and on every build, a
// level worth playing, and the background search the game asks.

#include "play/DailyLevel.h"

#include "platform/Calendar.h"
#include "play/Board.h"
#include "play/Grade.h"
#include "play/LevelFile.h"
#include "play/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A short fingerprint of a record, to pin the level of a date.
std::uint32_t Fingerprint(const std::string& cells)
{
    std::uint32_t hash = 2166136261u;
    for (char c : cells)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

TEST(DailyLevel, BandsDoubleFromDayToDayAndHoldTheShippedSetsMedians)
{
    for (int day = 0; day < 7; ++day) {
        const cDailyBand band = DailyBand(day);
        EXPECT_LT(band.lowEffort, band.highEffort) << day;
        if (day > 0) {
            EXPECT_EQ(band.lowEffort, DailyBand(day - 1).highEffort) << "no gap before day " << day;
            const double ratio = static_cast<double>(band.lowEffort) / DailyBand(day - 1).lowEffort;
            EXPECT_NEAR(ratio, 2.0, 0.02) << day;
        }
    }
    EXPECT_EQ(DailyBand(7).lowEffort, DailyBand(0).lowEffort) << "a day beyond the week is a Monday";

    // Each set after the lessons has its median in the band of its day:
    // Monday the islands, up to Sunday the whole board; Thursday lies between
    // the rooms and the corridors.
    const struct {
        const char* set;
        int day;
    } days[] = {{"Archipel", 0}, {"Balayage", 1}, {"Chambres", 2}, {"Couloirs", 4}, {"Dédale", 5}, {"Expert", 6}};
    std::vector<double> medians;
    for (const auto& d : days) {
        std::vector<std::string> records;
        std::size_t trailing = 0;
        ASSERT_TRUE(ReadLevelRecords(std::string(TORVANE_GAME_DIR) + "/Levels/" + d.set + ".niv", records, trailing))
            << d.set;
        std::vector<double> efforts;
        for (const std::string& record : records)
            efforts.push_back(GradeLevel(record).effort);
        const double median = Median(efforts);
        medians.push_back(median);
        const cDailyBand band = DailyBand(d.day);
        EXPECT_GE(median, band.lowEffort) << d.set;
        EXPECT_LE(median, band.highEffort) << d.set;
    }
    EXPECT_GT(DailyBand(3).lowEffort, medians[2]) << "Thursday above the rooms";
    EXPECT_LT(DailyBand(3).highEffort, medians[3]) << "and below the corridors";
}

TEST(DailyLevel, TheSameDateGivesTheSameLevelOnAnyNumberOfThreadsAndEveryBuild)
{
    // The levels of these dates, pinned: a build (another compiler, another
    // machine) that makes others would give its players other levels that day.
    const struct {
        int date;
        std::uint32_t fingerprint;
        int par;
    } pinned[] = {{20250106, 213144802u, 15}, {20250112, 1521022483u, 15}};
    for (const auto& p : pinned) {
        const cDailyLevel one = MakeDailyLevel(p.date, 1);
        const cDailyLevel two = MakeDailyLevel(p.date, 2);
        ASSERT_EQ(one.record.size(), static_cast<std::size_t>(kBoardCells)) << p.date;
        EXPECT_EQ(two.record, one.record) << p.date;
        EXPECT_EQ(two.attempt, one.attempt) << p.date;
        EXPECT_EQ(Fingerprint(one.record), p.fingerprint) << p.date;
        EXPECT_EQ(one.par, p.par) << p.date;
    }
}

// What the day's level holds: the pieces, flames, the par the solver finds,
// an effort in the day's band; and another day's level is another level.
TEST(DailyLevel, ALevelOfTheDaysBandThatTheSolverAgreesWith)
{
    const cDailyLevel sunday = MakeDailyLevel(20250112);
    const cDailyLevel monday = MakeDailyLevel(20250113);
    for (const cDailyLevel* day : {&sunday, &monday}) {
        SCOPED_TRACE(day->date);
        ASSERT_EQ(day->record.size(), static_cast<std::size_t>(kBoardCells));
        EXPECT_EQ(std::count(day->record.begin(), day->record.end(), kCellBall), 1);
        EXPECT_EQ(std::count(day->record.begin(), day->record.end(), kCellCube), 1);
        EXPECT_GE(std::count(day->record.begin(), day->record.end(), kCellFlame), 3);
        const cSolveResult solved = SolveLevel(day->record);
        ASSERT_EQ(solved.status, eSolveStatus::solved);
        EXPECT_EQ(static_cast<int>(solved.moves.size()), day->par);
        // The grade's own figure, with its own model.
        ASSERT_TRUE(day->inBand);
        const cGrade grade = GradeLevel(day->record);
        const cDailyBand band = DailyBand(Weekday(day->date));
        EXPECT_EQ(grade.effort, day->grade.effort);
        EXPECT_GE(grade.effort, band.lowEffort);
        EXPECT_LE(grade.effort, band.highEffort);
    }
    EXPECT_NE(sunday.record, monday.record);
    EXPECT_GT(sunday.grade.effort, monday.grade.effort * 8) << "Sunday's is far harder than Monday's";
}

// Waits, polling as the game does once a frame, until the search gives a level.
bool PollUntilFound(cDailySearch& search)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (search.Poll())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(DailySearch, GivesTheDaysLevelAndFollowsTheDateWithoutWaiting)
{
    cDailySearch search;
    EXPECT_EQ(search.Wanted(), 0);
    EXPECT_FALSE(search.Poll());
    EXPECT_EQ(search.Level(20250106), nullptr);

    search.Want(20250106);
    EXPECT_EQ(search.Wanted(), 20250106);
    ASSERT_TRUE(PollUntilFound(search));
    const cDailyLevel* monday = search.Level(20250106);
    ASSERT_NE(monday, nullptr);
    EXPECT_EQ(Fingerprint(monday->record), 213144802u) << "the level MakeDailyLevel makes for the date";
    EXPECT_EQ(search.Level(20250107), nullptr);
    search.Want(20250106);
    EXPECT_FALSE(search.Poll()) << "asking again for the day found searches nothing";

    // Midnight: the next day is asked for, then at once the one after; only
    // that one's level comes.
    search.Want(20250107);
    search.Want(20250108);
    EXPECT_EQ(search.Level(search.Wanted()), nullptr);
    ASSERT_TRUE(PollUntilFound(search));
    EXPECT_EQ(search.Level(20250107), nullptr) << "the day cut short gives nothing";
    ASSERT_NE(search.Level(20250108), nullptr);
    EXPECT_EQ(search.Level(20250108)->record, MakeDailyLevel(20250108).record);
    EXPECT_FALSE(search.Poll());
}

TEST(DailySearch, EndsWithoutWaitingForTheLevel)
{
    // The game quits while the day's level is searched: the search is cut short.
    const auto start = std::chrono::steady_clock::now();
    {
        cDailySearch search;
        search.Want(20250112);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::atomic<bool> stop{true};
    EXPECT_TRUE(MakeDailyLevel(20250112, 2, &stop).record.empty()) << "a search stopped gives no level";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no hang";
}

}  // namespace
