#include "GameFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool HasDataFolder()
{
    struct stat info;
    return stat("F", &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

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
    if (HasDataFolder())
        return true;
    const std::string folder = ExecutableFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0)
        return false;
    return HasDataFolder();
}
