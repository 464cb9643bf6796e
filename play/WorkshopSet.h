#pragma once
// A level set as the workshop makes it, apart from its drawing: its levels, the
// one being edited, undo and redo of every change, whether there is anything
// unsaved, its name, and saving it.
//
// A set always holds at least one level and at most kMaxWorkshopLevels, so that
// what it saves is a set the game lists again. Every change (a cell, a level
// inserted, deleted or moved, a level replaced by one generated or imported) is
// one step of the history: undone and redone whole, each bringing the level it
// touched back on the board. A change after undos drops what could have been
// redone. Going from level to level is no change.
//
// Saving writes "./Levels/<name>.niv" (the player's level folder when the
// player's folders are in use) in one atomic replace: a failed save leaves the
// old file whole. The records of the progress file follow the levels they were
// made on (RecordsAfterEdit).

#include "platform/Profile.h"
#include "play/LevelFile.h"
#include "play/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

// The most levels a workshop set holds: as many as the largest set file the
// game lists.
constexpr int kMaxWorkshopLevels = static_cast<int>(kMaxLevelFileBytes / 192);

// A level with nothing on it.
std::string EmptyLevel();

// One cell that a change wrote, for the trace ("edit COLUMN ROW CODE").
struct cCellChange {
    int column = 0;
    int row = 0;
    char code = 'V';
};

// What a set name typed for a new set is to the game, the first problem found.
enum class eSetNameProblem {
    none,      // a name the set can be saved under
    empty,     // nothing typed
    tooLong,   // more than 28 letters
    slash,     // '/' cannot be in a file name
    dots,      // ".", ".." or a leading dot: no file, or a hidden one
    control,   // a control character
    bracket,   // ']' (the progress file keeps sets under "[name]")
    blankEnd,  // a blank at either end (trimmed away when the progress is read)
    shipped,   // the name of a set that comes with the game
    taken,     // the name of another set in the level folder
};

// Checks a Latin-1 name for a set that is not yet saved under it. ownName is
// the name the set already has (it may keep it), "" for none. Names compare
// without case, as the listing does.
eSetNameProblem CheckSetName(const std::string& name, const std::string& ownName = std::string());

// A set that comes with the game (and not a player's set of the same name
// standing in its place): the workshop edits only a copy of it.
bool IsShippedSet(const std::string& setName);

class cWorkshopSet {
public:
    // What became of Open.
    enum class eOpen {
        opened,
        missing,   // no such file, or it holds no whole level
        tooLarge,  // larger than the game's largest set
        failed,    // it could not be read
    };

    // A new set: one empty level, no name.
    cWorkshopSet();

    // The levels of "./Levels/<setName>.niv" (Latin-1 name). As a copy the set
    // has no name yet and starts without progress; otherwise it saves back
    // under setName. Bytes after the last whole level are left out. Anything
    // but opened leaves a new set.
    eOpen Open(const std::string& setName, bool asCopy);

    // "" until the set has a name.
    const std::string& Name() const { return name; }
    // The set this one was copied from, "" for none.
    const std::string& CopiedFrom() const { return copiedFrom; }

    int LevelCount() const { return static_cast<int>(levels.size()); }
    int Current() const { return current; }
    const std::string& Level(int level) const { return levels[static_cast<std::size_t>(level)]; }
    const std::string& CurrentLevel() const { return levels[static_cast<std::size_t>(current)]; }
    char Cell(int column, int row) const;

    // Shows another level (clamped to the set); no change of the set.
    void GoTo(int level);

    // Writes a code into a cell of the current level: 'W', 'F', 'B', 'C' or 'V'.
    // A second ball or cube moves the one there was: its old cell empties.
    // False, and no step, when nothing changed; else `changes` lists the
    // cells written, the emptied one first.
    bool Place(int column, int row, char code, std::vector<cCellChange>* changes = nullptr);

    // An empty level after the current one, which it becomes. False when the
    // set is full.
    bool InsertEmptyLevel();
    // A level of cells after the current one (an imported level), which it
    // becomes. False when the set is full or record is no level (192 codes).
    bool InsertLevel(const std::string& record);
    // The current level in place of cells (a generated level). False when
    // record is no level or the same.
    bool ReplaceLevel(const std::string& record);
    // Deletes the current level; the one after it (or before, at the end) is
    // shown. The only level of a set is emptied instead. False when that one
    // was empty already.
    bool DeleteLevel();
    // Moves the current level one place earlier (-1) or later (+1); it stays
    // the one shown. False at either end.
    bool MoveLevel(int by);

    // Undoes (redoes) the last step (the last undone); false when there is
    // none. For a step of cells, `changes` lists the cells written back.
    bool Undo(std::vector<cCellChange>* changes = nullptr);
    bool Redo(std::vector<cCellChange>* changes = nullptr);
    bool CanUndo() const { return undoCount > 0; }
    bool CanRedo() const { return undoCount < history.size(); }

    // Whether there are changes since the set was opened or last saved. A new
    // set, or a copy, has none until it is edited: there is nothing to lose.
    bool Changed() const { return SerialInEffect() != savedSerial; }

    // The set file's bytes: the records one after another.
    std::string Contents() const;

    // Saves under `newName` (Latin-1, checked by the caller with CheckSetName),
    // atomically, then makes the progress file's records follow the levels.
    // False when the set file could not be written; error then holds the
    // reason (an errno value) and nothing changed. On success the set has that
    // name and nothing unsaved.
    bool Save(const std::string& newName, int* error = nullptr);

    // "./Levels/<name>.niv" for a set name.
    static std::string PathOf(const std::string& setName);

private:
    struct cStep {
        enum class eKind { cells, insert, erase, move };
        eKind kind = eKind::cells;
        int level = 0;       // the level changed, inserted, erased, or moved
        int to = 0;          // move: where it went
        std::string before;  // cells: the level before; erase: the level erased
        std::string after;   // cells: the level after; insert: the level inserted
        std::uint64_t serial = 0;
    };
    void Do(cStep step);
    void Apply(const cStep& step, bool forward, std::vector<cCellChange>* changes = nullptr);
    std::uint64_t SerialInEffect() const { return undoCount == 0 ? 0 : history[undoCount - 1].serial; }

    std::vector<std::string> levels;
    int current = 0;
    std::string name;
    std::string copiedFrom;
    std::vector<std::string> savedLevels;  // the levels on disk under `name`, for the records
    std::vector<cStep> history;
    std::size_t undoCount = 0;      // steps of history in effect; the rest can be redone
    std::uint64_t serial = 0;       // the last step's number
    std::uint64_t savedSerial = 0;  // the serial in effect when saved (or opened)
};

// The progress file's keys that make a set's records follow its levels once
// it is saved with `levels` in place of `oldLevels` (empty for a set new under
// that name): each level keeps the "Best" of the old level with the same cells,
// the others lose theirs; "Max" and "Nb" are lowered to the last level. A set
// new under its name starts without progress. Only keys that change are given.
std::vector<cProfileEntry> RecordsAfterEdit(const std::string& setName, const std::vector<std::string>& oldLevels,
                                            const std::vector<std::string>& levels, const char* path = kProgressFile);
