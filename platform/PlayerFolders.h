#pragma once
// The player's own folders.
//
// An installed game's folder belongs to the system: it cannot be written, and
// several players share it. The files the game writes then live in the player's
// home, after the XDG base directory rules:
//   "./F/I/Options.ini"  -> $XDG_CONFIG_HOME/torvane/Options.ini (~/.config/torvane/)
//   "./F/I/Niveaux.ini"  -> $XDG_DATA_HOME/torvane/Niveaux.ini   (~/.local/share/torvane/)
// and level sets the player adds in $XDG_DATA_HOME/torvane/Levels/ join the
// shipped ones: "./Levels/<name>" is the player's file when one of that name
// exists.
//
// This file only knows the folders and which game paths belong to the player;
// the path layer (Paths.h) applies the mapping, so the game keeps writing its
// own names. Until UsePlayerFolders is called everything stays in the game
// folder, as in a build's game folder.

#include <string>

// $XDG_CONFIG_HOME/torvane, or ~/.config/torvane; "" when no home is known.
// A relative XDG value is ignored, as the XDG rules ask.
std::string PlayerConfigFolder();

// $XDG_DATA_HOME/torvane, or ~/.local/share/torvane; "" when no home is known.
std::string PlayerDataFolder();

// Sends the player's files to these absolute folders from now on. Two empty
// strings bring everything back to the game folder.
void UsePlayerFolders(const std::string& configFolder, const std::string& dataFolder);
bool UsingPlayerFolders();
const std::string& UsedConfigFolder();
const std::string& UsedDataFolder();

// What a game path (relative to the game folder, UTF-8) is to the player's
// folders. Names compare without case, "." components and doubled slashes are
// ignored: "./f/i//OPTIONS.INI" is the options file.
enum class ePlayerPath {
    none,         // stays in the game folder
    options,      // F/I/Options.ini
    progress,     // F/I/Niveaux.ini
    levelFolder,  // Levels
    levelSet,     // Levels/<name>; the name is returned in `name`
};
ePlayerPath ClassifyGamePath(const std::string& path, std::string* name = nullptr);

// Creates a folder and its missing parents (new ones private to the player, as
// the XDG rules ask). True when the folder exists afterwards.
bool MakePlayerFolders(const std::string& folder);
