#include "play/LevelFile.h"

#include "play/Board.h"
#include "platform/Paths.h"

#include <algorithm>
#include <climits>
#include <cstdio>

bool IsPlayableSetName(const std::string& setName)
{
    if (setName.empty() || setName.size() > kMaxSetName)
        return false;
    // The progress file keeps a set under "[name]" and as "Name=name": a line end
    // or a closing bracket would end the name early, and blanks around it are
    // trimmed away when it is read back, so such a set would lose its progress.
    for (char c : setName) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ']')
            return false;
    }
    const char first = setName.front(), last = setName.back();
    return first != ' ' && last != ' ';
}

std::vector<std::string> ListSetFiles()
{
    constexpr std::size_t kExtension = 4;  // ".niv"
    std::vector<std::string> sets;
    for (const std::string& file : ListFiles(std::string(kLevelFolder) + "*.niv"))
        if (file.size() > kExtension && IsPlayableSetName(file.substr(0, file.size() - kExtension)) &&
            IsFileWithinCap(kLevelFolder + file, kMaxLevelFileBytes))
            sets.push_back(file);
    return sets;
}

int CountLevels(const std::string& fileName)
{
    // The count is the file's size in whole records: nothing is read.
    const long long size = RegularFileSize(kLevelFolder + fileName);
    if (size < 0)
        return 0;
    return static_cast<int>(std::min<long long>(size / kBoardCells, INT_MAX));
}

bool ReadLevelRecords(const std::string& path, std::vector<std::string>& records, std::size_t& trailing)
{
    std::string contents;
    records.clear();
    trailing = 0;
    if (!ReadWholeFile(path, contents, kMaxLevelFileBytes))
        return false;
    const std::size_t whole = contents.size() / kBoardCells;
    for (std::size_t i = 0; i < whole; ++i)
        records.push_back(contents.substr(i * kBoardCells, kBoardCells));
    trailing = contents.size() % kBoardCells;
    return true;
}

bool WriteLevelRecords(const std::string& path, const std::vector<std::string>& records)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (const std::string& record : records) {
        if (record.size() != static_cast<std::size_t>(kBoardCells) ||
            std::fwrite(record.data(), 1, record.size(), file) != record.size()) {
            ok = false;
        }
    }
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}
