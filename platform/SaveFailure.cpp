#include "platform/SaveFailure.h"

#include "platform/Language.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {

std::mutex guard;
bool noted = false;  // a failure was said in this run
bool taken = false;  // and handed to the shell
cSaveFailure first;

}  // namespace

void NoteSaveFailure(const std::string& realPath, int error)
{
    std::lock_guard<std::mutex> lock(guard);
    if (noted)
        return;
    noted = true;
    // Named from the root: the game works in its own folder, not the player's.
    char here[4096];
    first.path = realPath.empty() || realPath[0] == '/' || !getcwd(here, sizeof here)
                     ? realPath
                     : std::string(here) + "/" + (realPath.rfind("./", 0) == 0 ? realPath.substr(2) : realPath);
    first.error = error;
    const char* reason =
        error != 0 ? std::strerror(error) : TrUtf8("le fichier en place ne peut pas être lu, il est gardé tel quel");
    std::fprintf(stderr, TrUtf8("%s : sauvegarde impossible de %s : %s\n"), program_invocation_short_name,
                 first.path.c_str(), reason);
}

bool TakeSaveFailure(cSaveFailure& failure)
{
    std::lock_guard<std::mutex> lock(guard);
    if (!noted || taken)
        return false;
    taken = true;
    failure = first;
    return true;
}

void ForgetSaveFailure()
{
    std::lock_guard<std::mutex> lock(guard);
    noted = false;
    taken = false;
    first = cSaveFailure();
}
