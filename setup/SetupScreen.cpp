/*
 * Draws the chooser's window with fixed-function OpenGL and turns keys, wheel and clicks into
 * changes of two lists, the display modes and the player's keys. keysPage decides which of the two
 * the drawing and the input handlers serve. What the player changes stays in members until Save
 * writes it to the options file. A complete save, or Escape on the list of modes, moves outcome
 * away from choosing and sets finished; from then on input is ignored. Drawing and hit-testing
 * share the row positions of SetupLayout.h, so both must use the same visible count.
 */
#include "setup/SetupScreen.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "setup/FrenchPrint.h"
#include "setup/FrenchText.h"
#include "platform/Paths.h"
#include "platform/Multisampling.h"
#include "setup/SetupLayout.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

using namespace setuplayout;

// The texts stand here in French and go through TrUtf8 at each draw, so a language switched with L
// shows from the next frame.
constexpr const char* kTitle = TrMark("Mode d'affichage");
// The key help: [0] when saving only saves, [1] when it starts the game.
constexpr const char* kHelpKeys[2] = {
    TrMark("Haut, Bas : choisir    Entrée : enregistrer    Échap : quitter    Tab : touches"),
    TrMark("Haut, Bas : choisir    Entrée : jouer    Échap : quitter    Tab : touches"),
};
constexpr const char* kHelpMouse[2] = {
    TrMark("Clic : choisir    Double clic : enregistrer    Manette : A enregistre, B quitte"),
    TrMark("Clic : choisir    Double clic : jouer    Manette : A joue, B quitte"),
};

constexpr const char* kSmoothing[2] = {
    TrMark("M : bords lissés : non"),
    TrMark("M : bords lissés : oui"),
};

// The language line: its key and label, then the two languages, each named in
// its own language; the one shown stands out.
constexpr const char* kLanguageLabel = TrMark("L : Langue :");
// Left out of the translation on purpose: each name reads the same in both languages.
constexpr const char* kLanguageNames[2] = {"Français", "English"};
constexpr const char* kLanguageBetween = " / ";
constexpr const char* kLineGap = "    ";

// The page of keys.
constexpr const char* kKeysTitle = TrMark("Touches");
constexpr const char* kKeysHelp = TrMark("Haut, Bas : choisir    Entrée : changer    Suppr : enlever    Tab : retour");
constexpr const char* kKeysNote = TrMark("Clic : choisir, puis changer    Les touches du jeu restent");
constexpr const char* kKeysWaiting = TrMark("Appuyez sur la touche voulue (Échap : annuler)");
constexpr const char* kNoKey = "-";

constexpr int kLeftButton = 0;
constexpr int kWheelUp = 3;
constexpr int kWheelDown = 4;

// Widths are counted in the letters SpellForFont gives, not in bytes: "é" takes two bytes in
// UTF-8, so size() would put the arrows too far out and shift the centred line.
std::size_t DrawnLength(const std::string& utf8)
{
    return SpellForFont(utf8).letters.size();
}

}  // namespace

// list takes its count from the member choices, which is filled first because the class declares
// it first; keep that order. The textures and display lists need a current OpenGL context.
cSetupScreen::cSetupScreen(cAudioDevice newDevice, float soundVolume, std::vector<cDisplayMode> modes, int preselected,
                           bool savingStartsGame)
    : cStage(newDevice, soundVolume)
    , choices(std::move(modes))
    , list(static_cast<int>(choices.size()), preselected)
    , startsGame(savingStartsGame)
{
    font->Load("F/T/Font.jpg", true);
    backgroundTexture = LoadTexture("F/T/Mousse.jpg", false, false);
    backgroundList = MakeQuadList(backgroundTexture, 7.0, 7.0);
    leftArrowTexture = LoadTexture("F/T/LeftArrow.jpg", true, true);
    rightArrowTexture = LoadTexture("F/T/RightArrow.jpg", true, true);
    leftArrowList = MakeQuadList(leftArrowTexture, kArrowWidth, kArrowHeight);
    rightArrowList = MakeQuadList(rightArrowTexture, kArrowWidth, kArrowHeight);
    OpenSound(device, "./F/W/pop.wav", soundVolume, switchSound);
    // A section the game would leave out starts the page empty, and says so.
    playerKeys = cPlayerKeys::Read(kOptionsPath, keysProblem);
}

// The deletions act on the current OpenGL context, so the screen must go before its window does.
// glDeleteLists ignores a list that does not exist, hence no test there.
cSetupScreen::~cSetupScreen()
{
    for (unsigned int texture : {backgroundTexture, leftArrowTexture, rightArrowTexture})
        if (texture != kNoTexture)
            glDeleteTextures(1, &texture);
    for (unsigned int displayList : {backgroundList, leftArrowList, rightArrowList})
        glDeleteLists(displayList, 1);
    switchSound.Release();
}

cDisplayMode cSetupScreen::Chosen() const
{
    const int line = list.Selected();
    // An empty list has a negative selection, which must be caught before the cast: -1 as
    // std::size_t would be the largest index.
    return line >= 0 ? choices[static_cast<std::size_t>(line)] : cDisplayMode();
}

// Placed relative to the current matrix: inside a row of DrawList, y is 0. OpenGL applies the
// scaling first, then the turn, then the move, so the arrow turns about its own centre.
void cSetupScreen::DrawArrow(unsigned int arrowList, float x, float y, float angle, float size) const
{
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(size, size, 1.0f);
    glCallList(arrowList);
    glPopMatrix();
}

void cSetupScreen::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    // At 1.8 behind the lists the eye is 6.175 away, where a 4:3 view is about 6.82 wide and 5.12
    // high: the 7 by 7 background covers it.
    glTranslatef(0.0f, 0.0f, -1.8f);
    glCallList(backgroundList);
    glPopMatrix();

    // Texts and arrows are added onto the background: their black is transparent.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    glPushMatrix();
    glTranslatef(0.0f, kTitleY, 0.0f);
    glScalef(kTitleScale, kTitleScale, 1.0f);
    glColor4f(1.0f, 0.82f, 0.45f, 1.0f);
    PrintFrench(*font, TrUtf8(keysPage ? kKeysTitle : kTitle), 0, true);
    glPopMatrix();

    // This early return has to restore blending and depth writing itself. glClear obeys the depth
    // mask, so a mask left off would keep the next frame from clearing the depth buffer.
    if (keysPage) {
        DrawKeysPage();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }

    std::vector<std::string> labels;
    for (const cDisplayMode& mode : choices)
        labels.push_back(DisplayModeLabel(mode));
    DrawList(list, labels);
    DrawSettingsLine();

    const int help = startsGame ? 1 : 0;
    DrawHelp(problem.empty() ? TrUtf8(kHelpKeys[help]) : problem, TrUtf8(kHelpMouse[help]));

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The lines in view of a list, the chosen one red between the arrows, and the
// arrows that say there are more above or below.
void cSetupScreen::DrawList(const cChoiceList& shown, const std::vector<std::string>& labels) const
{
    for (int row = 0; row < shown.VisibleCount(); ++row) {
        // row counts the lines in view, line counts from the start of the list; labels needs one
        // text for every line of the list, not just the visible ones.
        const int line = shown.LineAtRow(row);
        const std::string& label = labels[static_cast<std::size_t>(line)];
        const bool chosen = line == shown.Selected();
        const int length = static_cast<int>(DrawnLength(label));
        // The chosen line is larger but shrinks to leave room for its arrows: 20 letters keep
        // 0.19, while 40 get about 0.15.
        const float scale = chosen ? ChosenScale(length) : kRowScale;
        glPushMatrix();
        glTranslatef(0.0f, RowY(row, shown.VisibleCount()), 0.0f);
        if (chosen) {
            // The arrows point at the chosen line from either side.
            const float half = 0.5f * cFont::kPenAdvance * static_cast<float>(length) * scale;
            // Distance from the middle of the text to the middle of an arrow. With 20 letters at
            // 0.19, and 0.3125 units for half a letter, half is 1.1875 and the offset 1.1875 +
            // 0.12 + 0.18 = 1.4875.
            const float offset = half + kArrowGap + 0.5f * kArrowWidth;
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            DrawArrow(rightArrowList, -offset, 0.0f, 0.0f, 1.0f);
            DrawArrow(leftArrowList, offset, 0.0f, 0.0f, 1.0f);
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        // Scaled after the arrows are drawn, so they keep their size whatever the label's length.
        glScalef(scale, scale, 1.0f);
        PrintFrench(*font, label, 0, true);
        glPopMatrix();
    }

    // Lines out of view above or below: the arrow turned to point that way.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Positive angles turn counterclockwise: the right arrow points up at 90 and down at -90.
    if (shown.MoreAbove())
        DrawArrow(rightArrowList, 0.0f, kMoreAboveY, 90.0f, 0.6f);
    if (shown.MoreBelow())
        DrawArrow(rightArrowList, 0.0f, kMoreBelowY, -90.0f, 0.6f);
}

// The two lines of help at the bottom; the first in orange when it is a
// problem rather than the keys' help.
void cSetupScreen::DrawHelp(const std::string& first, const std::string& second) const
{
    // The colour follows the stored problem, not the text in first, so callers must pass that
    // problem as first whenever there is one.
    const bool trouble = keysPage ? !keysProblem.empty() : !problem.empty();
    for (int k = 0; k < 2; ++k) {
        glPushMatrix();
        glTranslatef(0.0f, kHelpY[k], 0.0f);
        glScalef(kHelpScale, kHelpScale, 1.0f);
        if (k == 0 && trouble)
            glColor4f(1.0f, 0.45f, 0.1f, 1.0f);
        else
            glColor4f(0.78f, 0.78f, 0.78f, 1.0f);
        PrintFrench(*font, k == 0 ? first : second, 1, true);
        glPopMatrix();
    }
}

// "Gauche : Q", or a dash for an action with the game's keys alone.
std::string cSetupScreen::KeyLine(int line) const
{
    // Lines of the key list are the values of eKeyAction in order, from 0 to kKeyActionCount - 1.
    const auto action = static_cast<eKeyAction>(line);
    const std::optional<cKey>& key = playerKeys.KeyOf(action);
    return KeyActionLabel(action) + " : " + (key ? KeyLabel(*key) : std::string(kNoKey));
}

void cSetupScreen::DrawKeysPage() const
{
    std::vector<std::string> labels;
    for (int line = 0; line < kKeyActionCount; ++line)
        labels.push_back(KeyLine(line));
    if (waitingForKey)
        labels[static_cast<std::size_t>(keyList.Selected())] =
            KeyActionLabel(static_cast<eKeyAction>(keyList.Selected())) + " : ?";
    DrawList(keyList, labels);

    // A refusal goes before the prompt. The key is still awaited then, which the "?" on the chosen
    // line goes on showing.
    const std::string first = !keysProblem.empty() ? keysProblem : TrUtf8(waitingForKey ? kKeysWaiting : kKeysHelp);
    DrawHelp(first, TrUtf8(kKeysNote));
}

// The smoothing and the language, on one line between the list and the key help:
// "M : bords lissés : oui    L : Langue : Français / English", centred as a
// whole, the language shown brighter than the other.
void cSetupScreen::DrawSettingsLine() const
{
    const std::string smoothing = TrUtf8(kSmoothing[multisampling ? 1 : 0]);
    const std::string label = std::string(kLineGap) + TrUtf8(kLanguageLabel) + " ";
    // The order is fixed: shownPiece and the colours below pick the names by their indices 1 and
    // 3.
    const std::string pieces[] = {smoothing + label, kLanguageNames[0], kLanguageBetween, kLanguageNames[1]};
    std::size_t letters = 0;
    for (const std::string& piece : pieces)
        letters += DrawnLength(piece);
    // Pieces 1 and 3 are the languages' names.
    const std::size_t shownPiece = language == eLanguage::english ? 3 : 1;

    glPushMatrix();
    glTranslatef(0.0f, kSmoothingY, 0.0f);
    glScalef(kHelpScale, kHelpScale, 1.0f);
    // This shift follows the scaling, so it is in the font's own units. It starts the line half
    // its width left of the middle, and the pieces, printed uncentred, run on from there.
    glTranslatef(-0.5f * cFont::kPenAdvance * static_cast<float>(letters), 0.0f, 0.0f);
    for (std::size_t k = 0; k < 4; ++k) {
        if (k == shownPiece)
            glColor4f(1.0f, 0.82f, 0.45f, 1.0f);  // the title's gold
        else if (k == 1 || k == 3)
            glColor4f(0.45f, 0.45f, 0.45f, 1.0f);
        else
            glColor4f(0.78f, 0.78f, 0.78f, 1.0f);
        PrintFrench(*font, pieces[k], 1, false);
        // Advances by the same count that made up the total; another measure here would leave the
        // line off centre.
        glTranslatef(cFont::kPenAdvance * static_cast<float>(DrawnLength(pieces[k])), 0.0f, 0.0f);
    }
    glPopMatrix();
}

void cSetupScreen::SwitchLanguage()
{
    const eLanguage other = language == eLanguage::french ? eLanguage::english : eLanguage::french;
    // The catalogue must load before language changes, or the line would show a language the texts
    // are not in.
    if (!UseLanguage(other, LocaleFolder()))
        return;  // no catalogue for it: the texts stay as they are
    language = other;
    // With two languages, an even number of switches is back at the starting one, so the flag
    // flips instead of being set, and Save then leaves the language setting alone.
    languageChanged = !languageChanged;
    Replay(switchSound, true);
}

void cSetupScreen::Choose(int line)
{
    if (list.Select(line))
        Replay(switchSound, true);
}

void cSetupScreen::Save()
{
    if (list.Selected() < 0)
        return;
    // The chain stops at the first failure, with the earlier settings already written. The change
    // flags stay set, so another try writes everything again. Language and keys are written only
    // when changed.
    if (!SaveDisplayMode(Chosen()) || !SaveMultisampling(multisampling, kOptionsPath) ||
        (languageChanged && !SaveLanguageSetting(language, kOptionsPath)) ||
        (keysChanged && !playerKeys.Save(kOptionsPath))) {
        problem = FillIn(TrUtf8("Impossible d'écrire %s"), kOptionsName);
        return;
    }
    problem.clear();
    outcome = eOutcome::saved;
    finished = true;
}

// A key pressed on the page of keys: the awaited key, or the page's own keys.
void cSetupScreen::KeysPageKey(const cKey& key)
{
    // The first field of a cKey is false for a character from OnKey and true for a key from
    // OnSpecialKey; the number alone does not identify a key.
    const auto action = static_cast<eKeyAction>(keyList.Selected());
    if (waitingForKey) {
        // Tested before anything else, so Escape cancels the wait and cannot be given to an
        // action.
        if (key == cKey{false, keys::kEscape}) {
            waitingForKey = false;
            keysProblem.clear();
            return;
        }
        // Only a key the options file can name: others (Ctrl+letters, the
        // modifiers) are passed over and the key still awaited.
        cKey named;
        // The key goes to its name and back, and named is what gets stored: the same key that
        // reading the file would give.
        if (!ParseKeyName(KeyName(key), named))
            return;
        std::string takenBy;
        // On a refusal waitingForKey stays set, so the player can press another key at once.
        if (!playerKeys.Set(action, named, &takenBy)) {
            keysProblem = FillIn(TrUtf8("Cette touche sert déjà à : %s"), takenBy);
            return;
        }
        waitingForKey = false;
        keysChanged = true;
        keysProblem.clear();
        Replay(switchSound, true);
        return;
    }
    const int page = cChoiceList::kVisibleRows;
    bool moved = false;
    if (key == cKey{false, keys::kEnter} || key == cKey{false, keys::kSpace}) {
        waitingForKey = true;
        keysProblem.clear();
        Replay(switchSound, true);
    } else if (key == cKey{false, keys::kEscape} || key == cKey{false, '\t'}) {
        // Leaves the page but keeps its changes in playerKeys; they reach the file when the mode
        // is saved.
        keysPage = false;
        Replay(switchSound, true);
    } else if (key == cKey{false, 127}) {
        // 127 is ASCII Delete, which arrives as a character. A line without a key of the player's
        // has nothing to remove, so keysChanged is left as it was.
        if (playerKeys.KeyOf(action)) {
            playerKeys.Set(action, std::nullopt);
            keysChanged = true;
            Replay(switchSound, true);
        }
    } else if (key == cKey{true, keys::kUp}) {
        moved = keyList.Move(-1);
    } else if (key == cKey{true, keys::kDown}) {
        moved = keyList.Move(1);
    } else if (key == cKey{true, keys::kPageUp}) {
        // MoveClamped stops at the ends, where Move goes round.
        moved = keyList.MoveClamped(-page);
    } else if (key == cKey{true, keys::kPageDown}) {
        moved = keyList.MoveClamped(page);
    } else if (key == cKey{true, keys::kHome}) {
        moved = keyList.Select(0);
    } else if (key == cKey{true, keys::kEnd}) {
        moved = keyList.Select(keyList.Count() - 1);
    }
    if (moved) {
        // A reason shown for one action would mislead on another line.
        keysProblem.clear();
        Replay(switchSound, true);
    }
}

void cSetupScreen::KeysPageClick(int line)
{
    if (waitingForKey || line < 0)
        return;
    // A click on the line already chosen starts the wait however long after the first; unlike the
    // modes, no double click is timed here.
    if (line == keyList.Selected()) {
        waitingForKey = true;
        keysProblem.clear();
        Replay(switchSound, true);
    } else if (keyList.Select(line)) {
        keysProblem.clear();
        Replay(switchSound, true);
    }
}

void cSetupScreen::OnKey(unsigned char key, int, int)
{
    if (outcome != eOutcome::choosing)
        return;
    // The page takes every character, so M and L can be given to an action instead of switching a
    // setting.
    if (keysPage) {
        KeysPageKey({false, key});
        return;
    }
    if (key == '\t') {
        keysPage = true;
        Replay(switchSound, true);
    } else if (key == keys::kEnter || key == keys::kSpace) {
        Save();
    } else if (key == keys::kEscape) {
        outcome = eOutcome::cancelled;
        finished = true;
    } else if (key == 'm' || key == 'M') {
        multisampling = !multisampling;
        Replay(switchSound, true);
    } else if (key == 'l' || key == 'L') {
        SwitchLanguage();
    }
}

void cSetupScreen::OnSpecialKey(int key, int, int)
{
    if (outcome != eOutcome::choosing)
        return;
    if (keysPage) {
        KeysPageKey({true, key});
        return;
    }
    const int page = cChoiceList::kVisibleRows;
    bool moved = false;
    switch (key) {
    case keys::kUp:
        moved = list.Move(-1);
        break;
    case keys::kDown:
        moved = list.Move(1);
        break;
    case keys::kPageUp:
        moved = list.MoveClamped(-page);
        break;
    case keys::kPageDown:
        moved = list.MoveClamped(page);
        break;
    case keys::kHome:
        moved = list.Select(0);
        break;
    case keys::kEnd:
        moved = list.Select(list.Count() - 1);
        break;
    default:
        break;
    }
    if (moved)
        Replay(switchSound, true);
}

void cSetupScreen::OnMouse(int button, bool down, int, int y, int windowHeight)
{
    // Releases are dropped, so a click counts once.
    if (outcome != eOutcome::choosing || !down)
        return;
    if (keysPage) {
        if (button == kWheelUp || button == kWheelDown) {
            if (!waitingForKey && keyList.MoveClamped(button == kWheelUp ? -1 : 1))
                Replay(switchSound, true);
        } else if (button == kLeftButton) {
            // A click outside the rows gives row -1; KeysPageClick ignores the negative line this
            // is expected to yield.
            KeysPageClick(keyList.LineAtRow(RowAtPixel(y, windowHeight, keyList.VisibleCount())));
        }
        return;
    }
    if (button == kWheelUp || button == kWheelDown) {
        if (list.MoveClamped(button == kWheelUp ? -1 : 1))
            Replay(switchSound, true);
        return;
    }
    if (button != kLeftButton)
        return;
    // In a window 480 pixels high with three lines in view, y = 180 lies about 0.449 units up,
    // within 0.15 of row 0 at 0.35, so it picks the top visible line.
    const int line = list.LineAtRow(RowAtPixel(y, windowHeight, list.VisibleCount()));
    const int now = ElapsedMilliseconds();
    if (line < 0) {
        // A click beside the list breaks the pair: the next click on a line counts as a first one.
        lastClickLine = -1;
        return;
    }
    // Compares lines, not rows, so scrolling between two clicks cannot pair different modes.
    // Clicks at 1000 and 1400 ms save; at 1401 ms the second starts a new pair.
    if (line == lastClickLine && now - lastClickTime <= kDoubleClickMs) {
        // Forgotten before saving, so that if the save fails a third quick click does not save
        // again. Choose comes before Save because a key or the wheel may have moved the selection
        // since the first click.
        lastClickLine = -1;
        Choose(line);
        Save();
        return;
    }
    lastClickLine = line;
    lastClickTime = now;
    Choose(line);
}
