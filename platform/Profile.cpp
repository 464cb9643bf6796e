#include "platform/Profile.h"

#include "platform/Paths.h"
#include "platform/SaveFailure.h"

#include <atomic>
#include <string_view>
#include <unordered_set>

namespace {

// Every profile file of the game (options, progress, particle definitions) is a
// few kilobytes; a megabyte leaves room for thousands of level sets.
constexpr std::size_t kProfileFileCap = 1 << 20;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name as compared: a zero byte (a damaged file) ends it.
std::string_view UpToZero(std::string_view name)
{
    const std::size_t zero = name.find('\0');
    return zero == std::string_view::npos ? name : name.substr(0, zero);
}

bool SameName(std::string_view a, std::string_view b)
{
    return SameWithoutCase(UpToZero(a), UpToZero(b));
}

std::string_view Trim(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r'))
        --last;
    return text.substr(first, last - first);
}

// One line of a profile file and what it means. The views point into the
// file's text, so that reading a file costs no more than the file itself.
struct Line {
    enum Kind { Other, Section, Entry };
    std::string_view raw;  // without its line end (and without a '\r' before it)
    Kind kind = Other;
    std::string_view name;   // section name or key
    std::string_view value;  // value of an entry
    bool crlf = false;       // the line ended with "\r\n"
};

Line Classify(std::string_view raw)
{
    Line line;
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        line.crlf = true;
    }
    line.raw = raw;
    std::string_view text = Trim(raw);
    if (text.empty() || text[0] == ';' || text[0] == '#')
        return line;
    if (text[0] == '[') {
        std::size_t close = text.find(']');
        line.kind = Line::Section;
        line.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = Line::Entry;
    line.name = Trim(text.substr(0, equals));
    line.value = Trim(text.substr(equals + 1));
    return line;
}

// Walks the lines of a text one at a time.
class LineReader {
public:
    explicit LineReader(std::string_view contents)
        : text(contents)
    {}

    bool Next(Line& line)
    {
        if (start >= text.size())
            return false;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        line = Classify(text.substr(start, end - start));
        start = end + 1;
        return true;
    }

private:
    std::string_view text;
    std::size_t start = 0;
};

// Reads may come from more than one thread (the game's and a tool's workers).
std::atomic<std::size_t> fileReads{0};

eFileRead ReadProfileFile(const char* path, std::string& contents)
{
    ++fileReads;
    return ReadRegularFile(path, contents, kProfileFileCap);
}

std::string ReadProfileText(const char* path)
{
    std::string contents;  // left empty by a file that is missing or refused
    if (path)
        ReadProfileFile(path, contents);
    return contents;
}

std::size_t CopyCut(std::string_view text, char* buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return 0;
    std::size_t n = text.size() < bufferSize - 1 ? text.size() : bufferSize - 1;
    text.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

// The keys of one section that a write sets, in the order given.
struct SectionWrite {
    std::string_view section;
    std::vector<const cProfileEntry*> entries;  // one per key; the last value given wins
    std::vector<bool> done;
    bool found = false;  // its first header was met
};

// The text of a profile file with the entries set: an existing key keeps its
// place (the first of its name in the first section of that name), a new key
// goes after the last line of its section that is not blank, a new section at
// the end of the file after a blank line. Every other line stays as it was.
std::string ApplyWrites(std::string_view text, const std::vector<cProfileEntry>& entries)
{
    std::vector<SectionWrite> sections;
    for (const cProfileEntry& entry : entries) {
        SectionWrite* target = nullptr;
        for (SectionWrite& s : sections)
            if (SameName(s.section, entry.section))
                target = &s;
        if (!target) {
            sections.push_back(SectionWrite());
            target = &sections.back();
            target->section = entry.section;
        }
        bool replaced = false;
        for (const cProfileEntry*& have : target->entries)
            if (SameName(have->key, entry.key)) {
                have = &entry;
                replaced = true;
            }
        if (!replaced)
            target->entries.push_back(&entry);
    }
    for (SectionWrite& s : sections)
        s.done.assign(s.entries.size(), false);

    // The line end of the file: CRLF when any line had one.
    bool crlf = false;
    {
        LineReader reader(text);
        Line line;
        while (!crlf && reader.Next(line))
            crlf = line.crlf;
    }
    const char* eol = crlf ? "\r\n" : "\n";

    std::string out;
    out.reserve(text.size() + 64);
    auto putLine = [&](std::string_view raw) {
        out.append(raw.data(), raw.size());
        out += eol;
    };
    auto putEntry = [&](std::string_view name, const std::string& value) {
        out.append(name.data(), name.size());
        out += '=';
        out += value;
        out += eol;
    };

    SectionWrite* current = nullptr;  // the section being copied, when a write targets it
    std::size_t blanks = 0;           // blank lines of current held back until its end
    bool lastBlank = true;            // the last line copied was blank (or there was none)
    auto endSection = [&]() {
        if (current) {
            for (std::size_t i = 0; i < current->entries.size(); ++i)
                if (!current->done[i]) {
                    putEntry(current->entries[i]->key, current->entries[i]->value);
                    current->done[i] = true;
                }
        }
        for (; blanks > 0; --blanks)
            out += eol;
        current = nullptr;
    };

    LineReader reader(text);
    Line line;
    while (reader.Next(line)) {
        const bool blank = Trim(line.raw).empty();
        if (line.kind == Line::Section) {
            endSection();
            for (SectionWrite& s : sections)
                if (!s.found && SameName(s.section, line.name)) {
                    s.found = true;
                    current = &s;
                    break;
                }
            putLine(line.raw);
        } else if (current && blank) {
            ++blanks;
        } else {
            for (; blanks > 0; --blanks)
                out += eol;
            bool put = false;
            if (current && line.kind == Line::Entry) {
                for (std::size_t i = 0; i < current->entries.size() && !put; ++i)
                    if (!current->done[i] && SameName(current->entries[i]->key, line.name)) {
                        putEntry(line.name, current->entries[i]->value);
                        current->done[i] = true;
                        put = true;
                    }
            }
            if (!put)
                putLine(line.raw);
        }
        lastBlank = blank;
    }
    endSection();

    for (SectionWrite& s : sections) {
        if (s.found)
            continue;
        if (!lastBlank)
            out += eol;
        out += '[';
        out.append(s.section.data(), s.section.size());
        out += ']';
        out += eol;
        for (const cProfileEntry* entry : s.entries)
            putEntry(entry->key, entry->value);
        lastBlank = false;
    }
    return out;
}

}  // namespace

cProfileText::cProfileText(std::string text)
{
    LineReader reader(text);
    Line line;
    while (reader.Next(line)) {
        if (line.kind == Line::Section)
            sections.push_back(Section{std::string(line.name), {}});
        else if (line.kind == Line::Entry && !sections.empty())  // keys before any section belong to none
            sections.back().entries.push_back(Entry{std::string(line.name), std::string(line.value)});
    }
}

cProfileText cProfileText::FromFile(const char* path)
{
    return cProfileText(ReadProfileText(path));
}

// The first key of that name in the first section of that name: a repeated
// section is never looked into.
bool cProfileText::Find(const char* section, const char* key, std::string_view& value) const
{
    if (!section || !key)
        return false;
    for (const Section& s : sections) {
        if (!SameName(s.name, section))
            continue;
        for (const Entry& entry : s.entries)
            if (SameName(entry.key, key)) {
                value = entry.value;
                return true;
            }
        return false;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> cProfileText::SectionEntries(const char* section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (!section)
        return entries;
    for (const Section& s : sections)
        if (SameName(s.name, section)) {
            for (const Entry& entry : s.entries)
                entries.emplace_back(entry.key, entry.value);
            break;
        }
    return entries;
}

std::size_t cProfileText::GetString(const char* section, const char* key, const char* defaultText, char* buffer,
                                    std::size_t bufferSize) const
{
    std::string_view value;
    if (Find(section, key, value))
        return CopyCut(value, buffer, bufferSize);
    return CopyCut(defaultText ? defaultText : "", buffer, bufferSize);
}

int cProfileText::GetInt(const char* section, const char* key, int defaultValue) const
{
    std::string_view value;
    if (!Find(section, key, value) || value.empty())
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (value[0] == '+' || value[0] == '-')
        negative = value[i++] == '-';
    long long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > 2147483648LL)
            number = 2147483648LL;
    }
    if (negative)
        number = -number;
    if (number > 2147483647LL)
        number = 2147483647LL;
    return static_cast<int>(number);
}

std::size_t cProfileText::GetSectionNames(char* buffer, std::size_t bufferSize) const
{
    if (!buffer || bufferSize == 0)
        return 0;
    if (bufferSize == 1) {
        buffer[0] = '\0';
        return 0;
    }
    // Room for names and their zeros is bufferSize - 1: the last byte is kept for
    // the zero that ends the list.
    std::size_t used = 0;
    const std::size_t room = bufferSize - 1;
    std::unordered_set<std::string> seen;  // names listed so far, lower-cased
    for (const Section& section : sections) {
        // A zero byte in a name (a damaged file) ends it, as it does where names
        // are compared; copied whole it would list a second name that no
        // section has.
        const std::string_view name = UpToZero(section.name);
        std::string lower(name);
        for (char& c : lower)
            c = LowerAscii(c);
        if (!seen.insert(lower).second)
            continue;
        const std::size_t left = room - used;
        if (left < 2)
            break;
        const std::size_t n = name.size() < left - 1 ? name.size() : left - 1;
        name.copy(buffer + used, n);
        used += n;
        buffer[used++] = '\0';
        if (n < name.size())
            break;
    }
    buffer[used] = '\0';
    return used;
}

std::size_t ProfileFileReads()
{
    return fileReads;
}

std::size_t ProfileGetString(const char* section, const char* key, const char* defaultText, char* buffer,
                             std::size_t bufferSize, const char* path)
{
    return cProfileText::FromFile(path).GetString(section, key, defaultText, buffer, bufferSize);
}

int ProfileGetInt(const char* section, const char* key, int defaultValue, const char* path)
{
    return cProfileText::FromFile(path).GetInt(section, key, defaultValue);
}

std::size_t ProfileGetSectionNames(char* buffer, std::size_t bufferSize, const char* path)
{
    if (!buffer || bufferSize == 0)
        return 0;
    return cProfileText::FromFile(path).GetSectionNames(buffer, bufferSize);
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !key)
        return false;
    return ProfileWriteEntries({{section, key, value ? value : ""}}, path);
}

bool ProfileWriteEntries(const std::vector<cProfileEntry>& entries, const char* path)
{
    if (!path)
        return false;
    std::string text;
    // A file that is there but cannot be read (refused, no permission) is not
    // replaced: a write would keep only the keys written and lose the rest.
    const eFileRead read = ReadProfileFile(path, text);
    if (read != eFileRead::read && read != eFileRead::missing) {
        NoteSaveFailure(ResolveWritePath(path), 0);
        return false;
    }
    if (entries.empty())
        return true;
    return WriteWholeFile(path, ApplyWrites(text, entries));
}

bool ProfileWriteSection(const char* section, const std::vector<std::pair<std::string, std::string>>& entries,
                         const char* path)
{
    if (!path || !section)
        return false;
    std::string text;
    const eFileRead read = ReadProfileFile(path, text);
    if (read != eFileRead::read && read != eFileRead::missing) {
        NoteSaveFailure(ResolveWritePath(path), 0);
        return false;
    }
    // The section's key lines go; its header, comments and blank lines stay,
    // and the entries are then written as new keys of it.
    std::string kept;
    kept.reserve(text.size());
    bool inside = false, found = false, dropped = false;
    LineReader reader(text);
    Line line;
    std::size_t start = 0;
    while (reader.Next(line)) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (line.kind == Line::Section) {
            inside = !found && SameName(line.name, section);
            found = found || inside;
        }
        if (inside && line.kind == Line::Entry)
            dropped = true;
        else
            kept.append(text, start, next - start);
        start = next;
    }
    if (entries.empty() && !dropped)
        return true;
    std::vector<cProfileEntry> writes;
    for (const auto& [key, value] : entries)
        writes.push_back({section, key, value});
    return WriteWholeFile(path, writes.empty() ? kept : ApplyWrites(kept, writes));
}

void SetProfileBeforeRenameHook(void (*hook)())
{
    SetBeforeReplaceHook(hook);
}
