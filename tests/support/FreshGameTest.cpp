// A copy of a game folder a player has played in starts like a new player's.

#include "tests/support/FreshGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The folder is filled by hand with a player's options, progress and a half-written file, so the
// test needs no built game.
TEST(FreshGameTest, APlayedFolderIsCopiedWithTheShippedOptionsAndNoProgress)
{
    cTempDir played;
    played.Write("F/I/Options.ini", "[Options]\nResolution=800x600:0@0\n[Music]\nVolume=2\n");
    played.Write("F/I/Niveaux.ini", "[Classique]\nMax=7\nNb=7\n");
    played.Write("F/I/.Options.ini.a1b2c3", "half a write");
    // Game.ini shares the folder with the files to be removed, and must come through unchanged.
    played.Write("F/I/Game.ini", "[Smoke]\n");
    played.Write("F/T/Font.jpg", "picture");
    played.Write("Levels/Classique.niv", std::string(192, 'V'));
    played.Write("torvane", "program");

    cTempDir everything;
    CopyFreshGameFrom(played.Path(), everything.Path());
    cTempDir some;
    // With F alone named, the reset must still happen, and Levels and torvane must stay out; the
    // call above names nothing and so takes every entry.
    CopyFreshGameFrom(played.Path(), some.Path(), {"F"});

    cTempDir shipped;
    // The expected options are read from the source tree, so the test still holds when the shipped
    // file changes.
    fs::copy_file(fs::path(TORVANE_SOURCE_DIR) / "data/Options.ini", shipped / "Options.ini");
    for (const cTempDir* copy : {&everything, &some}) {
        EXPECT_EQ(copy->Read("F/I/Options.ini"), shipped.Read("Options.ini"));
        EXPECT_FALSE(fs::exists(*copy / "F/I/Niveaux.ini"));
        EXPECT_FALSE(fs::exists(*copy / "F/I/.Options.ini.a1b2c3"));
        EXPECT_EQ(copy->Read("F/I/Game.ini"), "[Smoke]\n");
        EXPECT_EQ(copy->Read("F/T/Font.jpg"), "picture");
    }
    EXPECT_EQ(everything.Read("torvane"), "program");
    EXPECT_EQ(everything.Read("Levels/Classique.niv").size(), 192u);
    EXPECT_FALSE(fs::exists(some / "Levels"));
    EXPECT_FALSE(fs::exists(some / "torvane"));
    EXPECT_EQ(played.Read("F/I/Niveaux.ini"), "[Classique]\nMax=7\nNb=7\n") << "the player's folder is left alone";
}

}  // namespace
