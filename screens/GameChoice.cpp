#include "screens/GameChoice.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "play/LevelFile.h"
#include "platform/Paths.h"
#include "platform/PlayerFolders.h"
#include "play/Progress.h"
#include "platform/Random.h"
#include "services/Texture.h"
#include "platform/Trace.h"
#include "screens/ViewExtent.h"
#include "stage/Pick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kExtensionLength = 4;  // ".niv"

// Where the sparks go off, one of four corners around the texts, picked anew
// each time the last burst has died out.
constexpr double kBurstSpots[4][2] = {{1.5, 0.7}, {-1.5, 0.7}, {1.5, -1.0}, {-1.5, -1.0}};

void DrawListAt(unsigned int list, double x, double y, double z)
{
    glPushMatrix();
    glTranslated(x, y, z);
    glCallList(list);
    glPopMatrix();
}

// The set's name along its tilt must end inside the window and between the title
// and the bottom edge at every shape of window: a longer name is drawn smaller.
constexpr double kNameScale = 0.4;
constexpr double kNameRoom = 3.6;
constexpr double kCountRoom = 3.0;  // "20 niveaux" takes 2.65
// In the level stage the name stands level between the title and the panel.
constexpr double kStageNameScale = 0.3;
constexpr double kStageNameRoom = 2.5;
constexpr double kStageNameY = 0.33;
constexpr double kPanelDrop = 0.15;  // the level stage's panel sits this much lower

// The big arrows: 0.75 wide, 1.9 either side of the middle, drawn in where a
// narrow window (5:4) would cut them, so that they keep at least the margin a
// 4:3 window leaves them.
constexpr double kArrowX = 1.9;
constexpr double kArrowMargin = 0.14;
constexpr double kEyeDistance = 4.375;
constexpr double kBigArrowY = -0.7, kBigArrowWidth = 0.75, kBigArrowHeight = 0.375;

// Where the big arrows stand in a window that shows halfWidth either side of
// the middle (at the arrows' depth).
double BigArrowX(double halfWidth)
{
    return std::min(kArrowX, halfWidth - kBigArrowWidth / 2.0 - kArrowMargin);
}

double BigArrowX()
{
    double halfWidth = 0.0, halfHeight = 0.0;
    ViewHalfExtent(kEyeDistance, halfWidth, halfHeight);
    return BigArrowX(halfWidth);
}

// Where the small arrows, the name and the panel stand, and their sizes.
constexpr double kSmallArrowX = 0.9, kSmallArrowY = -0.9, kSmallArrowWidth = 0.5, kSmallArrowHeight = 0.25;
constexpr double kNameY = -0.7, kNameTilt = 30.0;
constexpr double kPanelHalfWidth = 1.25, kPanelBottom = -1.7, kPanelTop = 0.3;

// The width of a text in font units: the pen advances, and the last glyph's quad
// reaching beyond its advance.
double TextWidth(const char* text)
{
    const std::size_t length = std::strlen(text);
    return length ? cFont::kPenAdvance * static_cast<double>(length) + (1.0 - cFont::kPenAdvance) : 0.0;
}

// A name that stayed UTF-8 on listing has characters beyond Latin-1, which the
// font cannot draw: Latin-1 ones keep their letter, the French ligatures become
// two letters, anything else a question mark.
std::string DrawableName(const std::string& name)
{
    // Latin1ToUtf8 gives back unchanged only text that is UTF-8 already.
    const bool beyondAscii = std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; });
    if (!beyondAscii || Latin1ToUtf8(name) != name)
        return name;  // Latin-1 (or plain ASCII)
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned long code = extra ? c & (0x3Fu >> extra) : c;
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < name.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        i += static_cast<std::size_t>(extra) + 1;
        if (code == 0x152)
            out += "OE";
        else if (code == 0x153)
            out += "oe";
        else if (code <= 0xFF)
            out += static_cast<char>(code);
        else
            out += '?';
    }
    return out;
}

// Where the player puts level sets, as shown on the screen: the player's own
// folder when the game uses one, else the game folder's; the home folder as "~".
std::string LevelFolderShown()
{
    std::string folder;
    if (UsingPlayerFolders()) {
        folder = UsedDataFolder() + "/Levels/";
    } else {
        std::error_code error;
        const std::filesystem::path here = std::filesystem::current_path(error);
        folder = error ? std::string("Levels/") : (here / "Levels").string() + "/";
    }
    const char* home = std::getenv("HOME");
    const std::size_t homeLength = home ? std::strlen(home) : 0;
    if (homeLength > 1 && folder.compare(0, homeLength, home) == 0 && folder[homeLength] == '/')
        folder = "~" + folder.substr(homeLength);
    return DrawableName(Utf8ToLatin1(folder));
}

// A scroll is marked by its start time, and 0 means "no scroll"; a key pressed
// at the clock's very first millisecond starts one millisecond late instead of
// not at all.
int32_t ScrollStamp()
{
    const int32_t now = ElapsedMilliseconds();
    return now > 0 ? now : 1;
}

}  // namespace

cGameChoice::cGameChoice(cAudioDevice newDevice, float soundVolume, cDailySearch* daily)
    : cStage(newDevice, soundVolume)
    , dailyEntry(daily)
{
    OpenSound(device, "./F/W/affair.wav", soundVolume, moveSound);
    OpenSound(device, "./F/W/tut.wav", soundVolume, levelSound);

    titleTexture = cTexture::Load(PictureInLanguage("F/T/ChoixPartie.jpg").c_str(), false, false);
    backgroundTexture = cTexture::Load("F/T/Mousse.jpg", false, false);
    leftArrowTexture = cTexture::Load("F/T/LeftArrow.jpg", false, false);
    rightArrowTexture = cTexture::Load("F/T/RightArrow.jpg", false, false);
    captionTexture = cTexture::Load(PictureInLanguage("F/T/Niveau.jpg").c_str(), false, false);

    particles->Load("F/I/Partie.ini", "");
    font->Load("F/T/Font.jpg", true);

    titleList = cDisplayLists::Quad(titleTexture, 2.0, 1.0);
    backgroundList = cDisplayLists::Quad(backgroundTexture, 7.0, 7.0);
    bigLeftList = cDisplayLists::Quad(leftArrowTexture, kBigArrowWidth, kBigArrowHeight);
    bigRightList = cDisplayLists::Quad(rightArrowTexture, kBigArrowWidth, kBigArrowHeight);
    captionList = cDisplayLists::Quad(captionTexture, 1.0, 0.5);
    smallLeftList = cDisplayLists::Quad(leftArrowTexture, kSmallArrowWidth, kSmallArrowHeight);
    smallRightList = cDisplayLists::Quad(rightArrowTexture, kSmallArrowWidth, kSmallArrowHeight);

    // A faint white plate behind the level number, drawn additively.
    panelList = cDisplayLists::Generate(1);
    glNewList(panelList, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    glBegin(GL_QUADS);
    glVertex3d(-kPanelHalfWidth, kPanelBottom - kPanelDrop, 0.0);
    glVertex3d(kPanelHalfWidth, kPanelBottom - kPanelDrop, 0.0);
    glVertex3d(kPanelHalfWidth, kPanelTop - kPanelDrop, 0.0);
    glVertex3d(-kPanelHalfWidth, kPanelTop - kPanelDrop, 0.0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();

    scrollStart = 0;
    maxLevel = 0;
    startGame = false;
    level = -1;

    // Sets the play screen cannot open, or that are no sets, are not offered at all.
    setFiles = ListSetFiles();
    levelFolderText = LevelFolderShown();
    RestartListing();

    // Open on the set started last, recognised by its exact name only.
    std::vector<std::string> setNames;
    for (const std::string& file : setFiles)
        setNames.push_back(file.substr(0, file.size() - kExtensionLength));
    const std::string lastSet = ReadLastSet();
    int lastIndex = FindLastSetIndex(setNames, lastSet);
    if (lastSet == kDailySection && !setFiles.empty() && dailyEntry.Offered() &&
        std::find(setNames.begin(), setNames.end(), lastSet) == setNames.end())
        lastIndex = static_cast<int>(setFiles.size());
    if (lastIndex != setIndex) {
        setIndex = lastIndex;
        ShowCurrentSet();
    }

    explosion = particles->Find("Explosion");
    particles->StartAll(-1);
}

cGameChoice::~cGameChoice()
{
    moveSound.Release();
    levelSound.Release();
}

void cGameChoice::RestartListing()
{
    setIndex = 0;
    ShowCurrentSet();
}

void cGameChoice::ShowCurrentSet()
{
    if (OnDaily()) {
        ShowDailyEntry(true);
        return;
    }
    if (setFiles.empty()) {
        setName[0] = '\0';
        countText[0] = '\0';
        shownName.clear();
        return;
    }
    const std::string& file = setFiles[static_cast<std::size_t>(setIndex)];
    const std::string name = file.substr(0, file.size() - kExtensionLength);
    std::snprintf(setName, sizeof setName, "%s", name.c_str());
    shownName = DrawableName(SetNameShown(setName));
    const int count = CountLevels(file);
    std::snprintf(countText, sizeof countText,
                  TrPlural("%d niveau", "%d niveaux", static_cast<unsigned long>(std::max(count, 0))), count);
    // The trace keeps the French words in every language.
    Trace("set %s %d%s", Latin1ToUtf8(setName).c_str(), count, count == 1 ? " niveau" : " niveaux");
}

void cGameChoice::StepRight()
{
    if (setFiles.empty())
        return;
    setIndex = (setIndex + 1) % EntryCount();
    ShowCurrentSet();
}

void cGameChoice::StepLeft()
{
    if (setFiles.empty())
        return;
    const int32_t count = EntryCount();
    setIndex = (setIndex + count - 1) % count;
    ShowCurrentSet();
}

void cGameChoice::StartGame()
{
    RememberLastSet(setName);
    startGame = true;
    finished = true;
}

cSuccessor cGameChoice::Successor() const
{
    // The level of the day is no set: the workshop opens on a new one there.
    if (openWorkshop)
        return {eSuccessor::workshop, setFiles.empty() || OnDaily() ? std::string() : std::string(setName), 0};
    if (!startGame)
        return eSuccessor::menu;
    return {eSuccessor::play, setName, level, dailyRecord};
}

void cGameChoice::DrawTitleAndArrows() const
{
    DrawListAt(titleList, 0.0, 1.0, 0.0);
    // Without a set the arrows would turn through nothing.
    if (!setFiles.empty()) {
        const double arrowX = BigArrowX();
        DrawListAt(bigLeftList, -arrowX, kBigArrowY, 0.0);
        DrawListAt(bigRightList, arrowX, kBigArrowY, 0.0);
    }
}

// What the layer of a set at rest shows: its background, which set, and the
// texts of its name and count line (each as two 16-bit halves of a hash, which
// floats hold exactly), so that a changed line draws the layer again.
std::vector<float> cGameChoice::StillKey() const
{
    const auto halves = [](const std::string& text, std::vector<float>& key) {
        const std::size_t hash = std::hash<std::string>{}(text);
        key.push_back(static_cast<float>(hash & 0xFFFFu));
        key.push_back(static_cast<float>((hash >> 16) & 0xFFFFu));
    };
    std::vector<float> key = {static_cast<float>(backgroundList.Base()), static_cast<float>(setIndex),
                              static_cast<float>(shownName.size()), static_cast<float>(std::strlen(countText))};
    halves(shownName, key);
    halves(countText, key);
    return key;
}

void cGameChoice::Draw()
{
    // The turn ends with the step to the neighbour, which then shows at rest.
    double t = 0.0;
    if (scrollStart != 0) {
        int32_t elapsed = ElapsedMilliseconds() - std::abs(scrollStart);
        if (elapsed > kScrollTime) {
            if (scrollStart < 0)
                StepLeft();
            else
                StepRight();
            elapsed = 0;
            scrollStart = 0;
        }
        t = elapsed > 0 ? elapsed / static_cast<double>(kScrollTime) : 0.0;
    }

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.375, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    if (dailyEntry.Update() && OnDaily())
        ShowDailyEntry(false);
    if (!setFiles.empty() && level < 0 && scrollStart == 0) {
        // A set at rest: the background, the title, the arrows and the texts
        // hold still while the set's name and count line do, one layer drawn
        // once and copied; only the particles move over it.
        backgroundCache.Draw(StillKey(), [this] {
            DrawCoverPicture(backgroundList);
            DrawTitleAndArrows();
            glEnable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            DrawSetName(0.0);
            DrawWorkshopKey();
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
        });
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    } else {
        DrawCoverBackground(backgroundList, backgroundCache);
        DrawTitleAndArrows();
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        if (setFiles.empty()) {
            DrawNoSetMessage();
        } else if (level >= 0) {
            DrawLevelStage();
            DrawLevelRecord();
        } else {
            DrawSetName(t);
        }
        DrawWorkshopKey();
    }
    // "panel N" once a whole frame of the level stage at level N, its record
    // line settled, has been swapped to the screen (the frame after the first
    // that drew it so), for pictures of it.
    const int32_t whole = setFiles.empty() || levelRecord.Waiting() ? -1 : level;
    if (whole >= 0 && panelDrawn == whole && panelTraced != whole) {
        Trace("panel %d", static_cast<int>(whole));
        panelTraced = whole;
    }
    panelDrawn = whole;
    if (level < 0)
        panelTraced = -1;

    if (explosion && !explosion->IsAlive()) {
        const int spot = RandomIndex(4);
        explosion->pos.x = kBurstSpots[spot][0];
        explosion->pos.y = kBurstSpots[spot][1];
        explosion->Start(-1);
    }
    particles->Animate(true);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// The set's name and count, tilted; while turning they spin away and fade.
void cGameChoice::DrawSetName(double t) const
{
    glPushMatrix();
    if (scrollStart == 0) {
        glColor4f(1.0f, 0.2f, 0.2f, 1.0f);
        glTranslated(0.0, kNameY, 0.0);
        glRotated(kNameTilt, 0.0, 0.0, 1.0);
    } else {
        glColor4d(1.0, 0.2, 0.2, 1.0 - t);
        glTranslated(0.0, kNameY, -50.0 * t);
        glRotated(scrollStart < 0 ? kNameTilt + 360.0 * t : kNameTilt - 360.0 * t, 0.0, 0.0, 1.0);
    }
    glPushMatrix();
    const double nameScale = FitScale(kNameScale, TextWidth(shownName.c_str()), kNameRoom);
    glScaled(nameScale, nameScale, nameScale);
    glTranslated(0.0, 0.5 * kNameScale / nameScale, 0.0);
    font->Print(shownName.c_str(), 0, true);
    glPopMatrix();
    // The count line too, for the longer lines of the level of the day: lower
    // than the name, it has less room before the bottom edge.
    const double countScale = FitScale(kNameScale, TextWidth(countText), kCountRoom);
    glScaled(countScale, countScale, countScale);
    glTranslated(0.0, -0.5 * kNameScale / countScale, 0.0);
    font->Print(countText, 0, true);
    glPopMatrix();
}

// The level stage: the set's name level above the panel, which holds the
// caption, the small arrows and the level number.
void cGameChoice::DrawLevelStage() const
{
    glPushMatrix();
    glTranslated(0.0, kStageNameY, 0.0);
    const double nameScale = FitScale(kStageNameScale, TextWidth(shownName.c_str()), kStageNameRoom);
    glScaled(nameScale, nameScale, nameScale);
    glColor4f(1.0f, 0.2f, 0.2f, 1.0f);
    font->Print(shownName.c_str(), 0, true);
    glPopMatrix();

    glPushMatrix();
    glCallList(panelList);
    glTranslated(0.0, -kPanelDrop, 0.0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glCallList(captionList);
    DrawListAt(smallLeftList, -kSmallArrowX, kSmallArrowY, 0.0);
    DrawListAt(smallRightList, kSmallArrowX, kSmallArrowY, 0.0);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Our font centres a text on its ink, so the number stands midway
    // between the small arrows without a further shift.
    glTranslated(0.0, -0.9, 0.0);
    glScaled(0.7, 0.7, 0.7);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(level));
    font->Print(number, 0, true);
    glPopMatrix();
}

// No set in the folders: no arrows, and the screen says that none was found
// and where the files go.
void cGameChoice::DrawNoSetMessage() const
{
    // Where the big arrows would stand.
    constexpr double kMessageRoom = 2.9;
    const struct {
        const char* text;
        double y, scale, room;
        float red, green, blue;
    } lines[] = {
        {Tr("Aucun jeu de niveaux trouvé"), 0.05, 0.22, kMessageRoom, 1.0f, 0.2f, 0.2f},
        {Tr("Placez vos jeux (fichiers .niv) dans :"), -0.3, 0.15, kMessageRoom, 1.0f, 1.0f, 1.0f},
        {levelFolderText.c_str(), -0.65, 0.15, kMessageRoom, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& line : lines) {
        glPushMatrix();
        glTranslated(0.0, line.y, 0.0);
        const double scale = FitScale(line.scale, TextWidth(line.text), line.room);
        glScaled(scale, scale, scale);
        glColor4f(line.red, line.green, line.blue, 1.0f);
        font->Print(line.text, 0, true);
        glPopMatrix();
    }
}

// The workshop's key, small and dim in the window's bottom left corner, clear
// of the level stage's panel at every shape of window.
void cGameChoice::DrawWorkshopKey() const
{
    double halfWidth = 0.0, halfHeight = 0.0;
    ViewHalfExtent(4.375, halfWidth, halfHeight);
    const char* text = Tr("E : atelier");
    constexpr double kPanelEdge = 1.25;  // half the panel's width
    const double room = halfWidth - kPanelEdge - 0.2;
    glPushMatrix();
    glTranslated(-halfWidth + 0.1, -halfHeight + 0.12, 0.0);
    const double scale = FitScale(0.11, TextWidth(text), room);
    glScaled(scale, scale, scale);
    glColor4f(0.75f, 0.75f, 0.75f, 0.8f);
    font->Print(text, 0, false);
    glPopMatrix();
}

void cGameChoice::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    // Ignored while turning: the turn always ends by renaming the set, which
    // would otherwise start a set other than the one confirmed.
    if (scrollStart != 0)
        return;
    if (key == 'e' || key == 'E') {
        openWorkshop = true;
        finished = true;
        return;
    }
    if (key == keys::kEnter || key == keys::kSpace) {
        if (setFiles.empty())
            return;
        if (OnDaily()) {
            StartDaily();
            return;
        }
        if (level >= 0) {
            StartGame();
            return;
        }
        const cLevelChoice choice = ChooseLevel(setName, CountLevels(setFiles[static_cast<std::size_t>(setIndex)]));
        maxLevel = choice.maxLevel;
        if (choice.startAtOnce) {
            level = 0;
            StartGame();
        } else if (choice.level >= 0) {
            level = choice.level;
            levelRecord.Show(setName, level);
        }
        // A set without a whole level stays in the set stage.
    } else if (key == keys::kEscape) {
        if (level >= 0) {
            level = -1;
        } else {
            startGame = false;
            finished = true;
        }
    }
}

void cGameChoice::OnSpecialKey(int key, int /*x*/, int /*y*/)
{
    if (scrollStart != 0)
        return;
    if (level < 0) {
        if (key == keys::kLeft) {
            Replay(moveSound, true);
            scrollStart = -ScrollStamp();
        } else if (key == keys::kRight) {
            Replay(moveSound, true);
            scrollStart = ScrollStamp();
        }
        return;
    }
    if (key == keys::kLeft && level > 0) {
        --level;
        Replay(levelSound, true);
        levelRecord.Show(setName, level);
    } else if (key == keys::kRight && level < maxLevel) {
        ++level;
        Replay(levelSound, true);
        levelRecord.Show(setName, level);
    }
}

void cGameChoice::DrawLevelRecord()
{
    levelRecord.Poll();
    if (levelRecord.Text().empty())
        return;
    // Under the level number, small, and narrowed to stay on the panel (2.5
    // wide) when the figures are long; gold when the record is the par.
    constexpr double kRecordRoom = 2.2;
    const double scale = FitScale(0.22, TextWidth(levelRecord.Text().c_str()), kRecordRoom);
    glPushMatrix();
    glTranslated(0.0, -1.3 - kPanelDrop, 0.0);
    glScaled(scale, scale, scale);
    if (levelRecord.RecordIsPar())
        glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->Print(levelRecord.Text().c_str(), 0, true);
    glPopMatrix();
}

// The level of the day, the last entry: shown as a set is, its line in place
// of the count.

int32_t cGameChoice::EntryCount() const
{
    return static_cast<int32_t>(setFiles.size()) + (dailyEntry.Offered() && !setFiles.empty() ? 1 : 0);
}

void cGameChoice::ShowDailyEntry(bool trace)
{
    std::snprintf(setName, sizeof setName, "%s", kDailySection);
    shownName = dailyEntry.Name();
    std::snprintf(countText, sizeof countText, "%s", dailyEntry.Line().c_str());
    if (trace)
        Trace("set %s", Latin1ToUtf8(kDailySection).c_str());
}

void cGameChoice::StartDaily()
{
    const cDailyLevel* daily = dailyEntry.Playable();
    if (!daily)
        return;  // not ready yet, or none today
    level = daily->date;
    dailyRecord = daily->record;
    StartGame();
}

cGameChoice::eTarget cGameChoice::TargetAt(const cPointer& at) const
{
    cPickView view(at.width, at.height);
    view.LookAt({0.0, 0.0, kEyeDistance}, {0.0, 0.0, 0.0});
    double x = 0.0, y = 0.0, t = 0.0;
    if (!HitPlaneZ(view.RayAt(at.x, at.y), 0.0, x, y, t))
        return eTarget::none;
    auto within = [&](double cx, double cy, double width, double height) {
        return std::abs(x - cx) <= width / 2 && std::abs(y - cy) <= height / 2;
    };
    if (setFiles.empty())
        return eTarget::none;  // no arrows, nothing to start
    // The window's left edge at the arrows' depth tells where they were drawn.
    double edgeX = 0.0, edgeY = 0.0, edgeT = 0.0;
    const double arrowX =
        HitPlaneZ(view.RayAt(0, at.height / 2), 0.0, edgeX, edgeY, edgeT) ? BigArrowX(std::abs(edgeX)) : kArrowX;
    if (within(-arrowX, kBigArrowY, kBigArrowWidth, kBigArrowHeight))
        return eTarget::left;
    if (within(arrowX, kBigArrowY, kBigArrowWidth, kBigArrowHeight))
        return eTarget::right;
    if (level >= 0) {
        // The level stage: the small arrows on the panel, the panel itself and
        // the name above it.
        const double arrowY = kSmallArrowY - kPanelDrop;
        if (within(-kSmallArrowX, arrowY, kSmallArrowWidth, kSmallArrowHeight))
            return eTarget::left;
        if (within(kSmallArrowX, arrowY, kSmallArrowWidth, kSmallArrowHeight))
            return eTarget::right;
        const double nameScale = FitScale(kStageNameScale, TextWidth(shownName.c_str()), kStageNameRoom);
        const double nameWidth = TextWidth(shownName.c_str()) * nameScale;
        if (within(0.0, (kPanelTop + kPanelBottom) / 2 - kPanelDrop, 2 * kPanelHalfWidth, kPanelTop - kPanelBottom) ||
            within(0.0, kStageNameY, nameWidth, nameScale))
            return eTarget::start;
        return eTarget::none;
    }
    // The set's name and count at rest, in the frame of their tilt: the name's
    // line above the middle, the count's below.
    cPickView name = view;
    name.Translate(0.0, kNameY, 0.0).Rotate(kNameTilt, 0.0, 0.0, 1.0);
    if (!HitPlaneZ(name.RayAt(at.x, at.y), 0.0, x, y, t))
        return eTarget::none;
    const double nameScale = FitScale(kNameScale, TextWidth(shownName.c_str()), kNameRoom);
    const double countScale = FitScale(kNameScale, TextWidth(countText), kCountRoom);
    const double width = std::max(TextWidth(shownName.c_str()) * nameScale, TextWidth(countText) * countScale);
    if (std::abs(x) <= width / 2 && std::abs(y) <= kNameScale * 1.1)
        return eTarget::start;
    return eTarget::none;
}

bool cGameChoice::OnMousePress(eMouseButton button, const cPointer& at)
{
    // Ignored while turning, as the keys.
    if (scrollStart != 0)
        return false;
    switch (button) {
    case eMouseButton::right:
        OnKey(keys::kEscape, 0, 0);
        return true;
    case eMouseButton::wheelUp:
        OnSpecialKey(keys::kLeft, 0, 0);
        return true;
    case eMouseButton::wheelDown:
        OnSpecialKey(keys::kRight, 0, 0);
        return true;
    case eMouseButton::middle:
        return false;
    case eMouseButton::left:
        break;
    }
    switch (TargetAt(at)) {
    case eTarget::left:
        OnSpecialKey(keys::kLeft, 0, 0);
        return true;
    case eTarget::right:
        OnSpecialKey(keys::kRight, 0, 0);
        return true;
    case eTarget::start:
        OnKey(keys::kEnter, 0, 0);
        return true;
    case eTarget::none:
        break;
    }
    return false;
}
