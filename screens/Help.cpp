#include "screens/Help.h"

#include "platform/Language.h"
#include "platform/Clock.h"
#include "screens/LeaveKey.h"
#include "services/Texture.h"
#include "screens/ViewExtent.h"
#include "platform/Paths.h"
#include "play/EdgeMarker.h"
#include "stage/GlState.h"
#include "stage/PlayerKeys.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// One turn, written to ten digits: a hair above 2 pi, so the table's last entry
// is a tiny positive number rather than 0.
constexpr double kTurn = 6.283185308;

// The player's keys: at most this many letters a line, the text's height a
// fraction of the window's.
constexpr std::size_t kKeyLineLetters = 64;
constexpr float kKeyTextHeight = 0.032f;

// "Gauche Q", "Changer de pièce Tab": each action with a key of the player's,
// packed into lines after "Vos touches :".
std::vector<std::string> PlayerKeyLines()
{
    std::string problem;
    const cPlayerKeys keys = cPlayerKeys::Read(kOptionsPath, problem);
    std::vector<std::string> lines;
    if (keys.IsEmpty())
        return lines;
    std::string line = Tr("Vos touches :");
    for (int k = 0; k < kKeyActionCount; ++k) {
        const auto action = static_cast<eKeyAction>(k);
        if (!keys.KeyOf(action))
            continue;
        const std::string item = Utf8ToLatin1(KeyActionLabel(action) + " " + KeyLabel(*keys.KeyOf(action)));
        if (line.size() + 3 + item.size() > kKeyLineLetters && !line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : "   ") + item;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

cHelp::cHelp(cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
{
    helpTexture = cTexture::Load(PictureInLanguage("F/T/Texte.jpg").c_str(), false, false);
    backgroundTexture = cTexture::Load("F/T/Mousse.jpg", false, false);
    backgroundList = cDisplayLists::Quad(backgroundTexture, 7.0, 7.0);
    wavePhase = 0.0;
    for (int k = 0; k < kWaveSteps; ++k)
        waveHeights[k] = 0.1 * std::sin((k + 1) / static_cast<double>(kWaveSteps) * kTurn);
    lastTime = ElapsedMilliseconds();
    playerKeyLines = PlayerKeyLines();
    if (!playerKeyLines.empty())
        font->Load("F/T/Font.jpg", true);

    // Everything but the heights is the same in every frame: lay it out once.
    const double d = 1.0 / kSheetCells;
    sheet.resize(static_cast<size_t>(kSheetCells) * 4 * kFloatsPerVertex);
    float* v = sheet.data();
    for (int c = 0; c < kSheetCells; ++c) {
        const double x0 = c * d;
        const double x1 = x0 + d;
        const double corners[4][2] = {{x0, 0.0}, {x1, 0.0}, {x1, 1.0}, {x0, 1.0}};
        for (const auto& corner : corners) {
            v[0] = v[2] = static_cast<float>(corner[0]);
            v[1] = v[3] = static_cast<float>(corner[1]);
            v[4] = 0.0f;
            v += kFloatsPerVertex;
        }
    }
    ShapeSheet(0);
}

// The phase moves by the elapsed time: (dt * 90 in integers) / 10000 steps. The
// product is taken in 64 bits, so a long pause cannot overflow it, and the phase
// is brought back into [0, 90) from either side, so a clock that went back (or
// wrapped) never gives an index outside the table.
void cHelp::AdvanceWave(int32_t now)
{
    const int32_t dt = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTime));
    wavePhase += static_cast<double>(static_cast<int64_t>(dt) * kWaveSteps) / 10000.0;
    while (wavePhase >= kWaveSteps)
        wavePhase -= kWaveSteps;
    while (wavePhase < 0)
        wavePhase += kWaveSteps;
    if (wavePhase >= kWaveSteps)  // a tiny negative phase rounds up to 90
        wavePhase = 0;
    lastTime = now;
}

// The sheet spans kWaveSpan steps of the table from the frame's first index i:
// the surface 89 columns of one step each would give, a straight line
// between the table's heights. Each edge of the columns drawn lies on it, at
// i + kWaveSpan * e / kSheetCells steps, so the fewer, wider columns give that
// picture to within a fraction of a pixel.
void cHelp::ShapeSheet(int firstIndex)
{
    float edges[kSheetCells + 1];
    for (int e = 0; e <= kSheetCells; ++e) {
        const int steps = kWaveSpan * e;
        const int whole = steps / kSheetCells;
        const double part = static_cast<double>(steps % kSheetCells) / kSheetCells;
        const int k = (firstIndex + whole) % kWaveSteps;
        const int next = k + 1 == kWaveSteps ? 0 : k + 1;
        edges[e] =
            static_cast<float>(part == 0.0 ? waveHeights[k] : waveHeights[k] * (1.0 - part) + waveHeights[next] * part);
    }
    float* v = sheet.data();
    for (int c = 0; c < kSheetCells; ++c) {
        v[0 * kFloatsPerVertex + 4] = edges[c];
        v[1 * kFloatsPerVertex + 4] = edges[c + 1];
        v[2 * kFloatsPerVertex + 4] = edges[c + 1];
        v[3 * kFloatsPerVertex + 4] = edges[c];
        v += 4 * kFloatsPerVertex;
    }
}

void cHelp::PlaceSheet()
{
    // The unit sheet, centred, leaning back by 20 degrees and waving by up to
    // 0.1 either way: the wave's extremes at the four corners bound it.
    constexpr double kLean = 20.0 * 3.14159265358979323846 / 180.0;
    constexpr double kEye = 4.375, kSheetZ = 3.175, kWave = 0.1;
    constexpr double kRoom = 0.95;  // of the window, a margin all round
    double tanX = 0.0, tanY = 0.0;
    ViewHalfExtent(1.0, tanX, tanY);
    const double cosLean = std::cos(kLean), sinLean = std::sin(kLean);
    // Moved back by `back`, a corner must lie within kRoom of the window at its
    // distance; raised by `lift`, the top and the bottom share the room. For
    // each edge: the room it leaves at back = 0, which grows by kRoom * tanY
    // per unit moved back.
    double topRoom = 1e9, bottomRoom = 1e9, back = 0.0;
    for (const double y : {0.0, 1.0})
        for (const double h : {-kWave, kWave}) {
            const double lifted = (y - 0.5) * cosLean + h * sinLean;
            const double distance = kEye - (kSheetZ - (y - 0.5) * sinLean + h * cosLean);
            const double reach = kRoom * tanY * distance;
            if (y > 0.5)
                topRoom = std::min(topRoom, reach - lifted);
            else
                bottomRoom = std::min(bottomRoom, reach + lifted);
            // Half the sheet's width at that distance.
            back = std::max(back, 0.5 / (kRoom * tanX) - distance);
        }
    back = std::max(back, -(topRoom + bottomRoom) / (2.0 * kRoom * tanY));
    sheetBack = back;
    // Centred between the room left above and below.
    sheetLift = (topRoom - bottomRoom) / 2.0;
    glTranslated(0.0, sheetLift, kSheetZ - sheetBack);
    glRotated(-20.0, 1.0, 0.0, 0.0);
    glTranslated(-0.5, -0.5, 0.0);
}

namespace {

// A point of the current model-view in window pixels.
struct cWindowPoint {
    double x, y;
};

cWindowPoint Project(const double projection[16], const double modelView[16], const GLint viewport[4], double x,
                     double y, double z)
{
    double clip[4];
    ClipCoordinates(projection, modelView, x, y, z, clip);
    const double w = clip[3] > 1e-9 ? clip[3] : 1e-9;
    return {viewport[0] + (clip[0] / w + 1.0) * 0.5 * viewport[2],
            viewport[1] + (clip[1] / w + 1.0) * 0.5 * viewport[3]};
}

}  // namespace

void cHelp::FindCoveredPart()
{
    double projection[16], modelView[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The sheet's outline this frame: the straight left and right edges, and
    // the wavy top and bottom through the columns' corners.
    const float* v = sheet.data();
    const float* last = v + (static_cast<size_t>(kSheetCells) * 4 - 3) * kFloatsPerVertex;
    const cWindowPoint leftBottom = Project(projection, modelView, viewport, 0.0, 0.0, v[4]);
    const cWindowPoint leftTop = Project(projection, modelView, viewport, 0.0, 1.0, v[4]);
    const cWindowPoint rightBottom = Project(projection, modelView, viewport, 1.0, 0.0, last[4]);
    const cWindowPoint rightTop = Project(projection, modelView, viewport, 1.0, 1.0, last[4]);
    double bottom = std::max(leftBottom.y, rightBottom.y);
    double top = std::min(leftTop.y, rightTop.y);
    for (int c = 0; c < kSheetCells; ++c) {
        const float* column = v + static_cast<size_t>(c) * 4 * kFloatsPerVertex;
        bottom = std::max(bottom, Project(projection, modelView, viewport, column[0], 0.0, column[4]).y);
        top = std::min(top, Project(projection, modelView, viewport, column[0], 1.0, column[4]).y);
    }
    // Drawn in by a few pixels, so that the edge pixels (and their samples)
    // keep the background under the sheet's border.
    constexpr double kInset = 3.0;
    covered.bottom = bottom + kInset;
    covered.top = top - kInset;
    const auto along = [](const cWindowPoint& a, const cWindowPoint& b, double y) {
        return b.y != a.y ? a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y) : a.x;
    };
    covered.leftAtBottom = along(leftBottom, leftTop, covered.bottom) + kInset;
    covered.leftAtTop = along(leftBottom, leftTop, covered.top) + kInset;
    covered.rightAtBottom = along(rightBottom, rightTop, covered.bottom) - kInset;
    covered.rightAtTop = along(rightBottom, rightTop, covered.top) - kInset;
    covered.valid = covered.top > covered.bottom && covered.rightAtBottom > covered.leftAtBottom &&
                    covered.rightAtTop > covered.leftAtTop;
}

void cHelp::DrawBackgroundAround()
{
    if (!covered.valid) {
        DrawCoverPicture(backgroundList);
        return;
    }
    // The background picture lies in a plane facing the eye, so a window
    // pixel maps to a point of it by a scale alone: the picture is drawn as
    // the four pieces around the part the sheet covers, each with the
    // picture's own texture coordinates there.
    constexpr double kSide = 7.0, kBehind = 1.8, kEye = 4.375;
    const double distance = kEye + kBehind;
    double halfWidth = 0.0, halfHeight = 0.0;
    ViewHalfExtent(distance, halfWidth, halfHeight);
    const double cover = CoverScale(kSide, distance);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double width = viewport[2], height = viewport[3];
    // Four quads, each vertex s, t, x, y, z, drawn from an array like the sheet.
    std::array<float, 16 * kFloatsPerVertex> pieces;
    float* next = pieces.data();
    const auto vertex = [&](double px, double py) {
        const double x = ((px - viewport[0]) / width * 2.0 - 1.0) * halfWidth;
        const double y = ((py - viewport[1]) / height * 2.0 - 1.0) * halfHeight;
        *next++ = static_cast<float>(x / (cover * kSide) + 0.5);
        *next++ = static_cast<float>(y / (cover * kSide) + 0.5);
        *next++ = static_cast<float>(x);
        *next++ = static_cast<float>(y);
        *next++ = static_cast<float>(-kBehind);
    };
    const double x0 = viewport[0], y0 = viewport[1], x1 = x0 + width, y1 = y0 + height;
    const double bottom = std::clamp(covered.bottom, y0, y1), top = std::clamp(covered.top, y0, y1);
    // Below and above the covered part, the window's whole width.
    vertex(x0, y0), vertex(x1, y0), vertex(x1, bottom), vertex(x0, bottom);
    vertex(x0, top), vertex(x1, top), vertex(x1, y1), vertex(x0, y1);
    // Left and right of it, up to the sheet's slanting sides.
    vertex(x0, bottom), vertex(covered.leftAtBottom, bottom), vertex(covered.leftAtTop, top), vertex(x0, top);
    vertex(covered.rightAtBottom, bottom), vertex(x1, bottom), vertex(x1, top), vertex(covered.rightAtTop, top);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
    glInterleavedArrays(GL_T2F_V3F, 0, pieces.data());
    glDrawArrays(GL_QUADS, 0, 16);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void cHelp::Draw()
{
    // Drawn back to front without a depth test: the background's pieces, then
    // the sheet, a surface that never folds over itself. A software renderer
    // saves the depth buffer's reading and writing at every pixel.
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);

    AdvanceWave(ElapsedMilliseconds());
    ShapeSheet(FirstIndex());

    // The sheet, moved back and up just enough to fit the window with a
    // margin whatever its shape, and the outline it covers in this frame.
    glPushMatrix();
    PlaceSheet();
    FindCoveredPart();
    glPopMatrix();

    // The background only around the sheet: drawn whole, hidden under it for
    // the most part, it cost a software renderer nearly as much again.
    DrawBackgroundAround();

    // Opaque and white, with multisampling as everywhere else. Each column is
    // one flat quad the height of the sheet: a software renderer pays for
    // every block of pixels an edge crosses twice over, so few wide columns
    // cost little more than one quad would.
    glPushMatrix();
    PlaceSheet();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, helpTexture);
    glInterleavedArrays(GL_T2F_V3F, 0, sheet.data());
    glDrawArrays(GL_QUADS, 0, kSheetCells * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    DrawPlayerKeys();
}

void cHelp::DrawPlayerKeys() const
{
    if (playerKeyLines.empty())
        return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float width = static_cast<float>(viewport[2]);
    const float height = static_cast<float>(viewport[3]);
    // As high as asked, narrower where the longest line would not fit.
    std::size_t longest = 0;
    for (const std::string& line : playerKeyLines)
        longest = std::max(longest, line.size());
    const float size =
        std::min(kKeyTextHeight * height, 0.94f * width / (cFont::kPenAdvance * static_cast<float>(longest) + 0.4f));
    const float band = size * (1.4f * static_cast<float>(playerKeyLines.size()) + 0.4f);

    BeginWindowPixels(viewport[2], viewport[3]);

    // A dark band behind the lines: what lies there is multiplied by a fifth.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, height - band);
    glVertex2f(width, height - band);
    glVertex2f(width, height);
    glVertex2f(0.0f, height);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 0.82f, 0.45f, 1.0f);
    for (std::size_t k = 0; k < playerKeyLines.size(); ++k) {
        glPushMatrix();
        glTranslatef(width / 2.0f, height - size * (0.9f + 1.4f * static_cast<float>(k)), 0.0f);
        glScalef(size, size, 1.0f);
        font->Print(playerKeyLines[k].c_str(), 1, true);
        glPopMatrix();
    }

    EndWindowPixels();
}

void cHelp::OnKey(unsigned char key, int, int)
{
    FinishOnLeaveKey(*this, key);
}

void cHelp::OnSpecialKey(int, int, int) {}

bool cHelp::OnMousePress(eMouseButton button, const cPointer&)
{
    return FinishOnClick(*this, button);
}
