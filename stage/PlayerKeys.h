#pragma once
// Keys of the player's own choice, beside the game's own keys.
//
// The options file may hold a [Keys] section, one line an action, each value a
// letter or digit as typed ("Left=q") or a key's name ("Space", "Return",
// "BackSpace", "Tab", "F1" to "F12", "Left", "Right", "Up", "Down", "Home",
// "End", "PageUp", "PageDown", "Insert", "Delete"). Letters are matched as the
// keyboard types them, so a French and an English keyboard give the same
// letter, in either case; Latin-1 letters (the é of a French keyboard) may be
// written in UTF-8.
//
// The game's own keys keep working whatever is set, so a bad section never
// locks anyone out: a player's key stands for an action besides them, never in
// their place. A section that cannot be taken whole (an unknown action, an
// empty value, a key with no name, an action given twice, one key for two
// actions, a key the game already uses for something else, more lines than
// there are actions many times over) is left out altogether: the game starts
// with its own keys alone and says why on one line of the standard error.
//
// The game reads the section at start; torvane-setup's page of keys writes it.

#include <array>
#include <optional>
#include <string>
#include <vector>

// The actions, in the order of the section and of the companion's page.
enum class eKeyAction {
    left,
    right,
    up,
    down,
    switchPiece,
    restart,
    undo,
    redo,
    hint,
    camera1,
    camera2,
    camera3,
    camera4,
    camera5,
    camera6,
    camera7,
};
constexpr int kKeyActionCount = 16;

// A key as the toolkit gives it: an ordinary key by its character code (Latin-1)
// or a special key by the toolkit's code.
struct cKey {
    bool special = false;
    int code = 0;

    bool operator==(const cKey& other) const { return special == other.special && code == other.code; }
    bool operator!=(const cKey& other) const { return !(*this == other); }
};

// The action's name in the section: "Left", "Switch", "Camera3".
const char* KeyActionName(eKeyAction action);

// The action as the player reads it, in the language shown (UTF-8): "Gauche",
// "Changer de pièce", "Caméra 3".
std::string KeyActionLabel(eKeyAction action);

// The key the game hands the screen for the action: the arrows, space, F2,
// Backspace, Ctrl+Y, H, '1' to '7'.
cKey GameKeyOf(eKeyAction action);

// True for the actions of the play screen alone (all but the four directions,
// which choose on every screen).
bool PlayOnly(eKeyAction action);

// Reads a value of the section: a letter or digit (UTF-8 for a Latin-1 letter)
// or a key's name, without case. False for anything else.
bool ParseKeyName(const std::string& value, cKey& key);

// The value written for a key ("q", "é", "F5", "PageUp"): what ParseKeyName
// reads back.
std::string KeyName(const cKey& key);

// The key as the player reads it, in the language shown (UTF-8): "Q", "É",
// "Espace", "F5", "Page préc.".
std::string KeyLabel(const cKey& key);

// A key a player may not give an action: one of the game's own keys of another
// action, or one the game keeps for itself (F11, Escape). The text names what it
// is used for (UTF-8), empty when the key is free for `action`.
std::string KeyTakenFor(eKeyAction action, const cKey& key);

class cPlayerKeys {
public:
    // More lines than this in the section are no keys but a damaged file.
    static constexpr int kMaxLines = 4 * kKeyActionCount;

    // The game's own keys alone.
    cPlayerKeys() = default;

    // The [Keys] section of the options file at path. A section that cannot be
    // taken whole gives the game's own keys alone, and problem says why
    // (UTF-8, in the language shown); problem is empty otherwise.
    static cPlayerKeys Read(const char* path, std::string& problem);

    // The player's key of an action, if any (a letter in its small form).
    const std::optional<cKey>& KeyOf(eKeyAction action) const { return keys[Index(action)]; }

    // Gives the action a key of the player's own (none: back to the game's
    // keys alone). False, changing nothing, when the key is taken: by the game
    // (KeyTakenFor) or by another action of the player's (then `by` names it).
    bool Set(eKeyAction action, const std::optional<cKey>& key, std::string* takenBy = nullptr);

    // The action a pressed key is the player's key of; false when it is none's.
    bool ActionOf(const cKey& pressed, eKeyAction& action) const;

    // True when no action has a key of the player's own.
    bool IsEmpty() const;

    // Writes the section whole, one line for each action with a key of the
    // player's own (every other line of the section goes); the file is
    // replaced atomically. False when it could not be written.
    bool Save(const char* path) const;

private:
    static int Index(eKeyAction action) { return static_cast<int>(action); }
    std::array<std::optional<cKey>, kKeyActionCount> keys;
};
