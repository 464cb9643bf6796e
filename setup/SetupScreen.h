#pragma once
// The chooser window's one screen: the list of display modes over the game's
// background, in the game's font, with the game's arrows beside the chosen line
// and its switch sound at every change.
//
// Up and Down choose (going round at the ends), Page Up, Page Down, Home and End
// jump, the mouse wheel moves; a click on a line chooses it and a second click
// on the same line soon after saves it. Enter or space saves the chosen mode
// into the options file; Escape ends without a change. A mode that cannot be
// saved keeps the window open with the reason shown in place of the key help.
// M turns multisampling (smoothed edges) on or off; the line above the key help
// shows the value, and saving writes it with the mode. L switches the language
// of the window's texts between French and English on the same line; saving
// writes it as the game's language (Language= of the options file) when the
// player switched it.
//
// Tab opens the page of the player's own keys (PlayerKeys.h): one line an
// action with its key of the player's, Up and Down (or a click) choose, Enter
// (or a click on the chosen line) waits for the key to give it, Delete takes it
// away, Tab or Escape come back to the modes. A key the game uses for something
// else is refused, with the reason shown. Saving the mode writes the keys too
// when they were changed; leaving with Escape writes nothing.

#include "platform/Language.h"
#include "setup/ChoiceList.h"
#include "stage/DisplayMode.h"
#include "stage/PlayerKeys.h"
#include "stage/Stage.h"

#include <string>
#include <vector>

class cSetupScreen : public cStage {
public:
    enum class eOutcome { choosing, saved, cancelled };

    // Two clicks on the same line at most this far apart save it.
    static constexpr int kDoubleClickMs = 400;

    // startsGame says what saving leads to, for the key help: playing, or only
    // saving (when the game is not started afterwards).
    cSetupScreen(cAudioDevice device, float soundVolume, std::vector<cDisplayMode> choices, int preselected,
                 bool startsGame);
    ~cSetupScreen() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "setup"; }
    // The chooser's window closes with its one screen.
    cSuccessor Successor() const override { return eSuccessor::quit; }
    // A mouse button (the toolkit's numbers: 0 left, 3 and 4 the wheel) went down
    // (down set) or up at pixel (x, y) of a window windowHeight pixels high.
    void OnMouse(int button, bool down, int x, int y, int windowHeight);

    eOutcome Outcome() const { return outcome; }
    const cChoiceList& List() const { return list; }
    const std::vector<cDisplayMode>& Choices() const { return choices; }
    // The mode on the chosen line (a zero mode for an empty list).
    cDisplayMode Chosen() const;
    const std::string& Problem() const { return problem; }

    // Whether saving turns multisampling on: the chooser window sets it from the
    // options file, or from the renderer when the file has no value yet.
    bool Multisampling() const { return multisampling; }
    void SetMultisampling(bool on) { multisampling = on; }

    // The language of the texts (ShownLanguage when the screen was made, then
    // what L chose), and whether L changed it.
    eLanguage Language() const { return language; }
    bool LanguageChanged() const { return languageChanged; }

    // The page of keys: whether it is shown, its list, whether a key is awaited,
    // the keys as they stand.
    bool OnKeysPage() const { return keysPage; }
    const cChoiceList& KeyList() const { return keyList; }
    bool WaitingForKey() const { return waitingForKey; }
    const cPlayerKeys& Keys() const { return playerKeys; }

private:
    void Choose(int line);
    void Save();
    void DrawArrow(unsigned int list, float x, float y, float angle, float size) const;
    void DrawSettingsLine() const;
    void SwitchLanguage();
    void DrawList(const cChoiceList& shown, const std::vector<std::string>& labels) const;
    void DrawHelp(const std::string& first, const std::string& second) const;
    void DrawKeysPage() const;
    std::string KeyLine(int line) const;
    void KeysPageKey(const cKey& key);
    void KeysPageClick(int line);

    std::vector<cDisplayMode> choices;
    cChoiceList list;
    eOutcome outcome = eOutcome::choosing;
    std::string problem;  // why the last save failed; empty when none did
    bool startsGame;
    bool multisampling = true;
    eLanguage language = ShownLanguage();
    bool languageChanged = false;

    unsigned int backgroundTexture;
    unsigned int backgroundList;
    unsigned int leftArrowTexture;
    unsigned int rightArrowTexture;
    unsigned int leftArrowList;   // points left: stands right of the chosen line
    unsigned int rightArrowList;  // points right: stands left of it
    cSound switchSound;

    int lastClickLine = -1;
    int lastClickTime = 0;

    bool keysPage = false;
    cChoiceList keyList{kKeyActionCount, 0};
    bool waitingForKey = false;
    cPlayerKeys playerKeys;
    bool keysChanged = false;
    std::string keysProblem;  // why the last key was refused, or what the file held
};
