/*
 * Keeps the one clipboard pointer that screens share, null until set.
 */
#include "stage/Clipboard.h"

namespace {

cClipboard* installed = nullptr;

}  // namespace

cClipboard* DesktopClipboard()
{
    return installed;
}

void SetDesktopClipboard(cClipboard* clipboard)
{
    installed = clipboard;
}
