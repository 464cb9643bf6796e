/*
 * Reads a .po file line by line into a map of fields and turns each finished block into entries. A
 * keyword line starts a field, a quoted line after it is joined to that same field, and a blank
 * line closes the block through flush, which also empties the map for the next one.
 */
#include "tests/support/Catalogue.h"

#include <fstream>
#include <map>
#include <sstream>

namespace catalogue {

namespace {

// The text of one quoted line of a .po file, its escapes undone.
std::string Unquote(const std::string& line)
{
    const std::size_t open = line.find('"'), close = line.rfind('"');
    std::string out;
    if (open == std::string::npos || close <= open)
        return out;
    for (std::size_t i = open + 1; i < close; ++i) {
        // A backslash just before the closing quote has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 >= close) {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace

std::vector<cEntry> Read(const std::string& path)
{
    std::ifstream in(path);
    std::vector<cEntry> entries;
    std::map<std::string, std::string> fields;  // msgctxt, msgid, msgid_plural, msgstr, msgstr[n]
    std::string current;
    auto flush = [&] {
        // The header is the block with an empty msgid. A missing msgctxt reads as an empty string,
        // since operator[] creates it.
        if (fields.count("msgid") && !fields["msgid"].empty()) {
            if (fields.count("msgid_plural")) {
                entries.push_back({fields["msgctxt"], fields["msgid"], fields["msgstr[0]"]});
                entries.push_back({fields["msgctxt"], fields["msgid_plural"], fields["msgstr[1]"]});
            } else {
                entries.push_back({fields["msgctxt"], fields["msgid"], fields["msgstr"]});
            }
        }
        fields.clear();
        current.clear();
    };
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            flush();
        } else if (line[0] == '#') {
            continue;
        } else if (line[0] == '"') {
            fields[current] += Unquote(line);
        } else {
            current = line.substr(0, line.find(' '));
            fields[current] = Unquote(line);
        }
    }
    // The last block may end with the file, without a blank line.
    flush();
    return entries;
}

}  // namespace catalogue
