// A player with the mouse alone, at 4:3 and at 16:9: the intro, the menu's
// front face, the choice's name, two levels solved by a click on a cell and a
// drag, the wheel's cameras, back to the menu, the options' volume figures and
// their last line, the menu's quit face. Where to click is worked out from the
// screens' layout with the same projection the game draws with (Pick.h).

#include "play/BoardPick.h"
#include "stage/Pick.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::cGameRun;

struct cSize {
    int width, height;
};

class MouseTour : public ::testing::TestWithParam<cSize> {
protected:
    // The window pixel of a point of the screens' common view (eye at 4.375).
    void Unit(double x, double y, int& px, int& py) const
    {
        cPickView view(GetParam().width, GetParam().height);
        view.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0});
        double wx = 0, wy = 0;
        view.WindowPoint({x, y, 0.0}, wx, wy);
        px = static_cast<int>(wx);
        py = static_cast<int>(wy);
    }

    // The window pixel of a cell's middle from the whole-board camera (4).
    void Cell(double column, double row, double height, int& px, int& py) const
    {
        const float eye[3] = {8.0f, 12.0f, 18.0f};
        const float centre[3] = {8.0f, 0.5f, 6.0f};
        const cPickView view = BoardView({0, 0, GetParam().width, GetParam().height}, eye, centre);
        double wx = 0, wy = 0;
        view.WindowPoint({column + 0.5, height, row + 0.5}, wx, wy);
        px = static_cast<int>(wx);
        py = static_cast<int>(wy);
    }

    // Clicks and waits for the game's "click X Y" and for line after it.
    bool ClickFor(int x, int y, const std::string& line, int button = 1)
    {
        const size_t from = game.TraceLines().size();
        return game.Click(x, y, button) &&
               (button > 3 ||
                game.WaitForTrace("click " + std::to_string(x) + " " + std::to_string(y), e2e::kLongWait, from)) &&
               game.WaitForTrace(line, e2e::kLongWait, from);
    }

    std::string Trace() const
    {
        std::string text;
        for (const std::string& line : game.TraceLines())
            text += line + "\n";
        return text + game.ErrorOutput();
    }

    cGameRun game;
};

TEST_P(MouseTour, MenuChoiceTwoLevelsByClicksOptionsAndBack)
{
    const int w = GetParam().width, h = GetParam().height;
    game.WriteOptions("[Options]\nResolution=" + std::to_string(w) + "x" + std::to_string(h) +
                      ":0@0\n\n[Music]\nVolume=10\n\n[Sound]\nVolume=10\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(ClickFor(w / 3, h / 3, "stage menu")) << Trace();

    // The front face, then the choice's name: no progress, level 0 at once.
    int x = 0, y = 0;
    Unit(0.0, 0.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "stage choice")) << Trace();
    Unit(0.0, -0.7, x, y);
    ASSERT_TRUE(ClickFor(x, y, "level Apprentissage 0")) << Trace();

    // The wheel brings the whole board's camera; a click in the ball's row, on
    // the far side of the flame, solves level 0.
    for (int camera = 2; camera <= 4; ++camera) {
        const size_t from = game.TraceLines().size();
        ASSERT_TRUE(game.Click(w / 2, h / 2, 5));
        ASSERT_TRUE(game.WaitForTrace("camera " + std::to_string(camera), e2e::kLongWait, from)) << Trace();
    }
    Cell(12, 5, 0.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "level Apprentissage 1")) << Trace();
    // Level 1: a click to the right in its row, then a drag down from the ball.
    Cell(6, 2, 0.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "rest ball 11 2 cube 15 11 flames 1 active ball")) << Trace();
    int bx = 0, by = 0, dx = 0, dy = 0;
    Cell(11, 2, 0.5, bx, by);
    Cell(11, 6, 0.0, dx, dy);
    size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Drag(bx, by, dx, dy));
    ASSERT_TRUE(game.WaitForTrace("level Apprentissage 2", e2e::kLongWait, from)) << Trace();
    // Level 2: a click on the cube makes it the active piece; the right button
    // undoes its slide; the middle one leaves.
    Cell(14, 1, 1.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "click " + std::to_string(x) + " " + std::to_string(y))) << Trace();
    Cell(14, 8, 0.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "rest ball 1 1 cube 14 11 flames 1 active cube")) << Trace();
    ASSERT_TRUE(ClickFor(w / 2, h / 2, "undo", 3)) << Trace();
    ASSERT_TRUE(ClickFor(w / 2, h / 2, "stage choice", 2)) << Trace();

    // The right button goes back to the menu; beside the box to the right it
    // turns to the options, whose front face opens them.
    ASSERT_TRUE(ClickFor(w / 2, h / 2, "stage menu", 3)) << Trace();
    Unit(0.0, 0.0, x, y);
    int rightX = 0, ignored = 0;
    Unit(1.6, 0.0, rightX, ignored);
    ASSERT_TRUE(ClickFor(rightX, y, "menu 1")) << Trace();
    ASSERT_TRUE(ClickFor(x, y, "stage options")) << Trace();

    // The music's "3" (letter 6 of 22, the chosen line's scale drawn at 0.25 *
    // 1.3), the sound's "0" (at 0.1667 * 1.3), then the line back to the menu.
    Unit((-0.625 * 11 + 0.625 * 6 + 0.5) * 0.25 * 1.3, 1.2, x, y);
    ASSERT_TRUE(ClickFor(x, y, "click " + std::to_string(x) + " " + std::to_string(y))) << Trace();
    Unit((-0.625 * 11 + 0.5) * 0.1667 * 1.3, 0.2, x, y);
    ASSERT_TRUE(ClickFor(x, y, "click " + std::to_string(x) + " " + std::to_string(y))) << Trace();
    Unit(0.0, -1.5, x, y);
    ASSERT_TRUE(ClickFor(x, y, "stage menu")) << Trace();
    const std::string options = game.ReadFile("F/I/Options.ini");
    EXPECT_NE(options.find("[Music]\nVolume=3"), std::string::npos) << options;
    EXPECT_NE(options.find("[Sound]\nVolume=0"), std::string::npos) << options;

    // The right button brings the quit face; its front face ends the game.
    ASSERT_TRUE(ClickFor(w / 2, h / 2, "menu 3", 3)) << Trace();
    Unit(0.0, 0.0, x, y);
    ASSERT_TRUE(ClickFor(x, y, "exit 0")) << Trace();
    EXPECT_EQ(game.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, MouseTour, ::testing::Values(cSize{800, 600}, cSize{1152, 648}),
                         [](const ::testing::TestParamInfo<cSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
