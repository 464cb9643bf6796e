// The screens in windows of every common shape, from 5:4 to 21:9: the
// background reaches the window's left and right edges (no black bands beside a
// picture sized for 4:3), and the intro's version stays whole inside the window.

#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "tests/screens/ScreenFixture.h"

#include <functional>
#include <memory>

namespace {

class WideWindowTest : public ScreenTest {};

struct cWindowShape {
    const char* name;
    int width, height;
};
const cWindowShape kShapes[] = {{"4x3", 1024, 768}, {"16x9", 1280, 720}, {"5x4", 1280, 1024}, {"21x9", 1280, 548}};

using cMaker = std::function<std::unique_ptr<cStage>(cAudioDevice)>;

TEST_F(WideWindowTest, BackgroundsCoverTheWholeWindowAtEveryShape)
{
    const struct {
        const char* name;
        cMaker make;
    } screens[] = {
        {"menu", [](cAudioDevice d) { return std::make_unique<cMenu>(d, 1.0f); }},
        {"choice", [](cAudioDevice d) { return std::make_unique<cGameChoice>(d, 1.0f); }},
        {"options", [](cAudioDevice d) { return std::make_unique<cOptions>(d, nullptr, cSound(), 1.0f); }},
        {"help", [](cAudioDevice d) { return std::make_unique<cHelp>(d, 1.0f); }},
    };
    for (const cWindowShape& shape : kShapes) {
        stagetest::PrepareFrame(shape.width, shape.height);
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + shape.name);
            std::unique_ptr<cStage> stage = screen.make(device);
            At(2000);
            stage->Draw();
            screentest::Review(std::string("wide_") + screen.name + "_" + shape.name);
            const stagetest::cFrame frame = stagetest::ReadFrame();
            // The background is a dark brown moss: dim, but never black. Strips
            // of 3 pixels along both side edges, at three heights.
            for (const int y0 : {shape.height / 10, shape.height / 2, shape.height * 8 / 10}) {
                const int y1 = y0 + shape.height / 20;
                EXPECT_GT(frame.MeanLuma(0, y0, 3, y1), 6.0) << "left edge at y " << y0;
                EXPECT_GT(frame.MeanLuma(shape.width - 3, y0, shape.width, y1), 6.0) << "right edge at y " << y0;
            }
        }
    }
}

// In the intro's first frame only the version is drawn (the pictures are still
// dark): its white ink keeps clear of the window's right edge at every shape.
TEST_F(WideWindowTest, TheIntroVersionStaysInsideTheWindow)
{
    for (const cWindowShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        stagetest::PrepareFrame(shape.width, shape.height);
        cIntro intro(device, 1.0f);
        intro.Draw();
        screentest::Review(std::string("wide_intro_") + shape.name);
        const stagetest::cFrame frame = stagetest::ReadFrame();
        int right = -1, left = shape.width, bottom = shape.height, top = -1;
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                if (frame.At(x, y).r > 128) {
                    right = std::max(right, x);
                    left = std::min(left, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        ASSERT_GE(right, 0) << "no version drawn";
        EXPECT_LT(right, shape.width - 4);
        EXPECT_GT(bottom, 2);
        // In the bottom right corner.
        EXPECT_GT(left, shape.width / 2);
        EXPECT_LT(top, shape.height / 4);
    }
}

}  // namespace
