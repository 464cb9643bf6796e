#pragma once
// The built game folder as a new player finds it, copied for a test.
//
// build/game is also where a player plays, so it may hold their options, their
// progress and the leftovers of an interrupted write. A copy takes what the
// build made and then puts the shipped options (the source's data/Options.ini)
// in place of the player's, with no progress and no temporary file, so a test
// never depends on what anybody played.

#include <initializer_list>
#include <string>

// Copies the entries `names` of the built game folder (every entry when the
// list is empty) into the existing folder target, then resets F/I as above.
void CopyFreshGame(const std::string& target, std::initializer_list<const char*> names = {});

// The same from another game folder.
void CopyFreshGameFrom(const std::string& game, const std::string& target,
                       std::initializer_list<const char*> names = {});
