/*
 * Appends printf-style lines to a file opened in append mode on the first call of either function.
 * The environment is read only then, so a name set later in the run changes nothing.
 */
#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* TraceFile()
{
    static std::FILE* file = [] {
        const char* name = std::getenv("TORVANE_TRACE");
        return name && *name ? std::fopen(name, "a") : nullptr;
    }();
    return file;
}

}  // namespace

bool TraceEnabled()
{
    return TraceFile() != nullptr;
}

void Trace(const char* format, ...)
{
    std::FILE* file = TraceFile();
    if (!file)
        return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}
