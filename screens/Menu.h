#pragma once
// The main menu: a tilted box with four picture faces (play, options, help,
// quit) in front of the background picture, turned a quarter turn by the arrow
// keys, with bursts of sparks popping up above it.
//
// A turn takes 1000 ms at constant speed. turnStart holds the time the turn
// began, negated for a turn towards the previous face, and 0 at rest; the face
// index changes in the first frame drawn more than 1000 ms after the start, so
// the frame at exactly 1000 ms already shows the next face square on. Enter or
// space confirms the face at the front, only at rest; Escape brings the quit face
// to the front at once, and quitting still needs a confirmation.
//
// The mouse: a click on the front face confirms it, a click on a side face turns
// the box toward it (and one on the far face, seen through the open top, turns
// it right); at rest the side faces show as slivers only, so a click beside the
// box at its height turns it that way too. The wheel turns it, the right button
// is Escape. What a
// click is on is found on the box as the last frame drew it.

#include "services/Audio.h"
#include "services/FrameCache.h"
#include "stage/Stage.h"
#include "services/Texture.h"

#include <cstdint>

class cMenu : public cStage {
public:
    static constexpr int kFaceCount = 4;
    static constexpr int kTurnTime = 1000;  // ms per quarter turn
    enum Face { kPlay = 0, kOptions = 1, kHelp = 2, kQuit = 3 };

    cMenu(cAudioDevice device, float soundVolume);
    ~cMenu() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;

    // The face drawn under window pixel `at` (the nearest one where faces
    // overlap), or -1 where no face is.
    int FaceAt(const cPointer& at) const;
    // The window pixels the front face spans, from the top left.
    bool FrontFaceOnWindow(const cPointer& at, double& left, double& right, double& top, double& bottom) const;
    const char* Name() const override { return "menu"; }
    // The face confirmed: the choice, the options, the help, or the end.
    cSuccessor Successor() const override;

    cTexture faces[kFaceCount];  // play, options, help, quit
    cTexture background;
    cDisplayLists boxList;
    cDisplayLists backgroundList;
    cFrameCache backgroundCache;
    int32_t turnStart;    // 0 at rest; start of a turn, negated for a turn backwards
    cEmitter* explosion;  // the "Explosion" effect, or none
    cSound cloakSound;    // a turn starts
    cSound popSound;      // Escape jumps to the quit face
    int selected;         // the face at the front, 0 to 3
    double boxAngle;      // the box's turn in the last frame drawn, degrees about y

private:
    double AdvanceTurn(int32_t now);
};
