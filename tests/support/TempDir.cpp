#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

cTempDir::cTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "torvane-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        path = buffer.data();
}

cTempDir::~cTempDir()
{
    if (!previous.empty())
        fs::current_path(previous);
    std::error_code ignored;
    if (!path.empty())
        fs::remove_all(path, ignored);
}

void cTempDir::Enter()
{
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
