#include "services/Settings.h"

#include "platform/Profile.h"

#include <cstdio>

namespace {

constexpr int kMaxLevel = 10;

// A hand-edited file may hold any number; the game only knows 0 to 10.
int ReadLevel(const char* section)
{
    int level = ProfileGetInt(section, "Volume", kMaxLevel, cSettings::kOptionsFile);
    if (level < 0)
        return 0;
    return level > kMaxLevel ? kMaxLevel : level;
}

// The stored form of a volume: its level 0 to 10, as "Volume" of section.
cProfileEntry LevelEntry(const char* section, float volume)
{
    int level = static_cast<int>(volume * 10.0f + 0.5f);
    if (level < 0)
        level = 0;
    if (level > kMaxLevel)
        level = kMaxLevel;
    char text[8];
    std::snprintf(text, sizeof text, "%d", level);
    return {section, "Volume", text};
}

}  // namespace

cSettings::cSettings()
{
    Load();
}

void cSettings::Load()
{
    musicVolume = static_cast<float>(ReadLevel("Music") / 10.0);
    soundVolume = static_cast<float>(ReadLevel("Sound") / 10.0);
}

void cSettings::Save() const
{
    // Both volumes in one replace of the file: a crash between two writes would
    // keep the new music level with the old sound level.
    ProfileWriteEntries({LevelEntry("Music", musicVolume), LevelEntry("Sound", soundVolume)}, cSettings::kOptionsFile);
}

void cSettings::SetMusicVolume(unsigned short level)
{
    musicVolume = static_cast<float>(level / 10.0);
}

void cSettings::SetSoundVolume(unsigned short level)
{
    soundVolume = static_cast<float>(level / 10.0);
}
