#include "platform/Paths.h"

#include "platform/NameOrder.h"
#include "platform/PlayerFolders.h"
#include "platform/SaveFailure.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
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
        if (SameWithoutCase(candidate, name) && (best.empty() || LessByName(candidate, best)))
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

// The real path for a UTF-8 path, resolved where it stands (the game folder for
// a relative path): exact names first, otherwise the entry equal without case.
std::string ResolveHere(const std::string& utf8)
{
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
            std::string candidate =
                (resolved.empty() || resolved == "/") ? resolved + component : resolved + "/" + component;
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

// Where a game path is read from when the player's folders are in use, or ""
// when it is read from the game folder: the player's options once they exist
// (before, the shipped defaults), always the player's progress, a player's level
// set when one of that name exists.
std::string PlayerReadPath(const std::string& utf8)
{
    std::string name;
    switch (ClassifyGamePath(utf8, &name)) {
    case ePlayerPath::options: {
        std::string real = ResolveHere(UsedConfigFolder() + "/Options.ini");
        return Exists(real) ? real : std::string();
    }
    case ePlayerPath::progress:
        return ResolveHere(UsedDataFolder() + "/Niveaux.ini");
    case ePlayerPath::levelSet: {
        // Only a file: the listing shows no folder, so a folder must not hide a shipped set.
        std::string real = ResolveHere(UsedDataFolder() + "/Levels/" + name);
        struct stat info;
        return stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? real : std::string();
    }
    case ePlayerPath::levelFolder:
    case ePlayerPath::none:
        break;
    }
    return std::string();
}

// Where a write to a game path goes when the player's folders are in use, or ""
// for the game folder. With create, the player's folder is made when missing.
std::string PlayerWritePath(const std::string& utf8, bool create)
{
    std::string name;
    std::string folder;
    std::string file;
    switch (ClassifyGamePath(utf8, &name)) {
    case ePlayerPath::options:
        folder = UsedConfigFolder();
        file = "Options.ini";
        break;
    case ePlayerPath::progress:
        folder = UsedDataFolder();
        file = "Niveaux.ini";
        break;
    case ePlayerPath::levelSet:
        folder = ResolveHere(UsedDataFolder() + "/Levels");
        file = name;
        break;
    case ePlayerPath::levelFolder:
    case ePlayerPath::none:
        return std::string();
    }
    if (create)
        MakePlayerFolders(folder);
    return ResolveHere(folder + "/" + file);
}

// The names of the regular files of a real folder that match mask, in the
// folder's own order, converted back to Latin-1 where they fit.
std::vector<std::string> ListFolder(const std::string& realFolder, const std::string& mask)
{
    std::vector<std::string> names;
    DIR* dir = opendir(realFolder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        if (!MatchWildcard(mask.c_str(), entry->d_name) || !IsValidUtf8(entry->d_name))
            continue;
        struct stat info;
        std::string full = realFolder + "/" + entry->d_name;
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.push_back(Utf8ToLatin1(entry->d_name));
    }
    closedir(dir);
    return names;
}

void (*beforeReplaceHook)() = nullptr;
void (*replaceStepHook)(eReplaceStep) = nullptr;
void (*readStepHook)(std::size_t) = nullptr;

void ReplaceStep(eReplaceStep step)
{
    if (replaceStepHook)
        replaceStepHook(step);
}

// A refused file is named once per process: the profile reader opens the same
// file for every key it reads.
void ReportRefusedFile(const std::string& realPath, const char* reason)
{
    static std::set<std::string> reported;
    if (!reported.insert(realPath).second)
        return;
    std::fprintf(stderr, "%s: %s: %s, read as missing\n", program_invocation_short_name, realPath.c_str(), reason);
}

// Opens a file for reading only when it is a regular file. The open itself does
// not block (a FIFO without a writer would wait for ever); once fstat has shown
// a regular file, reads block again as usual. Returns -1 and sets refused when
// the path names something else (a FIFO, a device, a folder).
int OpenRegularFile(const std::string& realPath, bool& refused, struct stat& info)
{
    refused = false;
    int fd = open(realPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refused = true;
        close(fd);
        ReportRefusedFile(realPath, "not a regular file");
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// True when name is that of a temporary file ReplaceFileAtomically makes for the
// file `base`: "." + base + "." + the six letters or digits mkstemp chose.
bool IsTemporaryNameOf(const std::string& name, const std::string& base)
{
    const std::size_t prefix = base.size() + 2;
    if (name.size() != prefix + 6 || name[0] != '.' || name.compare(1, base.size(), base) != 0 ||
        name[base.size() + 1] != '.')
        return false;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file at realPath with data: a temporary file in the same folder,
// synced, then renamed over the old one, then the folder synced.
bool ReplaceFileAtomically(const std::string& realPath, const std::string& data, int* error)
{
    std::size_t slash = realPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : realPath.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? realPath : realPath.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');

    // The reason of the first step that fails, for the player (SaveFailure.h).
    int failure = 0;
    const auto done = [&failure](bool ok) {
        if (!ok && failure == 0)
            failure = errno != 0 ? errno : EIO;
        return ok;
    };

    errno = 0;
    int fd = mkstemp(tempName.data());
    if (!done(fd >= 0)) {
        NoteSaveFailure(realPath, failure);
        if (error)
            *error = failure;
        return false;
    }
    ReplaceStep(eReplaceStep::temporaryCreated);

    mode_t mode = 0644;
    struct stat old;
    if (stat(realPath.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // Written in two halves so that a test can stop the save in its middle.
    const std::size_t half = data.size() / 2;
    bool ok = done(fchmod(fd, mode) == 0) && done(WriteAll(fd, data.substr(0, half)));
    if (ok) {
        ReplaceStep(eReplaceStep::halfWritten);
        ok = done(WriteAll(fd, data.substr(half)));
    }
    if (ok) {
        ReplaceStep(eReplaceStep::beforeSync);
        ok = done(fsync(fd) == 0);
    }
    if (ok)
        ReplaceStep(eReplaceStep::afterSync);
    ok = done(close(fd) == 0) && ok;
    if (ok) {
        ReplaceStep(eReplaceStep::beforeRename);
        if (beforeReplaceHook)
            beforeReplaceHook();
    }
    if (!ok || !done(rename(tempName.data(), realPath.c_str()) == 0)) {
        unlink(tempName.data());
        NoteSaveFailure(realPath, failure);
        if (error)
            *error = failure;
        return false;
    }
    ReplaceStep(eReplaceStep::afterRename);
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool IsWriteMode(const char* mode)
{
    return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

}  // namespace

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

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
    if (UsingPlayerFolders()) {
        std::string player = PlayerReadPath(utf8);
        if (!player.empty())
            return player;
    }
    return ResolveHere(utf8);
}

std::string ResolveWritePath(const std::string& path)
{
    std::string utf8 = Latin1ToUtf8(path);
    if (UsingPlayerFolders()) {
        std::string player = PlayerWritePath(utf8, true);
        if (!player.empty())
            return player;
    }
    return ResolveHere(utf8);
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

std::FILE* OpenFile(const std::string& path, const char* mode, unsigned long long maxBytes)
{
    if (path.empty())
        return nullptr;
    if (IsWriteMode(mode))
        return std::fopen(ResolveWritePath(path).c_str(), mode);
    bool refused = false;
    struct stat info;
    const std::string real = ResolvePath(path);
    int fd = OpenRegularFile(real, refused, info);
    if (fd < 0)
        return nullptr;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        ReportRefusedFile(real, ("larger than " + std::to_string(maxBytes) + " bytes").c_str());
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

std::vector<std::string> ListFiles(const std::string& pattern)
{
    std::string utf8 = Latin1ToUtf8(pattern);
    std::size_t slash = utf8.rfind('/');
    std::string folder = slash == std::string::npos ? "." : utf8.substr(0, slash == 0 ? 1 : slash);
    std::string mask = slash == std::string::npos ? utf8 : utf8.substr(slash + 1);

    std::vector<std::string> names;
    if (UsingPlayerFolders() && ClassifyGamePath(folder) == ePlayerPath::levelFolder) {
        // The player's sets first; a shipped set of the same name (without case,
        // as opening it would match) gives way to the player's.
        names = ListFolder(ResolveHere(UsedDataFolder() + "/Levels"), mask);
        const std::size_t own = names.size();
        for (const std::string& name : ListFolder(ResolveHere(folder), mask)) {
            bool hidden = false;
            for (std::size_t i = 0; i < own && !hidden; ++i)
                hidden = SameWithoutCase(names[i], name);
            if (!hidden)
                names.push_back(name);
        }
    } else {
        names = ListFolder(ResolveHere(folder), mask);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessByName(a, b); });
    return names;
}

bool RemoveFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::string utf8 = Latin1ToUtf8(path);
    std::string real = UsingPlayerFolders() ? PlayerWritePath(utf8, false) : std::string();
    if (real.empty())
        real = ResolveHere(utf8);
    return unlink(real.c_str()) == 0;
}

eFileRead ReadRegularFile(const std::string& path, std::string& contents, std::size_t maxBytes)
{
    contents.clear();
    if (path.empty())
        return eFileRead::missing;
    const std::string real = ResolvePath(path);
    bool refused = false;
    struct stat info;
    int fd = OpenRegularFile(real, refused, info);
    if (fd < 0)
        return refused                               ? eFileRead::refused
               : errno == ENOENT || errno == ENOTDIR ? eFileRead::missing
                                                     : eFileRead::failed;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        ReportRefusedFile(real, ("larger than " + std::to_string(maxBytes) + " bytes").c_str());
        return eFileRead::refused;
    }
    // The size is only a hint (the file may grow while it is read): reading stops
    // one byte past the cap.
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    eFileRead result = eFileRead::read;
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = eFileRead::failed;
            break;
        }
        if (n == 0)
            break;
        contents.append(chunk, static_cast<std::size_t>(n));
        if (readStepHook)
            readStepHook(contents.size());
        if (contents.size() > maxBytes) {
            ReportRefusedFile(real, ("larger than " + std::to_string(maxBytes) + " bytes").c_str());
            result = eFileRead::refused;
            break;
        }
    }
    close(fd);
    if (result != eFileRead::read)
        contents.clear();
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes)
{
    return ReadRegularFile(path, contents, maxBytes) == eFileRead::read;
}

long long RegularFileSize(const std::string& path)
{
    if (path.empty())
        return -1;
    struct stat info;
    if (stat(ResolvePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<long long>(info.st_size);
}

bool IsFileWithinCap(const std::string& path, std::size_t maxBytes)
{
    const long long size = RegularFileSize(path);
    if (size < 0)
        return false;
    if (static_cast<unsigned long long>(size) > maxBytes) {
        ReportRefusedFile(ResolvePath(path), ("larger than " + std::to_string(maxBytes) + " bytes").c_str());
        return false;
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& path)
{
    if (path.empty())
        return 0;
    const std::string real = ResolveWritePath(path);
    const std::size_t slash = real.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : real.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameOf(name, base))
            continue;
        struct stat info;
        const std::string full = folder + "/" + name;
        if (lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(full.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

bool WriteWholeFile(const std::string& path, const std::string& contents, int* error)
{
    if (path.empty()) {
        if (error)
            *error = ENOENT;
        return false;
    }
    return ReplaceFileAtomically(ResolveWritePath(path), contents, error);
}

void SetBeforeReplaceHook(void (*hook)())
{
    beforeReplaceHook = hook;
}

void LetOversizedWritesFail()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void SetReplaceStepHook(void (*hook)(eReplaceStep))
{
    replaceStepHook = hook;
}

void SetReadStepHook(void (*hook)(std::size_t bytesSoFar))
{
    readStepHook = hook;
}
