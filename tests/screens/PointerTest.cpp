// The mouse on the screens around the play screen, at 4:3, 16:9 and 21:9: a
// click lands on what the frame drew there (the menu's faces are found among
// the polygons the frame sent, the other targets where their layout puts them)
// and does what the key it stands for does.

#include "screens/Congratulations.h"
#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "tests/screens/ScreenFixture.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "stage/Pick.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct cWindow {
    int width, height;
    const char* name;
};
constexpr cWindow kWindows[] = {{640, 480, "4:3"}, {960, 540, "16:9"}, {1260, 540, "21:9"}};

cPointer PixelAt(const cWindow& window, double x, double y)
{
    return {static_cast<int>(x), static_cast<int>(y), window.width, window.height};
}

// The window pixel (from the top left) where a point of the screens' common
// view (eye at z = 4.375) is drawn.
cPointer AtUnits(const cWindow& window, double x, double y)
{
    cPickView view(window.width, window.height);
    view.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0});
    double wx = 0, wy = 0;
    EXPECT_TRUE(view.WindowPoint({x, y, 0.0}, wx, wy));
    return PixelAt(window, wx, wy);
}

// The picture quads a frame sends, in window pixels from the top left: their
// middles and areas, for those that carry a whole picture (s from 0 to 1) and
// cover less than the window. The driver hands a quad back as two triangles,
// which come one after the other and are joined again here.
struct cQuad {
    double x, y, area;
    std::vector<std::pair<double, double>> corners;  // from the top left
};
std::vector<cQuad> PictureQuads(const std::function<void()>& draw, const cWindow& window)
{
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    constexpr int kVertexFloats = 11;  // x, y, z, colour, texture
    struct cPolygonSeen {
        std::vector<std::pair<double, double>> corners;
        double area = 0, sMin = 1, sMax = 0;
    };
    std::vector<cPolygonSeen> seen;
    for (GLint at = 0; at < count;) {
        const int token = static_cast<int>(buffer[at++]);
        if (token == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(buffer[at++]);
            cPolygonSeen polygon;
            for (int k = 0; k < n; ++k) {
                const GLfloat* v = &buffer[at + k * kVertexFloats];
                const GLfloat* w = &buffer[at + ((k + 1) % n) * kVertexFloats];
                polygon.corners.emplace_back(v[0], v[1]);
                polygon.area += (v[0] * w[1] - w[0] * v[1]) / 2;
                polygon.sMin = std::min<double>(polygon.sMin, v[7]);
                polygon.sMax = std::max<double>(polygon.sMax, v[7]);
            }
            polygon.area = std::abs(polygon.area);
            seen.push_back(polygon);
            at += n * kVertexFloats;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 2 * kVertexFloats;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            at += 1;
        } else {
            at += kVertexFloats;  // a point, a bitmap, pixels
        }
    }
    // Two triangles of one quad share two corners.
    auto shared = [](const cPolygonSeen& a, const cPolygonSeen& b) {
        int same = 0;
        for (const auto& p : a.corners)
            for (const auto& q : b.corners)
                same += std::hypot(p.first - q.first, p.second - q.second) < 1e-3;
        return same;
    };
    std::vector<cQuad> quads;
    for (size_t k = 0; k < seen.size(); ++k) {
        cPolygonSeen whole = seen[k];
        if (whole.corners.size() == 3 && k + 1 < seen.size() && seen[k + 1].corners.size() == 3 &&
            shared(whole, seen[k + 1]) == 2) {
            for (const auto& q : seen[k + 1].corners)
                if (std::none_of(whole.corners.begin(), whole.corners.end(), [&](const auto& p) {
                        return std::hypot(p.first - q.first, p.second - q.second) < 1e-3;
                    }))
                    whole.corners.push_back(q);
            whole.area += seen[k + 1].area;
            whole.sMin = std::min(whole.sMin, seen[k + 1].sMin);
            whole.sMax = std::max(whole.sMax, seen[k + 1].sMax);
            ++k;
        }
        if (whole.sMax - whole.sMin < 0.99 || whole.area >= 0.9 * window.width * window.height)
            continue;
        double x = 0, y = 0;
        for (auto& p : whole.corners) {
            p.second = window.height - p.second;
            x += p.first;
            y += p.second;
        }
        const double n = static_cast<double>(whole.corners.size());
        quads.push_back({x / n, y / n, whole.area, whole.corners});
    }
    return quads;
}

class PointerTest : public ScreenTest {
protected:
    void Prepare(const cWindow& window) { stagetest::PrepareFrame(window.width, window.height); }
};

// Whether a window point lies inside a convex polygon given by its corners in
// any order.
bool Inside(std::vector<std::pair<double, double>> corners, double x, double y)
{
    double cx = 0, cy = 0;
    for (const auto& c : corners) {
        cx += c.first / corners.size();
        cy += c.second / corners.size();
    }
    std::sort(corners.begin(), corners.end(), [&](const auto& a, const auto& b) {
        return std::atan2(a.second - cy, a.first - cx) < std::atan2(b.second - cy, b.first - cx);
    });
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % corners.size()];
        if ((b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first) < 0)
            return false;
    }
    return true;
}

// Points of quad `of` that no other quad drawn nearer covers: where the frame
// shows it. Faces are drawn in order and the nearest wins, so the front face
// (the largest) hides the others where they overlap.
std::vector<std::pair<double, double>> ShownPoints(const cQuad& of, const cQuad& front)
{
    std::vector<std::pair<double, double>> points;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& c : of.corners) {
        x0 = std::min(x0, c.first);
        x1 = std::max(x1, c.first);
        y0 = std::min(y0, c.second);
        y1 = std::max(y1, c.second);
    }
    for (double y = y0; y <= y1; y += 1.0)
        for (double x = x0; x <= x1; x += 1.0)
            if (Inside(of.corners, x, y) && !Inside(front.corners, x, y))
                points.emplace_back(x, y);
    return points;
}

TEST_F(PointerTest, TheMenusFrontFaceConfirmsAndASideFaceTurnsTowardIt)
{
    for (const cWindow& window : kWindows) {
        SCOPED_TRACE(window.name);
        Prepare(window);
        cMenu menu(device, 1.0f);
        menu.Draw();
        // The faces as drawn: the largest picture quad is the one in front; at
        // rest the faces beside it show as slivers above its top corners.
        std::vector<cQuad> quads = PictureQuads([&] { menu.Draw(); }, window);
        ASSERT_GE(quads.size(), 4u);
        std::sort(quads.begin(), quads.end(), [](const cQuad& a, const cQuad& b) { return a.area > b.area; });
        const cQuad front = quads[0];
        EXPECT_EQ(menu.FaceAt(PixelAt(window, front.x, front.y)), cMenu::kPlay);
        int leftShown = 0, rightShown = 0;
        for (size_t k = 1; k < quads.size(); ++k) {
            if (std::abs(quads[k].x - front.x) < window.width * 0.1)
                continue;  // the far face, seen through the open top
            for (const auto& [x, y] : ShownPoints(quads[k], front)) {
                // Away from the edges, where a pixel may go either way.
                if (!Inside(quads[k].corners, x - 2, y) || !Inside(quads[k].corners, x + 2, y) ||
                    Inside(front.corners, x, y + 2) || Inside(front.corners, x - 2, y) ||
                    Inside(front.corners, x + 2, y))
                    continue;
                const bool right = quads[k].x > front.x;
                EXPECT_EQ(menu.FaceAt(PixelAt(window, x, y)), right ? cMenu::kOptions : cMenu::kQuit) << x << "," << y;
                (right ? rightShown : leftShown)++;
            }
        }
        EXPECT_GT(leftShown, 0);
        EXPECT_GT(rightShown, 0);
        EXPECT_EQ(menu.FaceAt(PixelAt(window, 2, 2)), -1) << "the corner shows the background";

        // Beside the box, at its height, a click turns it that way too; once
        // turned, a click on the front face chooses the face now there.
        double frontRight = 0;
        for (const auto& c : front.corners)
            frontRight = std::max(frontRight, c.first);
        const double beside = frontRight + window.width * 0.05;
        EXPECT_TRUE(menu.OnMousePress(eMouseButton::left, PixelAt(window, beside, front.y)));
        EXPECT_GT(menu.turnStart, 0);
        EXPECT_FALSE(menu.OnMousePress(eMouseButton::left, PixelAt(window, front.x, front.y))) << "not while turning";
        stagetest::AdvanceTime(1001);
        menu.Draw();
        stagetest::AdvanceTime(10);
        menu.Draw();
        ASSERT_EQ(menu.selected, cMenu::kOptions);
        EXPECT_FALSE(menu.OnMousePress(eMouseButton::left, PixelAt(window, front.x, 2))) << "above the box";
        EXPECT_TRUE(menu.OnMousePress(eMouseButton::left, PixelAt(window, front.x, front.y)));
        EXPECT_TRUE(menu.finished);
        EXPECT_EQ(menu.Successor().next, eSuccessor::options);
    }
}

TEST_F(PointerTest, TheMenusRightButtonBringsTheQuitFaceAndTheWheelTurns)
{
    cMenu menu(device, 1.0f);
    menu.Draw();
    const cPointer middle{160, 120, 320, 240};
    EXPECT_TRUE(menu.OnMousePress(eMouseButton::wheelDown, middle));
    EXPECT_GT(menu.turnStart, 0);
    EXPECT_TRUE(menu.OnMousePress(eMouseButton::right, middle));
    EXPECT_EQ(menu.selected, cMenu::kQuit);
    EXPECT_EQ(menu.turnStart, 0);
    EXPECT_FALSE(menu.finished);
}

class ChoicePointerTest : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        std::filesystem::remove_all("Levels");
        std::filesystem::create_directory("Levels");
        for (const char* name : {"Alpha", "Beta"})
            std::ofstream(std::string("Levels/") + name + ".niv", std::ios::binary) << std::string(3 * 192, 'V');
    }
};

TEST_F(ChoicePointerTest, TheArrowsTurnAndTheNameStarts)
{
    for (const cWindow& window : kWindows) {
        SCOPED_TRACE(window.name);
        Prepare(window);
        cGameChoice choice(device, 1.0f);
        choice.Draw();
        // The big arrows as drawn, beside the name.
        std::vector<cQuad> quads = PictureQuads([&] { choice.Draw(); }, window);
        const cPointer left = AtUnits(window, -1.9, -0.7), right = AtUnits(window, 1.9, -0.7);
        int arrows = 0;
        for (const cQuad& quad : quads)
            arrows +=
                std::hypot(quad.x - left.x, quad.y - left.y) < 3 || std::hypot(quad.x - right.x, quad.y - right.y) < 3;
        EXPECT_EQ(arrows, 2) << "a picture quad is drawn on each arrow's place";

        EXPECT_EQ(choice.TargetAt(left), cGameChoice::eTarget::left);
        EXPECT_EQ(choice.TargetAt(right), cGameChoice::eTarget::right);
        EXPECT_EQ(choice.TargetAt(AtUnits(window, 0.0, -0.7)), cGameChoice::eTarget::start);
        EXPECT_EQ(choice.TargetAt(AtUnits(window, 0.0, 1.0)), cGameChoice::eTarget::none) << "the title";
        // The choice opens on the set started last.
        const int first = choice.setIndex;
        EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, right));
        EXPECT_GT(choice.scrollStart, 0);
        EXPECT_FALSE(choice.OnMousePress(eMouseButton::left, left)) << "not while turning";
        stagetest::AdvanceTime(800);
        choice.Draw();
        EXPECT_EQ(choice.setIndex, 1 - first);
        // No progress on the set: the name starts it at once at level 0.
        EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -0.7)));
        EXPECT_TRUE(choice.finished);
        EXPECT_TRUE(choice.startGame);
        EXPECT_EQ(std::string(choice.setName), first == 0 ? "Beta" : "Alpha");
    }
}

TEST_F(ChoicePointerTest, TheLevelStagesArrowsPickAndItsPanelStartsAndTheRightButtonGoesBack)
{
    ProfileWriteString("Alpha", "Max", "2", kProgressFile);
    ProfileWriteString("Alpha", "Nb", "2", kProgressFile);
    const cWindow window = kWindows[1];
    Prepare(window);
    cGameChoice choice(device, 1.0f);
    ASSERT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -0.7)));
    ASSERT_EQ(choice.level, 2);
    EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, -0.9, -1.05)));
    EXPECT_EQ(choice.level, 1);
    EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, -1.9, -0.7)));
    EXPECT_EQ(choice.level, 0);
    EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, 0.9, -1.05)));
    EXPECT_EQ(choice.level, 1);
    EXPECT_TRUE(choice.OnMousePress(eMouseButton::right, AtUnits(window, 0.0, 0.0)));
    EXPECT_EQ(choice.level, -1) << "back to the set stage";
    EXPECT_FALSE(choice.finished);
    ASSERT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -0.7)));
    EXPECT_TRUE(choice.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -1.0)));
    EXPECT_TRUE(choice.finished);
    EXPECT_EQ(choice.level, 2);
}

TEST_F(PointerTest, TheOptionsLinesFiguresAndAnswers)
{
    ProfileWriteString("Alpha", "Max", "4", kProgressFile);
    for (const cWindow& window : kWindows) {
        SCOPED_TRACE(window.name);
        Prepare(window);
        cSettings settings;
        cOptions options(device, &settings, cSound(), 1.0f);
        // The sound line, then a figure of each scale: the middle of "7" on the
        // music scale, drawn at 0.1667 * 1.3 per unit, letter 14 of 22.
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, 0.5)));
        EXPECT_EQ(options.selectedLine, cOptions::kSoundLine);
        const double figure = 0.1667 * 1.3;
        const double seven = (-0.625 * 11 + 0.625 * 14 + 0.5) * figure;
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, seven, 1.2)));
        EXPECT_EQ(options.musicLevel, 7);
        EXPECT_EQ(options.selectedLine, cOptions::kMusicLine);
        // Now the music's scale is the selected one, drawn larger: "10" at its end.
        const double ten = (-0.625 * 11 + 0.625 * 20.5 + 0.5) * 0.25 * 1.3;
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, ten, 1.2)));
        EXPECT_EQ(options.musicLevel, 10);
        const double zero = (-0.625 * 11 + 0.5) * figure;
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, zero, 0.2)));
        EXPECT_EQ(options.soundLevel, 0);
        EXPECT_FALSE(options.OnMousePress(eMouseButton::left, AtUnits(window, 1.9, 0.0))) << "beside every line";

        // The erase line asks; the left half of the answers says yes.
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -0.5)));
        ASSERT_TRUE(options.confirming);
        EXPECT_FALSE(options.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -1.5))) << "the lines wait";
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, 0.6, -1.0)));
        EXPECT_FALSE(options.confirming);
        EXPECT_TRUE(PathExists(kProgressFile)) << "the right half says no";
        options.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -0.5));
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, -0.6, -1.0)));
        EXPECT_FALSE(PathExists(kProgressFile));
        ProfileWriteString("Alpha", "Max", "4", kProgressFile);

        // The last line goes back, with the levels saved.
        EXPECT_TRUE(options.OnMousePress(eMouseButton::left, AtUnits(window, 0.0, -1.5)));
        EXPECT_TRUE(options.finished);
        EXPECT_EQ(ProfileGetInt("Music", "Volume", -1, cSettings::kOptionsFile), 10);
    }
}

TEST_F(PointerTest, AClickLeavesTheScreensThatOnlyShowSomething)
{
    const cPointer somewhere{100, 100, 320, 240};
    cIntro intro(device, 1.0f);
    cHelp help(device, 1.0f);
    cCongratulations congratulations(device, 1.0f);
    for (cStage* stage : std::vector<cStage*>{&intro, &help, &congratulations}) {
        SCOPED_TRACE(stage->Name());
        EXPECT_FALSE(stage->OnMousePress(eMouseButton::wheelDown, somewhere));
        EXPECT_FALSE(stage->finished);
        EXPECT_TRUE(stage->OnMousePress(eMouseButton::left, somewhere));
        EXPECT_TRUE(stage->finished);
    }
}

}  // namespace
