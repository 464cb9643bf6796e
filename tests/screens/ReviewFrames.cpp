// Pictures of the intro, the menu and the help sheet as a player sees them, at
// 1024 x 768 from the game folder, for looking at by eye. Written only when
// TORVANE_REVIEW_DIR names a folder; the test is skipped otherwise.

#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "ScreenFixture.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

class ReviewFrames : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        dir = stagetest::ReviewDir();
        if (dir.empty())
            GTEST_SKIP() << "set TORVANE_REVIEW_DIR to write the review pictures";
        stagetest::PrepareFrame(1024, 768);
    }

    // Draws frames 16 ms apart from `from` to each of `shots` (ms after kStart),
    // writing the frame drawn at each shot as name-<ms>.png.
    void Shoot(cStage& stage, const char* name, int from, const std::vector<int>& shots,
               const std::function<void(int)>& before = nullptr)
    {
        int ms = from;
        for (int shot : shots) {
            for (; ms < shot; ms += 16) {
                At(ms);
                if (before)
                    before(ms);
                stage.Draw();
            }
            At(shot);
            stage.Draw();
            char file[256];
            std::snprintf(file, sizeof file, "%s/%s-%05d.png", dir.c_str(), name, shot);
            EXPECT_TRUE(stagetest::WritePng(stagetest::ReadFrame(), file)) << file;
            ms = shot + 16;
        }
    }

    std::string dir;
};

TEST_F(ReviewFrames, Intro)
{
    At(0);
    cIntro intro(device, 1.0f);
    Shoot(intro, "intro", 0, {300, 2000, 4500, 7000, 12000, 15000});
}

TEST_F(ReviewFrames, Menu)
{
    At(0);
    cMenu menu(device, 1.0f);
    // At rest with a burst in flight, then halfway through a turn to options,
    // started as a new burst pops up.
    Shoot(menu, "menu", 0, {300, 1900});
    ASSERT_NE(menu.explosion, nullptr);
    int ms = 1916;
    for (; menu.turnStart == 0; ms += 16) {
        At(ms);
        const bool restarts = !menu.explosion->IsAlive();
        menu.Draw();
        if (restarts)
            menu.OnSpecialKey(keys::kRight, 0, 0);
    }
    Shoot(menu, "menu-turn", ms, {ms + 500});
    EXPECT_EQ(menu.selected, 0);
}

TEST_F(ReviewFrames, Help)
{
    At(0);
    cHelp help(device, 1.0f);
    Shoot(help, "help", 0, {1000, 6000});
}

} // namespace
