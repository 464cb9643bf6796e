/*
 * Keeps a chosen line and a scrolled view over a list: Move and MoveClamped work out a target line
 * and pass it to Select, which stores it and has Follow bring it into view.
 */
#include "setup/ChoiceList.h"

#include <algorithm>

cChoiceList::cChoiceList(int lineCount, int initial)
    : count(std::max(lineCount, 0))
    , selected(count > 0 ? std::clamp(initial, 0, count - 1) : -1)
{
    // Open with the chosen line in the middle of the view where the list allows.
    if (count > kVisibleRows)
        first = std::clamp(selected - kVisibleRows / 2, 0, count - kVisibleRows);
}

int cChoiceList::VisibleCount() const
{
    return std::min(count, kVisibleRows);
}

bool cChoiceList::Select(int index)
{
    if (index < 0 || index >= count || index == selected)
        return false;
    selected = index;
    Follow();
    return true;
}

bool cChoiceList::Move(int delta)
{
    // With count 0 the remainder below would divide by zero.
    if (count == 0)
        return false;
    return Select(((selected + delta) % count + count) % count);
}

bool cChoiceList::MoveClamped(int delta)
{
    if (count == 0)
        return false;
    return Select(std::clamp(selected + delta, 0, count - 1));
}

int cChoiceList::LineAtRow(int row) const
{
    if (row < 0 || row >= VisibleCount())
        return -1;
    return first + row;
}

void cChoiceList::Follow()
{
    // Scrolls no further than needed, so first stays within 0 and count - kVisibleRows.
    if (selected < first)
        first = selected;
    else if (selected >= first + kVisibleRows)
        first = selected - kVisibleRows + 1;
}
