#include "Profile.h"

#include "Paths.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r'))
        --last;
    return text.substr(first, last - first);
}

// One line of a profile file, as read, with what it means.
struct Line {
    enum Kind { Other, Section, Entry };
    std::string raw;
    Kind kind = Other;
    std::string name;   // section name or key
    std::string value;  // value of an entry
};

// A profile file held as its lines, so that a write can keep everything else.
struct ProfileText {
    std::vector<Line> lines;
    bool crlf = false;

    void Parse(const std::string& contents)
    {
        std::size_t start = 0;
        while (start < contents.size()) {
            std::size_t end = contents.find('\n', start);
            if (end == std::string::npos)
                end = contents.size();
            std::string raw = contents.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();
                crlf = true;
            }
            lines.push_back(Classify(raw));
            start = end + 1;
        }
    }

    static Line Classify(const std::string& raw)
    {
        Line line;
        line.raw = raw;
        std::string text = Trim(raw);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            return line;
        if (text[0] == '[') {
            std::size_t close = text.find(']');
            line.kind = Line::Section;
            line.name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            return line;
        }
        std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            return line;
        line.kind = Line::Entry;
        line.name = Trim(text.substr(0, equals));
        line.value = Trim(text.substr(equals + 1));
        return line;
    }

    // Index of the header of the first section with this name, or -1.
    long FindSection(const char* section) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && SameName(lines[i].name, section))
                return static_cast<long>(i);
        return -1;
    }

    // One past the last line of the section whose header is at index header.
    std::size_t SectionEnd(long header) const
    {
        std::size_t i = static_cast<std::size_t>(header) + 1;
        while (i < lines.size() && lines[i].kind != Line::Section)
            ++i;
        return i;
    }

    const Line* FindEntry(const char* section, const char* key) const
    {
        long header = FindSection(section);
        if (header < 0)
            return nullptr;
        std::size_t end = SectionEnd(header);
        for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
            if (lines[i].kind == Line::Entry && SameName(lines[i].name, key))
                return &lines[i];
        return nullptr;
    }

    void Set(const char* section, const char* key, const char* value)
    {
        Line entry;
        entry.kind = Line::Entry;
        entry.name = key;
        entry.value = value;
        long header = FindSection(section);
        if (header < 0) {
            if (!lines.empty() && !Trim(lines.back().raw).empty())
                lines.push_back(Line());
            Line head;
            head.kind = Line::Section;
            head.name = section;
            head.raw = std::string("[") + section + "]";
            lines.push_back(head);
            entry.raw = entry.name + "=" + entry.value;
            lines.push_back(entry);
            return;
        }
        std::size_t end = SectionEnd(header);
        for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
            if (lines[i].kind == Line::Entry && SameName(lines[i].name, key)) {
                lines[i].value = value;
                lines[i].raw = lines[i].name + "=" + value;
                return;
            }
        }
        // New key: after the section's last non-blank line, before the blank
        // lines that separate it from the next section.
        std::size_t at = end;
        while (at > static_cast<std::size_t>(header) + 1 && Trim(lines[at - 1].raw).empty())
            --at;
        entry.raw = entry.name + "=" + entry.value;
        lines.insert(lines.begin() + static_cast<long>(at), entry);
    }

    std::string Text() const
    {
        std::string out;
        const char* eol = crlf ? "\r\n" : "\n";
        for (const Line& line : lines) {
            out += line.raw;
            out += eol;
        }
        return out;
    }
};

ProfileText ReadProfile(const char* path)
{
    ProfileText profile;
    std::string contents;
    if (path && ReadWholeFile(path, contents))
        profile.Parse(contents);
    return profile;
}

std::size_t CopyCut(const std::string& text, char* buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return 0;
    std::size_t n = text.size() < bufferSize - 1 ? text.size() : bufferSize - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace

std::size_t ProfileGetString(const char* section, const char* key, const char* defaultText,
                             char* buffer, std::size_t bufferSize, const char* path)
{
    ProfileText profile = ReadProfile(path);
    const Line* entry = section && key ? profile.FindEntry(section, key) : nullptr;
    if (entry)
        return CopyCut(entry->value, buffer, bufferSize);
    return CopyCut(defaultText ? defaultText : "", buffer, bufferSize);
}

int ProfileGetInt(const char* section, const char* key, int defaultValue, const char* path)
{
    ProfileText profile = ReadProfile(path);
    const Line* entry = section && key ? profile.FindEntry(section, key) : nullptr;
    if (!entry || entry->value.empty())
        return defaultValue;
    const char* p = entry->value.c_str();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(value);
}

std::size_t ProfileGetSectionNames(char* buffer, std::size_t bufferSize, const char* path)
{
    if (!buffer || bufferSize == 0)
        return 0;
    if (bufferSize == 1) {
        buffer[0] = '\0';
        return 0;
    }
    ProfileText profile = ReadProfile(path);
    std::vector<std::string> names;
    for (const Line& line : profile.lines) {
        if (line.kind != Line::Section)
            continue;
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || SameName(name, line.name.c_str());
        if (!seen)
            names.push_back(line.name);
    }
    // Room for names and their zeros is bufferSize - 1: the last byte is kept for
    // the zero that ends the list.
    std::size_t used = 0;
    std::size_t room = bufferSize - 1;
    for (const std::string& name : names) {
        std::size_t left = room - used;
        if (left < 2)
            break;
        // A zero byte in a name (a damaged file) ends it, as it does where names
        // are compared; copied whole it would list a second name that no
        // section has.
        const std::size_t length = std::strlen(name.c_str());
        std::size_t n = length < left - 1 ? length : left - 1;
        std::memcpy(buffer + used, name.data(), n);
        used += n;
        buffer[used++] = '\0';
        if (n < length)
            break;
    }
    buffer[used] = '\0';
    return used;
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !key || !path)
        return false;
    ProfileText profile = ReadProfile(path);
    profile.Set(section, key, value ? value : "");
    return WriteWholeFile(path, profile.Text());
}

void SetProfileBeforeRenameHook(void (*hook)())
{
    SetBeforeReplaceHook(hook);
}
