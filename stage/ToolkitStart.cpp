#include "stage/ToolkitStart.h"

#include "platform/Language.h"
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

const char* programName = "torvane";

// The toolkit expects an error handler not to return: it would go on with
// what failed. Nothing else runs on the way out, since the toolkit's state
// is broken.
[[noreturn]] void ToolkitError(const char* format, va_list arguments)
{
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    std::fprintf(stderr, TrUtf8("%s : affichage impossible : %s\n"), programName, message);
    std::fflush(nullptr);
    std::_Exit(kToolkitFailedStatus);
}

}  // namespace

void StartToolkit(const char* program, int* argc, char** argv)
{
    programName = program;
    glutInitErrorFunc(ToolkitError);
    glutInit(argc, argv);
}
