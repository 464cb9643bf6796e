#include "screens/Help.h"

#include "platform/Language.h"
#include "platform/Clock.h"
#include "screens/LeaveKey.h"
#include "services/Texture.h"
#include "screens/ViewExtent.h"
#include "platform/Paths.h"
#include "stage/PlayerKeys.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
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

// Column c takes the heights i and j = i + 1 at its left and right edges; both
// advance by one per column and wrap from 89 to 0.
void cHelp::ShapeSheet(int firstIndex)
{
    int i = firstIndex;
    int j = i + 1 == kWaveSteps ? 0 : i + 1;
    float* v = sheet.data();
    for (int c = 0; c < kSheetCells; ++c) {
        const float left = static_cast<float>(waveHeights[i]);
        const float right = static_cast<float>(waveHeights[j]);
        v[0 * kFloatsPerVertex + 4] = left;
        v[1 * kFloatsPerVertex + 4] = right;
        v[2 * kFloatsPerVertex + 4] = right;
        v[3 * kFloatsPerVertex + 4] = left;
        v += 4 * kFloatsPerVertex;
        i = i + 1 == kWaveSteps ? 0 : i + 1;
        j = j + 1 == kWaveSteps ? 0 : j + 1;
    }
}

void cHelp::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);

    // The sheet, close to the eye with its top leaning away, covers most of the
    // background, so it is drawn first and the depth test then skips the hidden
    // part of the background. Both are opaque: the picture is the same as with
    // the background drawn first.
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 3.175f);
    glRotatef(-20.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(-0.5f, -0.5f, 0.0f);

    AdvanceWave(ElapsedMilliseconds());
    ShapeSheet(FirstIndex());

    // Opaque and white, with multisampling as everywhere else: every sample the
    // sheet covers is written, so the background drawn behind it afterwards
    // cannot show through. Each column is one flat quad the height of the
    // sheet, so the edges a software renderer works out per sample are the 88
    // lines between columns and the outline, not the sides of 7,921 tiny quads.
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, helpTexture);
    glInterleavedArrays(GL_T2F_V3F, 0, sheet.data());
    glDrawArrays(GL_QUADS, 0, kSheetCells * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();

    DrawCoverPicture(backgroundList);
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

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);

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

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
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
