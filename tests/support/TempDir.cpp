/*
 * Makes a uniquely named folder, optionally enters it, and deletes it on destruction. Enter
 * remembers the folder it left, and the destructor returns there before deleting. An empty path
 * means the folder could not be made, and then the deletion is skipped.
 */
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

cTempDir::cTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "torvane-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a terminating
    // zero.
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        path = buffer.data();
}

cTempDir::~cTempDir()
{
    if (!previous.empty())
        fs::current_path(previous);
    if (path.empty())
        return;
    // A program a test started may still be writing its last file into the
    // folder while it ends; a removal that meets such a newcomer tries again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::error_code error;
        fs::remove_all(path, error);
        if (!error && !fs::exists(path, error))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void cTempDir::Enter()
{
    // A second Enter keeps the first remembered folder, so destruction still returns to where the
    // test began.
    if (previous.empty())
        previous = fs::current_path().string();
    fs::current_path(path);
}

void cTempDir::Write(const std::string& name, const std::string& contents) const
{
    fs::path file = fs::path(path) / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << contents;
}

std::string cTempDir::Read(const std::string& name) const
{
    std::ifstream in(fs::path(path) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
