/*
 * Resolves the path, builds a null-terminated argument list with the resolved path first, and
 * replaces the process image.
 */
#include "platform/Exec.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

int ExecProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    const std::string real = ResolvePath(path);
    if (real.empty())
        return ENOENT;
    std::vector<char*> argv = {const_cast<char*>(real.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A successful execv discards the stdio buffers, so pending output would be lost.
    std::fflush(nullptr);
    execv(real.c_str(), argv.data());
    return errno;
}
