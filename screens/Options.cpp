#include "screens/Options.h"

#include "platform/Language.h"
#include "platform/Paths.h"
#include "play/Progress.h"
#include "services/Texture.h"
#include "screens/ViewExtent.h"
#include "stage/Pick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

const char* const kLineTexts[cOptions::kLineCount] = {
    TrMark("Volume de la musique"),
    TrMark("Volume des sons"),
    TrMark("Annuler les records"),
    TrMark("Revenir au menu principal"),
};

const char* const kScaleText = "0 1 2 3 4 5 6 7 8 9 10";

// Where the lines and the scales stand and how large they are drawn.
constexpr double kFirstLineY = 1.5;
constexpr double kFirstScaleY = 1.2;  // each scale 0.3 under its line
constexpr double kSelectedScale = 0.25;
constexpr double kLineScale = 0.1667;
constexpr double kFigureScale = 1.3;  // the scales' texts are this much larger
constexpr double kAnswersY = -1.0;

// The width of a centred text in font units, and where its k-th letter's middle
// falls: each glyph is a unit square, drawn every pen advance from the start.
double TextWidth(std::size_t length)
{
    return length ? cFont::kPenAdvance * static_cast<double>(length) + (1.0 - cFont::kPenAdvance) : 0.0;
}

double LetterMiddle(std::size_t length, std::size_t k)
{
    return -0.5 * cFont::kPenAdvance * static_cast<double>(length) + cFont::kPenAdvance * static_cast<double>(k) + 0.5;
}

// The selected "Annuler les records" spans 19 * 0.625 * 0.25 = 2.97 units.
constexpr double kPanelHalfWidth = 1.6;
// The lines stand at 1.5, 0.5, -0.5 and -1.5, the sound scale at 0.2; the
// answers at -1.0.
constexpr double kPanelTop = 0.36;
constexpr double kPanelBottom = -1.25;

// A volume of the settings (0.0 to 1.0) as the nearest level 0 to 10.
uint16_t LevelOf(float volume)
{
    const long level = std::lround(volume * 10.0);
    if (level < 0)
        return 0;
    return static_cast<uint16_t>(level > cOptions::kMaxLevel ? cOptions::kMaxLevel : level);
}

float VolumeOf(uint16_t level)
{
    return static_cast<float>(level / 10.0);
}

// The answers to the erase question, and the keys they name between brackets:
// "(O)ui / (N)on" answers with O or N, and a translation with its own letters.
const char* AnswersText()
{
    // TRANSLATORS: the letters between brackets are the keys of the answers.
    return Tr("(O)ui / (N)on");
}

bool IsAnswerKey(unsigned char key, int answer)
{
    const char* text = AnswersText();
    for (int found = 0; (text = std::strchr(text, '(')) != nullptr && text[1] != '\0'; ++text)
        if (found++ == answer)
            return std::toupper(key) == std::toupper(static_cast<unsigned char>(text[1]));
    return false;
}

}  // namespace

cOptions::cOptions(cAudioDevice newDevice, cSettings* newSettings, cSound music, float soundVolume)
    : cStage(newDevice, soundVolume)
    , settings(newSettings)
    , musicStream(std::move(music))
{
    musicLevel = LevelOf(settings ? settings->GetMusicVolume() : 1.0f);
    soundLevel = LevelOf(settings ? settings->GetSoundVolume() : soundVolume);

    OpenSound(device, "./F/W/tut.wav", soundVolume, clickSound);

    backgroundTexture = cTexture::Load("F/T/Mousse.jpg", false, false);
    backgroundList = cDisplayLists::Quad(backgroundTexture, 7.0, 7.0);

    // Drawn with blending on, this multiplies what lies behind by 0.3. It is
    // wide enough to cover the selected erase line and the sound scale, so no
    // letter of them sticks out beside the question, and its edges run between
    // the lines (below "Volume des sons", above the line back to the menu), so
    // that no text is dimmed in one half only.
    panelList = cDisplayLists::Generate(1);
    glNewList(panelList, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glColor4f(0.7f, 0.7f, 0.7f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3d(-kPanelHalfWidth, kPanelBottom, 0.0);
    glVertex3d(kPanelHalfWidth, kPanelBottom, 0.0);
    glVertex3d(kPanelHalfWidth, kPanelTop, 0.0);
    glVertex3d(-kPanelHalfWidth, kPanelTop, 0.0);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glEndList();

    font->Load("F/T/Font.jpg", true);

    // Only the marker of the file runs; any other effect there stays still.
    particles->Load("F/I/OptionsPS.ini", "");
    marker = particles->Find("Option");
    selectedLine = kMusicLine;
    confirming = false;
    if (marker)
        marker->Start(-1);
}

cOptions::~cOptions()
{
    musicStream.Release();
    clickSound.Release();
}

// Rows 0 to 3 are the lines; rows 4 and 5 the scales of lines 0 and 1, the
// chosen one larger and red.
void cOptions::DrawLineTexts() const
{
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (int row = 0; row < 6; ++row) {
        glPushMatrix();
        const bool scale = row >= 4;
        const int line = scale ? row - 4 : row;
        glTranslated(0.0, (scale ? kFirstScaleY - line : kFirstLineY - row), 0.0);
        if (line == selectedLine) {
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
            glScaled(kSelectedScale, kSelectedScale, kSelectedScale);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glScaled(kLineScale, kLineScale, kLineScale);
        }
        if (!scale) {
            font->Print(Tr(kLineTexts[row]), 0, true);
        } else {
            glScaled(kFigureScale, kFigureScale, kFigureScale);
            font->Print(kScaleText, 1, true);
        }
        glPopMatrix();
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The marker under the chosen level of each scale, larger on the chosen line.
void cOptions::DrawMarkers()
{
    if (!marker)
        return;
    for (int line = 0; line < 2; ++line) {
        glPushMatrix();
        glTranslated(0.0, kFirstScaleY - line, 0.0);
        if (line == selectedLine)
            glScaled(1.5, 1.5, 1.5);
        const uint16_t value = line == 0 ? musicLevel : soundLevel;
        glTranslated(value * 0.272 - 1.39, -0.25, 0.0);
        marker->Animate(particles->freeList, true);
        glPopMatrix();
    }
}

void cOptions::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.375, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    // The background and the texts of the lines hold still while the chosen
    // line and the two levels do: one layer, drawn once and copied. Only the
    // markers on the scales move. Texts and markers are added to what lies
    // under them, so drawing the markers after the texts gives the same sum.
    const std::vector<float> still = {static_cast<float>(backgroundList.Base()), static_cast<float>(selectedLine),
                                      static_cast<float>(musicLevel), static_cast<float>(soundLevel)};
    backgroundCache.Draw(still, [this] {
        DrawCoverPicture(backgroundList);
        DrawLineTexts();
    });
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    DrawMarkers();

    if (confirming) {
        glCallList(panelList);
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        // The question at the panel's top, the answers one unit below.
        glPushMatrix();
        glScaled(0.25, 0.25, 0.25);
        font->Print(Tr("Confirmez-vous?"), 0, true);
        glPopMatrix();
        glPushMatrix();
        glTranslated(0.0, kAnswersY, 0.0);
        glScaled(kSelectedScale, kSelectedScale, kSelectedScale);
        font->Print(AnswersText(), 0, true);
        glPopMatrix();
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cOptions::Leave()
{
    if (settings) {
        settings->SetMusicVolume(musicLevel);
        settings->SetSoundVolume(soundLevel);
        settings->Save();
    }
    finished = true;
}

void cOptions::Answer(bool erase)
{
    confirming = false;
    if (erase)
        RemoveFile(kProgressFile);  // no file, no records: nothing to tell
}

bool cOptions::OnPadButton(ePadButton button)
{
    if (!confirming)
        return false;
    if (button == ePadButton::a || button == ePadButton::b)
        Answer(button == ePadButton::a);
    // The question takes every button: none reaches the lines behind it.
    return true;
}

void cOptions::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    if (confirming) {
        // O and N answer in every language, beside the letters of the one shown.
        if (key == keys::kEscape || key == 'N' || key == 'n' || IsAnswerKey(key, 1))
            Answer(false);
        else if (key == 'O' || key == 'o' || IsAnswerKey(key, 0))
            Answer(true);
        return;
    }
    const bool confirm = key == keys::kEnter || key == keys::kSpace;
    if (confirm && selectedLine == kEraseLine)
        confirming = true;
    else if (key == keys::kEscape || (confirm && selectedLine == kBackLine))
        Leave();
}

void cOptions::OnSpecialKey(int key, int /*x*/, int /*y*/)
{
    if (confirming)
        return;
    switch (key) {
    case keys::kUp:
        Replay(clickSound, true);
        selectedLine = static_cast<uint16_t>((selectedLine + kLineCount - 1) % kLineCount);
        return;
    case keys::kDown:
        Replay(clickSound, true);
        selectedLine = static_cast<uint16_t>((selectedLine + 1) % kLineCount);
        return;
    case keys::kLeft:
        if (selectedLine == kMusicLine && musicLevel > 0)
            SetMusicLevel(static_cast<uint16_t>(musicLevel - 1));
        else if (selectedLine == kSoundLine && soundLevel > 0)
            SetSoundLevel(static_cast<uint16_t>(soundLevel - 1));
        return;
    case keys::kRight:
        if (selectedLine == kMusicLine && musicLevel < kMaxLevel)
            SetMusicLevel(static_cast<uint16_t>(musicLevel + 1));
        else if (selectedLine == kSoundLine && soundLevel < kMaxLevel)
            SetSoundLevel(static_cast<uint16_t>(soundLevel + 1));
        return;
    default:
        return;
    }
}

// The music follows the level at once: it stops at 0 and starts again from 0
// to a level above.
void cOptions::SetMusicLevel(uint16_t newLevel)
{
    if (newLevel > kMaxLevel || newLevel == musicLevel)
        return;
    const uint16_t was = musicLevel;
    musicLevel = newLevel;
    Replay(clickSound, true);
    if (!musicStream)
        return;
    if (musicLevel == 0)
        musicStream.Stop();
    musicStream.SetVolume(VolumeOf(musicLevel));
    if (was == 0)
        musicStream.Play();
}

// The click sounds at the new level, so the player hears it.
void cOptions::SetSoundLevel(uint16_t newLevel)
{
    if (newLevel > kMaxLevel || newLevel == soundLevel)
        return;
    soundLevel = newLevel;
    clickSound.SetVolume(VolumeOf(soundLevel));
    Replay(clickSound, true);
}

cOptions::cTarget cOptions::TargetAt(const cPointer& at) const
{
    cPickView view(at.width, at.height);
    view.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0});
    double x = 0.0, y = 0.0, t = 0.0;
    cTarget target;
    if (!HitPlaneZ(view.RayAt(at.x, at.y), 0.0, x, y, t))
        return target;
    // A text of `length` letters drawn centred at height middle with `scale`:
    // the letter under the pointer, or -1. A glyph's quad is one unit square,
    // so a text's band is scale high.
    auto letterAt = [&](std::size_t length, double middle, double scale) -> int {
        if (std::abs(y - middle) > 0.5 * scale || length == 0)
            return -1;
        const double start = -0.5 * cFont::kPenAdvance * static_cast<double>(length) * scale;
        if (x < start || x > start + TextWidth(length) * scale)
            return -1;
        const int k = static_cast<int>((x - start) / (cFont::kPenAdvance * scale));
        return std::min(k, static_cast<int>(length) - 1);
    };
    if (confirming) {
        const std::string answers = AnswersText();
        const int k = letterAt(answers.size(), kAnswersY, kSelectedScale);
        if (k < 0)
            return target;
        // The first answer runs up to the slash between them.
        const std::size_t slash = answers.find('/');
        target.kind = cTarget::eKind::answer;
        target.value = slash == std::string::npos || static_cast<std::size_t>(k) < slash ? 0 : 1;
        return target;
    }
    for (int line = 0; line < kLineCount; ++line) {
        const double scale = line == selectedLine ? kSelectedScale : kLineScale;
        if (letterAt(std::strlen(Tr(kLineTexts[line])), kFirstLineY - line, scale) >= 0) {
            target.kind = cTarget::eKind::line;
            target.line = line;
            return target;
        }
    }
    // The scales: the figure whose middle lies nearest, within the text.
    const std::size_t length = std::strlen(kScaleText);
    for (int line = kMusicLine; line <= kSoundLine; ++line) {
        const double scale = (line == selectedLine ? kSelectedScale : kLineScale) * kFigureScale;
        if (letterAt(length, kFirstScaleY - line, scale) < 0)
            continue;
        double best = 0.0;
        for (int value = 0; value <= kMaxLevel; ++value) {
            // Figure v is letter 2v; "10" covers letters 20 and 21.
            const double middle = value < 10 ? LetterMiddle(length, 2 * static_cast<std::size_t>(value))
                                             : 0.5 * (LetterMiddle(length, 20) + LetterMiddle(length, 21));
            const double distance = std::abs(x - middle * scale);
            if (value == 0 || distance < best) {
                best = distance;
                target.value = value;
            }
        }
        target.kind = cTarget::eKind::figure;
        target.line = line;
        return target;
    }
    return target;
}

bool cOptions::OnMousePress(eMouseButton button, const cPointer& at)
{
    if (button == eMouseButton::right) {
        OnKey(keys::kEscape, 0, 0);
        return true;
    }
    if (button != eMouseButton::left)
        return false;
    const cTarget target = TargetAt(at);
    switch (target.kind) {
    case cTarget::eKind::none:
        return false;
    case cTarget::eKind::answer:
        Answer(target.value == 0);
        return true;
    case cTarget::eKind::line:
        if (selectedLine != target.line) {
            selectedLine = static_cast<uint16_t>(target.line);
            Replay(clickSound, true);
        }
        if (target.line == kEraseLine || target.line == kBackLine)
            OnKey(keys::kEnter, 0, 0);
        return true;
    case cTarget::eKind::figure:
        selectedLine = static_cast<uint16_t>(target.line);
        if (target.line == kMusicLine)
            SetMusicLevel(static_cast<uint16_t>(target.value));
        else
            SetSoundLevel(static_cast<uint16_t>(target.value));
        return true;
    }
    return false;
}
