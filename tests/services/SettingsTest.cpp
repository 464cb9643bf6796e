// Volume levels in the options file.

#include "platform/Profile.h"
#include "services/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Writes an options file, or leaves it out, and compares what cSettings reports with what the file
// then holds, read directly through ProfileGetInt and ProfileGetString. Files hold whole levels
// from 0 to 10, the getters give fractions from 0.0 to 1.0, so level 3 reads as 0.3. SetUp enters
// the temporary folder before writing anything, since the paths are relative.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/I/keep", "");
    }
    cTempDir dir;
};

TEST_F(SettingsTest, NoOptionsFileMeansFullVolume)
{
    cSettings settings;
    EXPECT_FLOAT_EQ(settings.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.GetSoundVolume(), 1.0f);
}

TEST_F(SettingsTest, EveryLevelSurvivesSaveAndLoad)
{
    dir.Write("F/I/Options.ini", "[Options]\nResolution=800x600:0@0\n");
    for (unsigned short level = 0; level <= 10; ++level) {
        cSettings settings;
        settings.SetMusicVolume(level);
        // Sound gets the opposite of music, 7 when music is 3, so swapped keys would show at every
        // level but 5.
        settings.SetSoundVolume(static_cast<unsigned short>(10 - level));
        settings.Save();
        EXPECT_EQ(ProfileGetInt("Music", "Volume", -1, cSettings::kOptionsFile), level);
        // A second object has to take the levels from the file, not from the setters' memory.
        cSettings loaded;
        EXPECT_FLOAT_EQ(loaded.GetMusicVolume(), level / 10.0f) << level;
        EXPECT_FLOAT_EQ(loaded.GetSoundVolume(), (10 - level) / 10.0f) << level;
    }
    char resolution[20];
    ProfileGetString("Options", "Resolution", "", resolution, sizeof resolution, cSettings::kOptionsFile);
    EXPECT_STREQ(resolution, "800x600:0@0") << "the rest of the file is kept";
}

TEST_F(SettingsTest, LevelsOutOfRangeAreClamped)
{
    dir.Write("F/I/Options.ini", "[Music]\nVolume=15\n[Sound]\nVolume=-3\n");
    cSettings settings;
    EXPECT_FLOAT_EQ(settings.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.GetSoundVolume(), 0.0f);
    settings.Save();
    EXPECT_EQ(ProfileGetInt("Music", "Volume", -1, cSettings::kOptionsFile), 10);
    EXPECT_EQ(ProfileGetInt("Sound", "Volume", -1, cSettings::kOptionsFile), 0);

    dir.Write("F/I/Options.ini", "[Music]\nVolume=99999999\n");
    settings.Load();
    EXPECT_FLOAT_EQ(settings.GetMusicVolume(), 1.0f);
}

}  // namespace
