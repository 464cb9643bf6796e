/*
 * Works out where a player's settings and data live, remembers the pair of folders in use, and
 * sorts game paths by whether they belong there. PlayerConfigFolder and PlayerDataFolder only
 * compute a path from the environment; the remembered pair changes through UsePlayerFolders alone.
 * ClassifyGamePath looks at the text of a path and not at that pair, so its answer is the same
 * whether or not the folders are set.
 */
#include "platform/PlayerFolders.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kGameName = "torvane";

std::string configFolder;
std::string dataFolder;

// The player's home: $HOME when it is an absolute path, else the password entry.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(geteuid()))
        if (entry->pw_dir && entry->pw_dir[0] == '/')
            return entry->pw_dir;
    return std::string();
}

// $variable when it holds an absolute path, otherwise the home folder followed
// by fallback; then the game's own folder inside it.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return std::string(value) + "/" + kGameName;
    const std::string home = HomeFolder();
    if (home.empty())
        return std::string();
    // A home of "/" gives "/.config/torvane", without a doubled slash.
    return home + (home.back() == '/' ? "" : "/") + fallback + "/" + kGameName;
}

bool Is(const std::string& component, const char* name)
{
    return strcasecmp(component.c_str(), name) == 0;
}

}  // namespace

std::string PlayerConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string PlayerDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

void UsePlayerFolders(const std::string& config, const std::string& data)
{
    configFolder = config;
    dataFolder = data;
}

bool UsingPlayerFolders()
{
    // One folder without the other counts as not in use.
    return !configFolder.empty() && !dataFolder.empty();
}

const std::string& UsedConfigFolder()
{
    return configFolder;
}

const std::string& UsedDataFolder()
{
    return dataFolder;
}

ePlayerPath ClassifyGamePath(const std::string& path, std::string* name)
{
    if (path.empty() || path[0] == '/')
        return ePlayerPath::none;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes size() so that a path ending in a slash takes one last, empty part, which
    // is dropped: "Levels/" still yields one part.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        // Refused wherever it stands, so "Levels/../F/I/Options.ini" is none and not the options
        // file.
        if (part == "..")
            return ePlayerPath::none;
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.size() == 3 && Is(parts[0], "F") && Is(parts[1], "I")) {
        if (Is(parts[2], "Options.ini"))
            return ePlayerPath::options;
        if (Is(parts[2], "Niveaux.ini"))
            return ePlayerPath::progress;
    }
    if (!parts.empty() && Is(parts[0], "Levels")) {
        if (parts.size() == 1)
            return ePlayerPath::levelFolder;
        if (parts.size() == 2) {
            if (name)
                *name = parts[1];
            return ePlayerPath::levelSet;
        }
    }
    return ePlayerPath::none;
}

bool MakePlayerFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::size_t slash = folder.find_last_of('/');
    // Parents come first, since mkdir makes one level only; slash > 0 ends the recursion below the
    // root.
    if (slash != std::string::npos && slash > 0 && !MakePlayerFolders(folder.substr(0, slash)))
        return false;
    // EEXIST covers a folder made since the stat, and a trailing slash: for "a/b/" the recursion
    // has already made "a/b".
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
