#pragma once
// Finding the game folder, and where the files the game writes live.
//
// The game reads everything relative to its working folder ("./F/...",
// "./Levels/..."). Wherever it is started from (a desktop launcher, a terminal
// in another folder), it first changes to the folder of its own executable,
// where the build puts the data; an installed game finds its data beside the folder of
// its programs, in kInstalledDataFolder, wherever the installation prefix put
// both. No path is compiled in.
//
// A build's game folder is the player's own: the options and the progress stay
// in it. An installed game's folder belongs to the system, so those files go to
// the player's folders (PlayerFolders.h).

#include <string>

// The installed data folder, relative to the installed programs' folder:
// <prefix>/games/torvane reads <prefix>/share/games/torvane.
constexpr const char* kInstalledDataFolder = "../share/games/torvane";

// The folder that holds the running executable, or an empty string when the
// system cannot tell.
std::string ExecutableFolder();

// Changes to the executable's folder when it holds an "F" folder, otherwise to
// the installed data folder beside it when that holds one; only when neither
// does, the working folder stays. Then chooses where the player's files live
// (ChoosePlayerFolders). Returns true when the working folder holds an "F"
// folder afterwards.
bool EnterGameFolder();

// For the game folder that is the working folder: uses the player's folders
// when it is the installed data folder or when its "F/I" cannot be written,
// otherwise keeps everything in the game folder. With the player's folders, the
// first start copies the shipped options into the player's. Returns true when
// the player's folders are in use.
bool ChoosePlayerFolders();

// Where another program of the game is: "./name" when the game folder holds it
// (a build's game folder), otherwise beside the running executable (installed
// programs live apart from their data).
std::string ProgramPath(const std::string& name);
