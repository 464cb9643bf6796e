#pragma once
// The window's icon on X11: the toolkit has no call for it, so the pictures
// "./F/T/Icon16.png" ... "./F/T/Icon256.png" are set as the window's
// _NET_WM_ICON property, which window managers and task bars read. An
// installed game ships the icon once, in the desktop's icon theme beside its
// data folder ("share/icons/hicolor/16x16/apps/torvane.png" beside
// "share/games/torvane"), and takes it from there.

// Sets the icon of the window whose GL context is current. Sizes whose picture
// is missing are left out; returns false when none could be set.
bool SetWindowIcon();
