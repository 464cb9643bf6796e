#include "Paths.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (extra > 0 && i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWithoutCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// Orders names without case; names equal without case fall back to their bytes,
// so the order never depends on the folder's own order.
bool LessWithoutCase(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name without case, or "" when none does.
// When several match, the first in sorted order is taken.
std::string FindEntryWithoutCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return std::string();
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (SameWithoutCase(candidate, name) && (best.empty() || LessWithoutCase(candidate, best)))
            best = candidate;
    }
    closedir(dir);
    return best;
}

bool MatchWildcard(const char* pattern, const char* name)
{
    // Iterative glob with backtracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

std::string Latin1ToUtf8(const std::string& text)
{
    if (IsValidUtf8(text))
        return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& text)
{
    if (!IsValidUtf8(text))
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += text[i];
        } else if (c == 0xC2 || c == 0xC3) {
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
            ++i;
        } else {
            return text;
        }
    }
    return out;
}

std::string ResolvePath(const std::string& path)
{
    std::string utf8 = Latin1ToUtf8(path);
    if (utf8.empty() || Exists(utf8))
        return utf8;

    std::string resolved;
    std::size_t start = 0;
    bool absolute = utf8[0] == '/';
    if (absolute) {
        resolved = "/";
        start = 1;
    }
    bool lost = false;  // a component matched nothing: keep the rest as written
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('/', start);
        if (end == std::string::npos)
            end = utf8.size();
        std::string component = utf8.substr(start, end - start);
        std::string folder = resolved.empty() ? "." : resolved;
        std::string next = component;
        if (!lost && !component.empty() && component != "." && component != "..") {
            std::string candidate = (resolved.empty() || resolved == "/") ? resolved + component
                                                                          : resolved + "/" + component;
            if (!Exists(candidate)) {
                std::string match = FindEntryWithoutCase(folder, component);
                if (match.empty())
                    lost = true;
                else
                    next = match;
            }
        }
        if (resolved.empty() || resolved == "/")
            resolved += next;
        else
            resolved += "/" + next;
        if (end == utf8.size())
            break;
        if (component.empty() && resolved.back() != '/')
            resolved += "/";
        start = end + 1;
    }
    return resolved;
}

bool PathExists(const std::string& path)
{
    return !path.empty() && Exists(ResolvePath(path));
}

bool IsRegularFile(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    if (path.empty())
        return nullptr;
    return std::fopen(ResolvePath(path).c_str(), mode);
}

std::vector<std::string> ListFiles(const std::string& pattern)
{
    std::vector<std::string> names;
    std::string utf8 = Latin1ToUtf8(pattern);
    std::size_t slash = utf8.rfind('/');
    std::string folder = slash == std::string::npos ? "." : utf8.substr(0, slash == 0 ? 1 : slash);
    std::string mask = slash == std::string::npos ? utf8 : utf8.substr(slash + 1);
    std::string realFolder = ResolvePath(folder);

    DIR* dir = opendir(realFolder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        if (!MatchWildcard(mask.c_str(), entry->d_name))
            continue;
        struct stat info;
        std::string full = realFolder + "/" + entry->d_name;
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.push_back(Utf8ToLatin1(entry->d_name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessWithoutCase);
    return names;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && unlink(ResolvePath(path).c_str()) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    contents.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        contents.append(chunk, n);
        if (n < sizeof chunk) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}
