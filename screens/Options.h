#pragma once
// The options screen: the music and sound-effect volumes, erasing the progress
// records, and the way back to the menu.
//
// Four lines chosen with UP and DOWN (wrapping, with a click). On the two volume
// lines LEFT and RIGHT move the level between 0 and 10 and apply it at once, to
// the playing music or to the screen's own click, so the player hears the change;
// the music stops at 0 and starts again at 1. Both levels go to the settings and
// the options file when the screen is left. Erasing the records deletes the
// progress file after a yes-or-no question ("O" yes, "N" or Escape no; on a
// game controller A yes, B no).
//
// The mouse: a click on a line chooses it (and on the erase line asks the
// question, on the last line goes back), a click on a figure of a volume scale
// sets that level, a click on one half of the answers answers so; the right
// button is Escape.

#include "services/FrameCache.h"
#include "services/Settings.h"
#include "stage/Stage.h"
#include "services/Texture.h"

#include <cstdint>

class cOptions : public cStage {
public:
    static constexpr uint16_t kMaxLevel = 10;
    static constexpr uint16_t kLineCount = 4;

    // The lines, top to bottom.
    enum Line { kMusicLine = 0, kSoundLine = 1, kEraseLine = 2, kBackLine = 3 };

    // music is the application's music handle, copied: the screen changes the
    // volume of what plays and stops or plays it. settings is not owned.
    cOptions(cAudioDevice device, cSettings* settings, cSound music, float soundVolume);
    ~cOptions() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "options"; }
    cSuccessor Successor() const override { return eSuccessor::menu; }
    // The erase question's answers: A yes, B no. Elsewhere every button stands
    // for its key.
    bool OnPadButton(ePadButton button) override;
    // The question's answers are letters, as typed.
    bool TakesTypedKeys() const override { return confirming; }
    bool OnMousePress(eMouseButton button, const cPointer& at) override;

    // What is drawn under a window pixel: a line (kind line, index a Line), a
    // figure of a scale (kind figure, line the scale's, value the level), an
    // answer (kind answer, value 0 yes, 1 no).
    struct cTarget {
        enum class eKind { none, line, figure, answer } kind = eKind::none;
        int line = 0;
        int value = 0;
    };
    cTarget TargetAt(const cPointer& at) const;

    uint16_t musicLevel;    // 0..10
    uint16_t soundLevel;    // 0..10
    uint16_t selectedLine;  // a Line
    cTexture backgroundTexture;
    cDisplayLists backgroundList;
    cFrameCache backgroundCache;
    cDisplayLists panelList;  // darkens what lies behind the question
    cSettings* settings;      // the application's
    cSound clickSound;
    cSound musicStream;
    cEmitter* marker;  // "Option", drawn on both scales; may be null
    bool confirming;   // the erase question is shown

private:
    void DrawLineTexts() const;
    void DrawMarkers();
    void Leave();
    void Answer(bool erase);
    void SetMusicLevel(uint16_t level);
    void SetSoundLevel(uint16_t level);
};
