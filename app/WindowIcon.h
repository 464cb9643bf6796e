#pragma once
// The window's icon on X11: the toolkit has no call for it, so the pictures
// "./F/T/Icon16.png" ... "./F/T/Icon256.png" are set as the window's
// _NET_WM_ICON property, which window managers and task bars read.

// Sets the icon of the window whose GL context is current. Sizes whose picture
// is missing are left out; returns false when none could be set.
bool SetWindowIcon();
