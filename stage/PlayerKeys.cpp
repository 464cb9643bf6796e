/*
 * Converts keys between toolkit codes, the names in the options file and the labels shown to the
 * player, and keeps at most one chosen key for each action. Two tables drive it: kNamedKeys for
 * keys without a plain character, and kActions, indexed by eKeyAction, for the game's own keys.
 * Read parses each line and passes it to Set, which checks it against the game's keys through
 * KeyTakenFor and against the player's other choices. ActionOf then looks up a pressed key, and
 * Save writes the choices back under the names that Read matches.
 */
#include "stage/PlayerKeys.h"

#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "stage/Stage.h"

#include <cstdio>

namespace {

// Shared by Read and Save, so that what is written is found again.
constexpr const char* kSection = "Keys";

// The toolkit's codes of the named special keys (freeglut gives Delete as the
// character 127 and Tab, Return and Backspace as their characters).
constexpr int kF1 = 1, kF11 = 11, kF12 = 12, kInsert = 108;

// One row serves both directions: ParseKeyName searches by name, KeyName and KeyLabel by key. The
// name stays the same in every language, while the label goes through TrUtf8 when it is asked for.
struct cNamedKey {
    const char* name;  // in the file
    cKey key;
    const char* label;  // for the player, French
};

// Space needs its row because the character branches of KeyName and KeyLabel begin just above it;
// Return, BackSpace and Tab are control codes below it.
const cNamedKey kNamedKeys[] = {
    {"Space", {false, ' '}, TrMark("Espace")},
    {"Return", {false, keys::kEnter}, TrMark("Entrée")},
    {"BackSpace", {false, keys::kBackspace}, TrMark("Retour arrière")},
    {"Tab", {false, '\t'}, TrMark("Tab")},
    {"Delete", {false, 127}, TrMark("Suppr")},
    {"Left", {true, keys::kLeft}, TrMark("Gauche")},
    {"Right", {true, keys::kRight}, TrMark("Droite")},
    {"Up", {true, keys::kUp}, TrMark("Haut")},
    {"Down", {true, keys::kDown}, TrMark("Bas")},
    {"Home", {true, keys::kHome}, TrMark("Début")},
    {"End", {true, keys::kEnd}, TrMark("Fin")},
    {"PageUp", {true, keys::kPageUp}, TrMark("Page préc.")},
    {"PageDown", {true, keys::kPageDown}, TrMark("Page suiv.")},
    {"Insert", {true, kInsert}, TrMark("Inser")},
};

// KeyTakenFor guards both keys of a row against use for another action, while GameKeyOf hands out
// the first alone.
struct cActionRow {
    const char* name;
    const char* label;  // French
    cKey gameKey;       // what the screen is handed
    cKey otherKey;      // a second key of the game's, or code 0
};

// In the order of eKeyAction.
const cActionRow kActions[kKeyActionCount] = {
    {"Left", TrMark("Gauche"), {true, keys::kLeft}, {}},
    {"Right", TrMark("Droite"), {true, keys::kRight}, {}},
    {"Up", TrMark("Haut"), {true, keys::kUp}, {}},
    {"Down", TrMark("Bas"), {true, keys::kDown}, {}},
    {"Switch", TrMark("Changer de pièce"), {false, ' '}, {false, keys::kEnter}},
    {"Restart", TrMark("Recommencer"), {true, keys::kF2}, {}},
    {"Undo", TrMark("Annuler"), {false, keys::kBackspace}, {false, keys::kCtrlZ}},
    {"Redo", TrMark("Rejouer"), {false, keys::kCtrlY}, {}},
    {"Hint", TrMark("Indice"), {false, 'h'}, {}},
    {"Camera1", TrMark("Caméra 1"), {false, '1'}, {}},
    {"Camera2", TrMark("Caméra 2"), {false, '2'}, {}},
    {"Camera3", TrMark("Caméra 3"), {false, '3'}, {}},
    {"Camera4", TrMark("Caméra 4"), {false, '4'}, {}},
    {"Camera5", TrMark("Caméra 5"), {false, '5'}, {}},
    {"Camera6", TrMark("Caméra 6"), {false, '6'}, {}},
    {"Camera7", TrMark("Caméra 7"), {false, '7'}, {}},
};

// There is no range check: the action's value is the index, so the enum, the table and
// kKeyActionCount must change together.
const cActionRow& Row(eKeyAction action)
{
    return kActions[static_cast<int>(action)];
}

// 0xD7 and 0xF7 are the multiplication and division signs, which Latin-1 places among its letters.
// 0xFF is left out: its capital is not in Latin-1.
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xFE && c != 0xD7 && c != 0xF7);
}

// A letter in one case (the small one), as a keyboard's Shift or Caps Lock
// would not change which key it is; every other key as it is.
cKey Folded(cKey key)
{
    // Special codes are a numbering of their own: 100 is the left arrow there but 'd' among
    // characters.
    if (key.special)
        return key;
    // Small letters lie 32 above their capitals in both ranges: 'Q' is 81 and 'q' 113, É is 0xC9
    // and é 0xE9. 0xDF, a small letter without a capital here, stays as it is.
    if (key.code >= 'A' && key.code <= 'Z')
        key.code += 'a' - 'A';
    else if (key.code >= 0xC0 && key.code <= 0xDE && key.code != 0xD7)
        key.code += 0x20;
    return key;
}

// For matching what was pressed or chosen; the plain == takes 'Q' and 'q' for two keys.
bool SameKey(const cKey& a, const cKey& b)
{
    return Folded(a) == Folded(b);
}

}  // namespace

const char* KeyActionName(eKeyAction action)
{
    return Row(action).name;
}

std::string KeyActionLabel(eKeyAction action)
{
    return TrUtf8(Row(action).label);
}

cKey GameKeyOf(eKeyAction action)
{
    return Row(action).gameKey;
}

// Relies on the four directions standing first in eKeyAction: an action inserted before down would
// count as one of them.
bool PlayOnly(eKeyAction action)
{
    return static_cast<int>(action) > static_cast<int>(eKeyAction::down);
}

// key is written only on success, and a letter keeps the case it was typed in; Set folds it later.
bool ParseKeyName(const std::string& value, cKey& key)
{
    // A letter or digit, one byte or one Latin-1 letter in UTF-8.
    const std::string latin1 = Utf8ToLatin1(value);
    if (latin1.size() == 1) {
        // Through unsigned char, since a plain char may be signed and é would then be negative and
        // fail IsLetter.
        const int c = static_cast<unsigned char>(latin1[0]);
        if (IsLetter(c) || (c >= '0' && c <= '9')) {
            key = {false, c};
            return true;
        }
    }
    for (const cNamedKey& named : kNamedKeys)
        if (SameWithoutCase(value, named.name)) {
            key = named.key;
            return true;
        }
    // F1 to F12.
    if (value.size() >= 2 && value.size() <= 3 && (value[0] == 'F' || value[0] == 'f') && value[1] >= '1' &&
        value[1] <= '9') {
        // "F5" gives 5 and "F12" gives 10 + 2 = 12. "F20" and "F1x" give 0, which the range test
        // below refuses along with 13 to 19.
        const int number = value.size() == 2
                               ? value[1] - '0'
                               : (value[2] >= '0' && value[2] <= '9' && value[1] == '1' ? 10 + value[2] - '0' : 0);
        if (number >= kF1 && number <= kF12) {
            key = {true, number};
            return true;
        }
    }
    return false;
}

std::string KeyName(const cKey& key)
{
    // The table comes first, and with the exact ==, so that a special key and a character of the
    // same code stay apart.
    for (const cNamedKey& named : kNamedKeys)
        if (named.key == key)
            return named.name;
    if (key.special && key.code >= kF1 && key.code <= kF12)
        return "F" + std::to_string(key.code);
    // Folded, so that 'Q' and 'q' are written alike, as "q".
    if (!key.special && key.code > ' ' && key.code < 256)
        return Latin1ToUtf8(std::string(1, static_cast<char>(Folded(key).code)));
    return std::string();
}

std::string KeyLabel(const cKey& key)
{
    for (const cNamedKey& named : kNamedKeys)
        if (named.key == key)
            return TrUtf8(named.label);
    if (key.special && key.code >= kF1 && key.code <= kF12)
        return "F" + std::to_string(key.code);
    // Control codes 25 and 26 lie below the space, so the character branch further down would not
    // reach them.
    if (key == cKey{false, keys::kCtrlY})
        return "Ctrl+Y";
    if (key == cKey{false, keys::kCtrlZ})
        return "Ctrl+Z";
    if (!key.special && key.code > ' ' && key.code < 256) {
        // The capital, as printed on the key.
        int c = key.code;
        // The reverse of Folded: 'q' becomes 'Q' and 0xE9 becomes 0xC9. 0xDF and 0xFF have no
        // capital in Latin-1 and are shown unchanged.
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c -= 0x20;
        return Latin1ToUtf8(std::string(1, static_cast<char>(c)));
    }
    return std::string();
}

std::string KeyTakenFor(eKeyAction action, const cKey& key)
{
    // F11 and Escape belong to no row of kActions, so they are tested apart, and refused whatever
    // the action.
    if (key == cKey{true, kF11})
        return TrUtf8("le plein écran");
    if (key == cKey{false, keys::kEscape})
        return TrUtf8("quitter");
    for (int k = 0; k < kKeyActionCount; ++k) {
        const auto other = static_cast<eKeyAction>(k);
        // The game's own key for this same action is no conflict: Return is free for Switch but
        // taken for Hint.
        if (other == action)
            continue;
        const cActionRow& row = kActions[k];
        // Code 0 marks a row without a second key and must not match. The comparison ignores case,
        // so 'H' is taken by Hint just as 'h' is.
        if (SameKey(key, row.gameKey) || (row.otherKey.code != 0 && SameKey(key, row.otherKey)))
            return KeyActionLabel(other);
    }
    return std::string();
}

cPlayerKeys cPlayerKeys::Read(const char* path, std::string& problem)
{
    // Cleared first, so that a reused string does not carry an earlier reason into a successful
    // read.
    problem.clear();
    const cProfileText profile = cProfileText::FromFile(path);
    const std::vector<std::pair<std::string, std::string>> entries = profile.SectionEntries(kSection);
    cPlayerKeys keys;
    // Each failure returns through here with a fresh, empty set, so the lines accepted before the
    // bad one are dropped too.
    auto refuse = [&](const std::string& why) {
        problem =
            FillIn(TrUtf8("la section [Keys] des options est laissée de côté (%s) : les touches du jeu restent"), why);
        return cPlayerKeys();
    };
    // Tested before any line is parsed: with 16 actions the limit is 64, and a section of 65 lines
    // is refused outright.
    if (entries.size() > static_cast<std::size_t>(kMaxLines))
        return refuse(FillIn(TrUtf8("plus de %s lignes"), std::to_string(kMaxLines)));
    std::array<bool, kKeyActionCount> given{};
    for (const auto& [name, value] : entries) {
        int found = -1;
        for (int k = 0; k < kKeyActionCount && found < 0; ++k)
            if (SameWithoutCase(name, kActions[k].name))
                found = k;
        if (found < 0)
            return refuse(FillIn(TrUtf8("action inconnue : %s"), name));
        // Comes before the value is looked at, so a second "Left=" line is reported as a repeat
        // even when it is empty.
        if (given[static_cast<std::size_t>(found)])
            return refuse(FillIn(TrUtf8("%s donnée deux fois"), kActions[found].name));
        given[static_cast<std::size_t>(found)] = true;
        if (value.empty())
            return refuse(FillIn(TrUtf8("%s sans touche"), kActions[found].name));
        cKey key;
        if (!ParseKeyName(value, key))
            return refuse(FillIn(TrUtf8("touche inconnue : %s"), value));
        std::string takenBy;
        // Set also finds clashes between lines: after "Left=q", the line "Right=Q" is refused, as
        // both fold to 'q'.
        if (!keys.Set(static_cast<eKeyAction>(found), key, &takenBy))
            return refuse(
                FillIn(TrUtf8("%s : cette touche sert déjà à : "), std::string(kActions[found].name) + "=" + value) +
                takenBy);
    }
    return keys;
}

// takenBy is written only on refusal and may be null. Without a key nothing is checked, and
// clearing an action succeeds.
bool cPlayerKeys::Set(eKeyAction action, const std::optional<cKey>& key, std::string* takenBy)
{
    if (key) {
        std::string taken = KeyTakenFor(action, *key);
        // Reached with an empty reason only if the game has no claim on the key. The action's own
        // entry is skipped, so giving it the same key again succeeds.
        for (int k = 0; k < kKeyActionCount && taken.empty(); ++k)
            if (k != Index(action) && keys[static_cast<std::size_t>(k)] &&
                SameKey(*keys[static_cast<std::size_t>(k)], *key))
                taken = KeyActionLabel(static_cast<eKeyAction>(k));
        if (!taken.empty()) {
            if (takenBy)
                *takenBy = taken;
            return false;
        }
    }
    // Kept in one case: a letter is a key, whatever Shift says.
    keys[static_cast<std::size_t>(Index(action))] = key ? std::optional<cKey>(Folded(*key)) : std::nullopt;
    return true;
}

// Looks at the player's keys alone; a key of the game's own gives false unless the player chose it
// too. Set lets no two actions share a key, so at most one entry matches and the order of the
// search does not matter. action is left as it was on false.
bool cPlayerKeys::ActionOf(const cKey& pressed, eKeyAction& action) const
{
    for (int k = 0; k < kKeyActionCount; ++k)
        if (keys[static_cast<std::size_t>(k)] && SameKey(*keys[static_cast<std::size_t>(k)], pressed)) {
            action = static_cast<eKeyAction>(k);
            return true;
        }
    return false;
}

bool cPlayerKeys::IsEmpty() const
{
    for (const std::optional<cKey>& key : keys)
        if (key)
            return false;
    return true;
}

bool cPlayerKeys::Save(const char* path) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Lines come out in the order of eKeyAction, an action without a key giving none. With no keys
    // at all the list is empty and is still passed on, so that the section's old lines go.
    for (int k = 0; k < kKeyActionCount; ++k)
        if (const std::optional<cKey>& key = keys[static_cast<std::size_t>(k)])
            entries.emplace_back(kActions[k].name, KeyName(*key));
    return ProfileWriteSection(kSection, entries, path);
}
