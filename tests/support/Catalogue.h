#pragma once
// A gettext catalogue (.po) read for the tests: every French text of the game
// beside its translation, to check what a screen shows against them.

#include <string>
#include <vector>

namespace catalogue {

struct cEntry {
    std::string context;  // msgctxt, empty when none
    std::string french;   // msgid (msgid_plural for the plural form), UTF-8
    std::string translated;
};

// The entries of the .po file at path, the header left out; a text with plural
// forms gives an entry for each (the first form and the others). Empty when the
// file cannot be read.
std::vector<cEntry> Read(const std::string& path);

}  // namespace catalogue
