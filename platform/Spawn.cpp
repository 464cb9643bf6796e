#include "platform/Spawn.h"

#include "platform/Paths.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool StartProgram(const std::string& path)
{
    std::string real = ResolvePath(path);
    if (real.empty() || access(real.c_str(), X_OK) != 0)
        return false;

    // An intermediate child starts the program and exits at once; the program is
    // then adopted by init, so it never becomes our zombie and we never wait for
    // it. The intermediate child's exit status says whether the start worked.
    pid_t middle = fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        setsid();
        char* argv[] = {const_cast<char*>(real.c_str()), nullptr};
        pid_t program;
        int rc = posix_spawn(&program, real.c_str(), nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(middle, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
