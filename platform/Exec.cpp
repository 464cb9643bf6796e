#include "platform/Exec.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

int ExecProgram(const std::string& path)
{
    const std::string real = ResolvePath(path);
    if (real.empty())
        return ENOENT;
    std::fflush(nullptr);
    char* argv[] = {const_cast<char*>(real.c_str()), nullptr};
    execv(real.c_str(), argv);
    return errno;
}
