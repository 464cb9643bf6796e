#pragma once
// The intro: the first screen, shown while the intro music starts.
//
// Three pictures appear one after another on black: the presenter picture and
// the second picture each fade in (with a shot and a burst of sparkles) and out
// again, then the title fades in and stays, with the spinning prompt below it.
// The version text stands in the lower right corner in every frame. Enter, space,
// Escape or a click leaves at any moment; the screen never ends on its own.
//
// The phases have fixed lengths and phaseStart moves by exactly those lengths,
// not to the time of the frame that notices the end of a phase, so the sequence
// keeps its timing at any frame rate. A frame changes the phase at most once and
// carries the time left over into the next phase, so after a stall the sequence
// catches up over the following frames instead of skipping a picture.

#include "services/Audio.h"
#include "stage/Stage.h"
#include "services/Texture.h"

#include <string>

class cIntro : public cStage {
public:
    // Phase lengths in ms: the dark pause, a picture's fade in and fade out,
    // and the title's fade in.
    static constexpr int kDarkPause = 500;
    static constexpr int kFadeIn = 3500;
    static constexpr int kFadeOut = 1500;
    static constexpr int kTitleFadeIn = 3600;
    static constexpr int kPictureCount = 3;

    // The phases, in the order they come; the fade in and out run once for each
    // of the two pictures before the title's.
    enum Phase { kPhaseDark = 0, kPhaseFadeIn = 1, kPhaseFadeOut = 2, kPhaseTitleFadeIn = 3, kPhaseTitleShown = 4 };

    cIntro(cAudioDevice device, float soundVolume);
    ~cIntro() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "intro"; }
    cSuccessor Successor() const override { return eSuccessor::menuAfterIntro; }

    cTexture pictures[kPictureCount];           // presenter, second picture, title
    cDisplayLists pictureLists[kPictureCount];  // one 2 x 1 quad each
    int picture;                                // index of the picture drawn
    int phase;                                  // a Phase
    int phaseStart;                             // elapsed ms at which the current phase began
    double opacity;                             // alpha of the picture; brightness, as it is drawn additively
    const char* message;
    std::string version;  // " v1.2 FR": the version and the language shown
    bool showMessage;     // the prompt is drawn from the title's arrival on
    cSound introSound;

private:
    void StartEffect(const char* name);
};
