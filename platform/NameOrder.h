#pragma once
// The order in which the game lists names: level sets on the choice screen,
// files of a folder, sets in the level tool.
//
// Names compare as a reader of French expects, not by their bytes: without
// case and without accents first ("Défis" before "Duo", "Énigmes" among the
// E's, "Œuvre" as "oeuvre"); names equal so far then compare by their accents
// (the plain letter first: "Defis" before "Défis"), then by case (small letters
// first), and last by their bytes, so two different names never tie and the
// order never depends on the folder's own.
//
// A name may be Latin-1 (as the game holds it) or UTF-8 (as the file system
// spells it): valid UTF-8 is read as UTF-8, anything else as Latin-1, so the
// same name in either form sorts to the same place.

#include <string_view>

// Whether a comes before b. A strict weak order: equal names are neither less.
bool LessByName(std::string_view a, std::string_view b);
