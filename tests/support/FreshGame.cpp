/*
 * Copies a game folder's entries, all of them or those named, and then resets the settings in the
 * copy. The reset comes last and touches only the target, so the source folder keeps its options
 * and progress.
 */
#include "tests/support/FreshGame.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

void CopyFreshGame(const std::string& target, std::initializer_list<const char*> names)
{
    CopyFreshGameFrom(TORVANE_GAME_DIR, target, names);
}

void CopyFreshGameFrom(const std::string& from, const std::string& target, std::initializer_list<const char*> names)
{
    const fs::path game = from;
    std::vector<fs::path> entries;
    if (names.size() == 0) {
        for (const auto& entry : fs::directory_iterator(game))
            entries.push_back(entry.path());
    } else {
        for (const char* name : names)
            entries.push_back(game / name);
    }
    // The entry's own name is added to the target because fs::copy would otherwise spill a
    // folder's contents straight into it.
    for (const fs::path& entry : entries)
        fs::copy(entry, fs::path(target) / entry.filename(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    const fs::path settings = fs::path(target) / "F" / "I";
    // A copy made by name may leave F out, and then there are no settings to reset.
    if (!fs::is_directory(settings))
        return;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(settings)) {
        const std::string name = entry.path().filename().string();
        if (name == "Niveaux.ini" || name.front() == '.')
            fs::remove_all(entry.path(), ignored);
    }
    fs::copy_file(fs::path(TORVANE_SOURCE_DIR) / "data" / "Options.ini", settings / "Options.ini",
                  fs::copy_options::overwrite_existing);
}
