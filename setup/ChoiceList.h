#pragma once
// The chooser's list: which line is chosen and which lines are in view.
//
// The window shows kVisibleRows lines at a time. The view follows the chosen
// line, so the chosen line is always on screen. Up from the first line goes to
// the last and down from the last to the first, as in the game's own menus.

#include "setup/SetupLayout.h"

class cChoiceList {
public:
    static constexpr int kVisibleRows = setuplayout::kMaxRows;

    cChoiceList(int count, int selected);

    int Count() const { return count; }
    int Selected() const { return selected; }
    int FirstVisible() const { return first; }
    // Number of lines in view (fewer than kVisibleRows for a short list).
    int VisibleCount() const;
    bool MoreAbove() const { return first > 0; }
    bool MoreBelow() const { return first + VisibleCount() < count; }

    // Chooses line index (ignored outside the list). Returns true when the chosen
    // line changed.
    bool Select(int index);
    // Moves the choice by delta lines, going round at either end.
    bool Move(int delta);
    // Moves by delta lines without going round (page keys, wheel).
    bool MoveClamped(int delta);

    // The line shown in view row row (0 at the top), or -1 for an empty row.
    int LineAtRow(int row) const;

private:
    void Follow();

    int count;
    int selected;
    int first = 0;
};
