#pragma once
// Finding the game folder.
//
// The game reads everything relative to its working folder ("./F/...",
// "./Levels/..."). Started from elsewhere (a desktop launcher, a terminal in
// another folder), it first changes to the folder of its own executable, where
// the build puts the data.

#include <string>

// The folder that holds the running executable, or an empty string when the
// system cannot tell.
std::string ExecutableFolder();

// When the working folder holds no "F" folder, changes to the executable's
// folder. Returns true when the working folder holds an "F" folder afterwards.
bool EnterGameFolder();
