#include "GameChoice.h"

#include "Clock.h"
#include "LevelFile.h"
#include "Paths.h"
#include "Progress.h"
#include "Random.h"
#include "Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void DeleteTexture(unsigned int texture)
{
    if (texture != kNoTexture)
        glDeleteTextures(1, &texture);
}

// A scroll is marked by its start time, and 0 means "no scroll"; a key pressed
// at the clock's very first millisecond starts one millisecond late instead of
// not at all.
int32_t ScrollStamp()
{
    const int32_t now = ElapsedMilliseconds();
    return now > 0 ? now : 1;
}

} // namespace

cGameChoice::cGameChoice(cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
{
    OpenSound(device, "./F/W/affair.wav", soundVolume, moveSound);
    OpenSound(device, "./F/W/tut.wav", soundVolume, levelSound);

    titleTexture = LoadTexture("F/T/ChoixPartie.jpg", false, false);
    backgroundTexture = LoadTexture("F/T/Mousse.jpg", false, false);
    leftArrowTexture = LoadTexture("F/T/LeftArrow.jpg", false, false);
    rightArrowTexture = LoadTexture("F/T/RightArrow.jpg", false, false);
    captionTexture = LoadTexture("F/T/Niveau.jpg", false, false);

    particles->Load("F/I/Partie.ini", "");
    font->Load("F/T/Font.jpg", true);

    titleList = MakeQuadList(titleTexture, 2.0, 1.0);
    backgroundList = MakeQuadList(backgroundTexture, 7.0, 7.0);
    bigLeftList = MakeQuadList(leftArrowTexture, 0.75, 0.375);
    bigRightList = MakeQuadList(rightArrowTexture, 0.75, 0.375);
    captionList = MakeQuadList(captionTexture, 1.0, 0.5);
    smallLeftList = MakeQuadList(leftArrowTexture, 0.5, 0.25);
    smallRightList = MakeQuadList(rightArrowTexture, 0.5, 0.25);

    // A faint white plate behind the level number, drawn additively.
    panelList = glGenLists(1);
    glNewList(panelList, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    glBegin(GL_QUADS);
    glVertex3d(-1.25, -1.7, 0.0);
    glVertex3d(1.25, -1.7, 0.0);
    glVertex3d(1.25, 0.3, 0.0);
    glVertex3d(-1.25, 0.3, 0.0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();

    scrollStart = 0;
    maxLevel = 0;
    startGame = false;
    level = -1;

    // Sets whose names the play screen cannot open are not offered at all.
    for (const std::string& file : ListFiles(std::string(kLevelFolder) + "*.niv"))
        if (file.size() > kExtensionLength && IsPlayableSetName(file.substr(0, file.size() - kExtensionLength)))
            setFiles.push_back(file);
    RestartListing();

    // Open on the set started last, recognised by its exact name only.
    const std::string lastSet = ReadLastSet();
    if (lastSet != setName) {
        for (std::size_t k = 1; k < setFiles.size(); ++k)
            if (setFiles[k].compare(0, setFiles[k].size() - kExtensionLength, lastSet) == 0) {
                setIndex = static_cast<int32_t>(k);
                ShowCurrentSet();
                break;
            }
    }

    explosion = particles->Find("Explosion");
    particles->StartAll(-1);
}

cGameChoice::~cGameChoice()
{
    DeleteTexture(titleTexture);
    DeleteTexture(backgroundTexture);
    DeleteTexture(leftArrowTexture);
    DeleteTexture(rightArrowTexture);
    DeleteTexture(captionTexture);
    for (unsigned int list : {titleList, backgroundList, bigLeftList, bigRightList, captionList, smallLeftList,
                              smallRightList, panelList})
        glDeleteLists(list, 1);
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
    if (setFiles.empty()) {
        setName[0] = '\0';
        countText[0] = '\0';
        return;
    }
    const std::string& file = setFiles[static_cast<std::size_t>(setIndex)];
    const std::string name = file.substr(0, file.size() - kExtensionLength);
    std::snprintf(setName, sizeof setName, "%s", name.c_str());
    const int count = CountLevels(file);
    std::snprintf(countText, sizeof countText, "%d%s", count, count == 1 ? " niveau" : " niveaux");
}

void cGameChoice::StepRight()
{
    if (setFiles.empty())
        return;
    setIndex = (setIndex + 1) % static_cast<int32_t>(setFiles.size());
    ShowCurrentSet();
}

void cGameChoice::StepLeft()
{
    if (setFiles.empty())
        return;
    const int32_t count = static_cast<int32_t>(setFiles.size());
    setIndex = (setIndex + count - 1) % count;
    ShowCurrentSet();
}

void cGameChoice::StartGame()
{
    RememberLastSet(setName);
    startGame = true;
    finished = true;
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

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawListAt(backgroundList, 0.0, 0.0, -1.8);
    DrawListAt(titleList, 0.0, 1.0, 0.0);
    DrawListAt(bigLeftList, -1.9, -0.7, 0.0);
    DrawListAt(bigRightList, 1.9, -0.7, 0.0);

    // The set's name and count, tilted; while turning they spin away and fade.
    glPushMatrix();
    if (scrollStart == 0) {
        glColor4f(1.0f, 0.2f, 0.2f, 1.0f);
        glTranslated(0.0, -0.7, 0.0);
        glRotated(30.0, 0.0, 0.0, 1.0);
    } else {
        glColor4d(1.0, 0.2, 0.2, 1.0 - t);
        glTranslated(0.0, -0.7, -50.0 * t);
        glRotated(scrollStart < 0 ? 30.0 + 360.0 * t : 30.0 - 360.0 * t, 0.0, 0.0, 1.0);
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glScaled(0.4, 0.4, 0.4);
    glTranslated(0.0, 0.5, 0.0);
    font->Print(setName, 0, true);
    glTranslated(0.0, -1.0, 0.0);
    font->Print(countText, 0, true);
    glPopMatrix();

    if (level >= 0) {
        glPushMatrix();
        glCallList(panelList);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glCallList(captionList);
        DrawListAt(smallLeftList, -0.9, -0.9, 0.0);
        DrawListAt(smallRightList, 0.9, -0.9, 0.0);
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
        DrawLevelRecord();
    }

    if (explosion && !explosion->IsAlive()) {
        const int spot = NextRandom() * 4 / (kRandomMax + 1);
        explosion->pos.x = kBurstSpots[spot][0];
        explosion->pos.y = kBurstSpots[spot][1];
        explosion->Start(-1);
    }
    particles->Animate(true);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void cGameChoice::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    // Ignored while turning: the turn always ends by renaming the set, which
    // would otherwise start a set other than the one confirmed.
    if (scrollStart != 0)
        return;
    if (key == keys::kEnter || key == keys::kSpace) {
        if (setFiles.empty())
            return;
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
    // Under the level number, small; gold when the record is the par.
    glPushMatrix();
    glTranslated(0.0, -1.3, 0.0);
    glScaled(0.22, 0.22, 0.22);
    if (levelRecord.RecordIsPar())
        glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->Print(levelRecord.Text().c_str(), 0, true);
    glPopMatrix();
}
