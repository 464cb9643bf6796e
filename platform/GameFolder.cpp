#include "platform/GameFolder.h"

#include "platform/Paths.h"
#include "platform/PlayerFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool HasDataFolder(const std::string& folder)
{
    struct stat info;
    return stat((folder + "/F").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    struct stat x;
    struct stat y;
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The superuser passes every permission check, so a folder marked read-only
// (an installed tree, a player's deliberate choice) would still be written by a
// game started with sudo. Such a folder counts as not writable for it too.
bool CanWriteFolder(const std::string& folder)
{
    struct stat info;
    if (access(folder.c_str(), W_OK) != 0 || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return geteuid() != 0 || (info.st_mode & 0222) != 0;
}

}  // namespace

std::string ExecutableFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size() - 1)
        return std::string();
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool EnterGameFolder()
{
    // The data beside the program comes first, so that a working folder that
    // happens to hold an unrelated (or empty) "F" is never taken for the game's.
    const std::string folder = ExecutableFolder();
    std::string target;
    if (!folder.empty()) {
        const std::string installed = folder + "/" + kInstalledDataFolder;
        if (HasDataFolder(folder))
            target = folder;
        else if (HasDataFolder(installed))
            target = installed;
    }
    // Only a program with no data of its own (a test, a copied binary) plays
    // from the working folder.
    if (!target.empty() && chdir(target.c_str()) != 0)
        return false;
    if (!HasDataFolder("."))
        return false;
    ChoosePlayerFolders();
    return true;
}

bool ChoosePlayerFolders()
{
    const std::string executable = ExecutableFolder();
    const bool installed = !executable.empty() && SameFolder(".", executable + "/" + kInstalledDataFolder);
    if (!installed && CanWriteFolder(ResolvePath("./F/I"))) {
        UsePlayerFolders(std::string(), std::string());
        return false;
    }
    const std::string config = PlayerConfigFolder();
    const std::string data = PlayerDataFolder();
    if (config.empty() || data.empty()) {
        // No home to write into: the game still runs, its writes simply fail.
        UsePlayerFolders(std::string(), std::string());
        return false;
    }
    UsePlayerFolders(config, data);

    // First start: the player's options begin as the shipped ones. Until the copy
    // exists the shipped file is read, so a failed copy loses nothing.
    const std::string options = "./F/I/Options.ini";
    std::string defaults;
    if (!IsRegularFile(ResolveWritePath(options)) && ReadWholeFile(options, defaults, std::size_t(1) << 20))
        WriteWholeFile(options, defaults);
    return true;
}

std::string ProgramPath(const std::string& name)
{
    const std::string here = "./" + name;
    const std::string folder = ExecutableFolder();
    if (IsRegularFile(here) || folder.empty() || SameFolder(".", folder))
        return here;
    return folder + "/" + name;
}
