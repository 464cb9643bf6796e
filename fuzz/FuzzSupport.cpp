/*
 * Moves the process into a temporary folder once, writes each input there as a file, and aborts
 * with a message when a check fails. EnterFuzzFolder must run before WriteInput, whose relative
 * paths resolve against the folder it entered.
 */
#include "fuzz/FuzzSupport.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until the folder is made and entered, which is how later calls know to return early.
std::string folder;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

void RemoveFolder()
{
    // FTW_DEPTH visits contents before their folder, since remove needs it empty; FTW_PHYS keeps
    // the walk from following links.
    if (!folder.empty())
        nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void EnterFuzzFolder()
{
    if (!folder.empty())
        return;
    struct stat info;
    const char* base = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : nullptr;
    if (!base)
        base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string pattern = std::string(base) + "/torvane-fuzz.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) {
        std::perror("torvane fuzz: no working folder");
        std::abort();
    }
    folder = pattern;
    std::atexit(RemoveFolder);
    for (const char* sub : {"F", "F/I", "F/T", "F/W", "F/M", "Levels"})
        mkdir(sub, 0755);
}

void WriteInput(const char* path, const uint8_t* data, size_t size)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path);
        std::abort();
    }
    // write may take fewer bytes than asked, so each pass resumes at done; size 0 leaves an empty
    // file.
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(path);
            std::abort();
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
}

void WriteInput(const char* path, const std::string& bytes)
{
    WriteInput(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void FuzzFailure(const char* file, int line, const char* condition)
{
    // Longer messages are cut to 511 characters.
    char message[512];
    std::snprintf(message, sizeof message, "broken promise at %s:%d: %s", file, line, condition);
    std::fprintf(stderr, "%s\n", message);
    __sanitizer_report_error_summary(message);
    std::abort();
}
