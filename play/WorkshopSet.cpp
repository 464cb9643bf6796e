/*
 * Edits a list of fixed-size level strings through reversible steps and keeps its file and
 * progress records in line. The editing calls check their input, build a step and hand it to Do,
 * which numbers it, runs it through Apply and stores it; Undo and Redo run stored steps through
 * the same Apply. The count of steps in effect splits the history into what can be undone and what
 * can be redone. Save writes the file first, then the records, then notes the serial in effect,
 * which later tells whether anything changed.
 */
#include "play/WorkshopSet.h"

#include "platform/Paths.h"
#include "platform/PlayerFolders.h"
#include "play/Board.h"
#include "play/Records.h"
#include "play/ShippedSets.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>

namespace {

// The history keeps this many steps; older ones can no longer be undone.
constexpr std::size_t kHistorySteps = 10000;

// Tests the length alone; the cell codes themselves are not checked.
bool IsLevel(const std::string& record)
{
    return record.size() == static_cast<std::size_t>(kBoardCells);
}

// Cuts the last four characters, so "A.niv" gives "A"; a name of four characters or fewer comes
// back whole.
std::string WithoutExtension(const std::string& file)
{
    return file.size() > 4 ? file.substr(0, file.size() - 4) : file;
}

}  // namespace

std::string EmptyLevel()
{
    return std::string(kBoardCells, kCellEmpty);
}

bool IsShippedSet(const std::string& setName)
{
    const std::string utf8 = Latin1ToUtf8(setName);
    const bool listed = std::any_of(std::begin(kShippedSetNames), std::end(kShippedSetNames),
                                    [&](const char* shipped) { return SameWithoutCase(shipped, utf8); });
    // Without player folders the list of names decides alone.
    if (!listed || !UsingPlayerFolders())
        return listed;
    // A player's set of that name stands in the shipped one's place.
    const std::string own = UsedDataFolder() + "/Levels/";
    // A prefix test: when the resolved path starts with the player's own level folder, the file
    // found is the player's, and the set does not count as shipped.
    return ResolvePath(cWorkshopSet::PathOf(setName)).compare(0, own.size(), own) != 0;
}

eSetNameProblem CheckSetName(const std::string& name, const std::string& ownName)
{
    // Comes first because the later tests call front() and back(), which need at least one
    // character.
    if (name.empty())
        return eSetNameProblem::empty;
    if (name.size() > kMaxSetName)
        return eSetNameProblem::tooLong;
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // In Latin-1 the control characters are 0x00 to 0x1f, 0x7f and 0x80 to 0x9f. The byte is
        // taken as unsigned, since a plain char may be negative from 0x80 up.
        if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte < 0xa0))
            return eSetNameProblem::control;
    }
    if (name.find('/') != std::string::npos)
        return eSetNameProblem::slash;
    if (name.front() == '.')
        return eSetNameProblem::dots;
    if (name.find(']') != std::string::npos)
        return eSetNameProblem::bracket;
    // 0xa0 is the Latin-1 no-break space and counts as a blank too.
    if (name.front() == ' ' || name.back() == ' ' || static_cast<unsigned char>(name.front()) == 0xa0 ||
        static_cast<unsigned char>(name.back()) == 0xa0)
        return eSetNameProblem::blankEnd;
    // Stands before the shipped and taken tests, because the set's own file would otherwise make
    // its name look taken. The tests of form above still apply to it.
    if (!ownName.empty() && SameWithoutCase(Latin1ToUtf8(name), Latin1ToUtf8(ownName)))
        return eSetNameProblem::none;
    if (IsShippedSet(name))
        return eSetNameProblem::shipped;
    // Any file of that name, listed or not (a set too large to list is still
    // someone's set).
    for (const std::string& file : ListFiles(std::string(kLevelFolder) + "*.niv"))
        if (SameWithoutCase(Latin1ToUtf8(WithoutExtension(file)), Latin1ToUtf8(name)))
            return eSetNameProblem::taken;
    if (PathExists(cWorkshopSet::PathOf(name)))
        return eSetNameProblem::taken;
    return eSetNameProblem::none;
}

cWorkshopSet::cWorkshopSet()
    : levels{EmptyLevel()}
{}

std::string cWorkshopSet::PathOf(const std::string& setName)
{
    return std::string(kLevelFolder) + setName + ".niv";
}

// Starts from a fresh set, so each early return leaves one empty level, no name and no history.
// The size is tested before the file is read. A copy leaves savedLevels empty, so its first save
// finds no old levels to carry records over from.
cWorkshopSet::eOpen cWorkshopSet::Open(const std::string& setName, bool asCopy)
{
    *this = cWorkshopSet();
    const std::string path = PathOf(setName);
    const long long size = RegularFileSize(path);
    if (size < 0)
        return eOpen::missing;
    if (static_cast<unsigned long long>(size) > kMaxLevelFileBytes)
        return eOpen::tooLarge;
    std::vector<std::string> records;
    std::size_t trailing = 0;
    if (!ReadLevelRecords(path, records, trailing))
        return eOpen::failed;
    if (records.empty())
        return eOpen::missing;
    levels = std::move(records);
    if (asCopy) {
        copiedFrom = setName;
    } else {
        name = setName;
        savedLevels = levels;
    }
    return eOpen::opened;
}

char cWorkshopSet::Cell(int column, int row) const
{
    // Cells off the board read as empty, so a caller may ask about neighbours past the edge.
    if (!IsOnBoard(column, row))
        return kCellEmpty;
    return CurrentLevel()[static_cast<std::size_t>(row * kBoardColumns + column)];
}

void cWorkshopSet::GoTo(int level)
{
    // The upper bound is never below 0, since a set keeps at least one level.
    current = std::clamp(level, 0, LevelCount() - 1);
}

// Drops the undone steps, then applies the new one and stores it. Serials only grow within a set:
// after a save at serial 5, an undo and a new edit give serial 6, so the set counts as changed
// although as many steps are in effect as before.
void cWorkshopSet::Do(cStep step)
{
    history.resize(undoCount);
    step.serial = ++serial;
    Apply(step, true);
    history.push_back(std::move(step));
    if (history.size() > kHistorySteps)
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - kHistorySteps));
    undoCount = history.size();
}

// Runs a step either way, relying on the levels being exactly as they were just before it
// (forward) or just after it (backward). Steps hold plain indices, so they must be applied
// strictly in history order. Only steps of cells fill the change list.
void cWorkshopSet::Apply(const cStep& step, bool forward, std::vector<cCellChange>* changes)
{
    if (changes)
        changes->clear();
    // Makes a new iterator at each call, because insert and erase invalidate earlier ones.
    const auto at = [this](int level) { return levels.begin() + level; };
    switch (step.kind) {
    case cStep::eKind::cells: {
        const std::string& from = forward ? step.before : step.after;
        const std::string& to = forward ? step.after : step.before;
        for (std::size_t i = 0; changes && i < to.size() && i < from.size(); ++i)
            if (from[i] != to[i])
                changes->push_back(
                    cCellChange{static_cast<int>(i) % kBoardColumns, static_cast<int>(i) / kBoardColumns, to[i]});
        levels[static_cast<std::size_t>(step.level)] = to;
        current = step.level;
        break;
    }
    case cStep::eKind::insert:
        if (forward) {
            levels.insert(at(step.level), step.after);
            current = step.level;
        } else {
            levels.erase(at(step.level));
            // Shows the level the inserted one was placed after, which was current when
            // InsertLevel made the step.
            current = std::max(step.level - 1, 0);
        }
        break;
    case cStep::eKind::erase:
        if (forward) {
            levels.erase(at(step.level));
            // The level after the erased one has moved into its index. LevelCount is already the
            // new count: erasing index 2 of three levels gives min(2, 1) = 1.
            current = std::min(step.level, LevelCount() - 1);
        } else {
            levels.insert(at(step.level), step.before);
            current = step.level;
        }
        break;
    // The target index counts after the removal. Moving 1 to 2 in A B C leaves A C, then inserts
    // at 2 for A C B; undoing takes index 2 out and inserts at 1, giving A B C again.
    case cStep::eKind::move: {
        const int from = forward ? step.level : step.to;
        const int to = forward ? step.to : step.level;
        std::string moved = std::move(levels[static_cast<std::size_t>(from)]);
        levels.erase(at(from));
        levels.insert(at(to), std::move(moved));
        current = to;
        break;
    }
    }
}

bool cWorkshopSet::Place(int column, int row, char code, std::vector<cCellChange>* changes)
{
    if (changes)
        changes->clear();
    if (!IsOnBoard(column, row) ||
        (code != kCellWall && code != kCellFlame && code != kCellBall && code != kCellCube && code != kCellEmpty))
        return false;
    const std::size_t cell = static_cast<std::size_t>(row * kBoardColumns + column);
    std::string after = CurrentLevel();
    // Leaves before any other ball or cube is cleared, so placing a piece on a cell that already
    // holds it makes no step.
    if (after[cell] == code)
        return false;
    std::vector<cCellChange> written;
    if (code == kCellBall || code == kCellCube) {
        // Clears every cell with this code, so a level that came in with several balls or cubes is
        // left with one.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] == code) {
                after[i] = kCellEmpty;
                written.push_back(
                    cCellChange{static_cast<int>(i) % kBoardColumns, static_cast<int>(i) / kBoardColumns, kCellEmpty});
            }
    }
    after[cell] = code;
    written.push_back(cCellChange{column, row, code});
    cStep step;
    step.kind = cStep::eKind::cells;
    step.level = current;
    step.before = CurrentLevel();
    step.after = std::move(after);
    Do(std::move(step));
    if (changes)
        *changes = std::move(written);
    return true;
}

bool cWorkshopSet::InsertEmptyLevel()
{
    return InsertLevel(EmptyLevel());
}

bool cWorkshopSet::InsertLevel(const std::string& record)
{
    if (!IsLevel(record) || LevelCount() >= kMaxWorkshopLevels)
        return false;
    cStep step;
    step.kind = cStep::eKind::insert;
    step.level = current + 1;
    // The step takes its own copy before Do changes the vector, so record may even refer to one of
    // this set's levels.
    step.after = record;
    Do(std::move(step));
    return true;
}

bool cWorkshopSet::ReplaceLevel(const std::string& record)
{
    if (!IsLevel(record) || record == CurrentLevel())
        return false;
    cStep step;
    step.kind = cStep::eKind::cells;
    step.level = current;
    step.before = CurrentLevel();
    step.after = record;
    Do(std::move(step));
    return true;
}

bool cWorkshopSet::DeleteLevel()
{
    // Erasing the last level would leave current without a level to point at, so it is replaced by
    // an empty one; an already empty one gives false.
    if (LevelCount() == 1)
        return ReplaceLevel(EmptyLevel());
    cStep step;
    step.kind = cStep::eKind::erase;
    step.level = current;
    step.before = CurrentLevel();
    Do(std::move(step));
    return true;
}

bool cWorkshopSet::MoveLevel(int by)
{
    // Only the sign of by counts: any positive value moves the level one place later.
    const int to = current + (by < 0 ? -1 : 1);
    if (by == 0 || to < 0 || to >= LevelCount())
        return false;
    cStep step;
    step.kind = cStep::eKind::move;
    step.level = current;
    step.to = to;
    Do(std::move(step));
    return true;
}

bool cWorkshopSet::Undo(std::vector<cCellChange>* changes)
{
    if (changes)
        changes->clear();
    if (!CanUndo())
        return false;
    // undoCount is one past the last step in effect, so it goes down before the step is read; Redo
    // reads at undoCount first and raises it afterwards.
    --undoCount;
    Apply(history[undoCount], false, changes);
    return true;
}

bool cWorkshopSet::Redo(std::vector<cCellChange>* changes)
{
    if (changes)
        changes->clear();
    if (!CanRedo())
        return false;
    Apply(history[undoCount], true, changes);
    ++undoCount;
    return true;
}

// Nothing separates the records, so level i starts at byte i * kBoardCells.
std::string cWorkshopSet::Contents() const
{
    std::string contents;
    contents.reserve(levels.size() * static_cast<std::size_t>(kBoardCells));
    for (const std::string& level : levels)
        contents += level;
    return contents;
}

bool cWorkshopSet::Save(const std::string& newName, int* error)
{
    errno = 0;
    int reason = 0;
    if (!WriteWholeFile(PathOf(newName), Contents(), &reason)) {
        // EIO stands in when the write failed without giving a reason, so the caller never gets 0
        // for a failure.
        if (error)
            *error = reason != 0 ? reason : EIO;
        return false;
    }
    const bool sameSet = !name.empty() && SameWithoutCase(Latin1ToUtf8(name), Latin1ToUtf8(newName));
    // The old levels serve only when the set is saved under its own name, case aside. Under
    // another name the list stays empty, which tells RecordsAfterEdit to treat the set as new
    // there.
    const std::vector<std::string> before = sameSet ? savedLevels : std::vector<std::string>();
    const std::vector<cProfileEntry> records = RecordsAfterEdit(newName, before, levels);
    if (!records.empty())
        ProfileWriteEntries(records, kProgressFile);
    name = newName;
    copiedFrom.clear();
    savedLevels = levels;
    // Undoing back to this step, or redoing up to it, makes the set count as unchanged again.
    savedSerial = SerialInEffect();
    return true;
}

std::vector<cProfileEntry> RecordsAfterEdit(const std::string& setName, const std::vector<std::string>& oldLevels,
                                            const std::vector<std::string>& levels, const char* path)
{
    const cProfileText progress = cProfileText::FromFile(path);
    const auto read = [&](const std::string& key, std::string& value) {
        std::string_view found;
        if (!progress.Find(setName.c_str(), key.c_str(), found))
            return false;
        value.assign(found.begin(), found.end());
        return true;
    };
    std::vector<cProfileEntry> entries;
    const auto set = [&](const std::string& key, const std::string& value) {
        std::string now;
        // A key that exists is given when its value differs; a missing key is given only when
        // there is something to write.
        if (read(key, now) ? now != value : !value.empty())
            entries.push_back({setName, key, value});
    };

    // The old levels' records, by their cells (the first level of the same
    // cells wins).
    std::unordered_map<std::string, std::string> bestOf;
    for (std::size_t i = 0; i < oldLevels.size(); ++i) {
        std::string best;
        if (read("Best" + std::to_string(i), best))
            bestOf.emplace(oldLevels[i], best);
    }
    // Runs over the longer list, so that keys past the end of a shortened set are emptied. With
    // old levels A B C, Best0 = 10 and Best2 = 30, saving C A gives Best0 = 30, Best1 = 10 and an
    // empty Best2.
    const std::size_t keys = std::max(oldLevels.size(), levels.size());
    for (std::size_t i = 0; i < keys; ++i) {
        const auto found = i < levels.size() ? bestOf.find(levels[i]) : bestOf.end();
        set("Best" + std::to_string(i), found != bestOf.end() ? found->second : std::string());
    }
    const int last = std::max(static_cast<int>(levels.size()) - 1, 0);
    for (const char* key : {"Max", "Nb"}) {
        std::string value;
        if (!read(key, value))
            continue;
        // With six levels left, last is 5 and a stored 9 becomes 5, while a 3 stays and gives no
        // entry. A key the progress file lacks is not created.
        const int reached = oldLevels.empty() ? 0 : std::clamp(ProfileGetInt(setName.c_str(), key, 0, path), 0, last);
        set(key, std::to_string(reached));
    }
    return entries;
}
