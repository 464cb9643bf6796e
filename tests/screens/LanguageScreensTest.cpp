// Every screen in both languages, its texts read back from the glyph quads the
// font draws (GlyphCapture.h) and checked against the catalogue po/en.po: on an
// English screen each text is made of the catalogue's English (and numbers,
// names, paths), and no word is left that only the French texts use; on a
// French screen each is made of the French texts. The screens drawn in
// pictures (the menu's faces, the titles, the help sheet) show other pictures
// in English.

#include "play/Game.h"
#include "screens/Congratulations.h"
#include "screens/GameChoice.h"
#include "play/DailyLevel.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "screens/Workshop.h"
#include "setup/FrenchText.h"
#include "setup/SetupLayout.h"
#include "setup/SetupScreen.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/Catalogue.h"
#include "tests/support/GlyphCapture.h"
#include "tests/support/LevelRows.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Version.h"
#include "play/Progress.h"
#include "play/Records.h"
#include "services/Settings.h"

#include <cctype>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

using glyphcapture::CaptureTexts;
using glyphcapture::cDrawnText;

const std::string kGameLocale = std::string(TORVANE_GAME_DIR) + "/locale";
const std::string kEnglishCatalogue = std::string(TORVANE_SOURCE_DIR) + "/po/en.po";

// The words of a UTF-8 text: its runs of letters (any byte beyond ASCII counts
// as part of a letter), lower-cased, of three letters or more.
std::set<std::string> Words(const std::string& text)
{
    std::set<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
        } else {
            if (word.size() >= 3)
                words.insert(word);
            word.clear();
        }
    }
    return words;
}

// A catalogue text as a regular expression: its formats stand for what they
// are filled with.
std::string Pattern(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's')) {
            out += text[++i] == 'd' ? "-?[0-9]+" : ".+?";
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += text[++i];
        } else if (std::strchr("\\^$.|?*+()[]{}", c)) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// A text as the font draws it where it has no glyph of its own: the ellipsis
// as three dots (Language.h's font form).
std::string WithPlainMarks(std::string text)
{
    for (std::size_t at; (at = text.find("\xE2\x80\xA6")) != std::string::npos;)
        text.replace(at, 3, "...");
    return text;
}

// Which texts a screen of one language may show.
class cScreenTexts {
public:
    cScreenTexts(const std::vector<catalogue::cEntry>& entries, eLanguage language)
    {
        std::set<std::string> frenchWords, englishWords;
        std::string alternatives;
        for (const catalogue::cEntry& entry : entries) {
            for (const std::string& word : Words(entry.french))
                frenchWords.insert(word);
            for (const std::string& word : Words(SpellForFont(entry.french).letters))
                frenchWords.insert(word);
            for (const std::string& word : Words(entry.translated))
                englishWords.insert(word);
            const std::string& text = language == eLanguage::english ? entry.translated : entry.french;
            // The terminal's texts of several lines are never drawn.
            if (text.empty() || text.find('\n') != std::string::npos)
                continue;
            // The companion spells its texts with the font's plain letters and
            // lays the accents over them (FrenchText.h).
            for (const std::string& form : {text, SpellForFont(text).letters, WithPlainMarks(text)})
                alternatives += "|" + Pattern(form);
        }
        // The languages are named in their own: "Français" on an English screen too.
        englishWords.insert("fran\xC3\xA7"
                            "ais");
        englishWords.insert("francais");
        for (const std::string& word : frenchWords)
            if (!englishWords.count(word))
                frenchOnly.insert(word);
        // Besides the catalogue's texts: blanks, figures and signs between
        // them, the version, a folder, the names of the two languages, and the
        // accents the companion lays over its letters.
        const std::string glue = "|[ 0-9=/.,:()x+-]+|v[0-9.]+|~?/[^ ]*|Fran\xC3\xA7"
                                 "ais|Francais|English|[`^.,'\"]+";
        whole = std::regex("^(?:" + alternatives.substr(1) + glue + ")+$");
    }

    // Whether a drawn text (Latin-1) is made of the language's texts.
    bool Reads(const std::string& drawn) const { return std::regex_match(Latin1ToUtf8(drawn), whole); }

    // The words of a drawn text that only the French texts use.
    std::vector<std::string> FrenchWordsIn(const std::string& drawn) const
    {
        std::vector<std::string> found;
        for (const std::string& word : Words(Latin1ToUtf8(drawn)))
            if (frenchOnly.count(word))
                found.push_back(word);
        return found;
    }

    const std::set<std::string>& FrenchOnly() const { return frenchOnly; }

private:
    std::regex whole;
    std::set<std::string> frenchOnly;
};

class LanguageScreensTest : public GlTest, public ::testing::WithParamInterface<eLanguage> {
protected:
    static constexpr int kStart = 100000;

    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(UseLanguage(GetParam(), kGameLocale)) << kGameLocale;
        entries = catalogue::Read(kEnglishCatalogue);
        ASSERT_GT(entries.size(), 50u) << kEnglishCatalogue;
        texts.reset(new cScreenTexts(entries, GetParam()));
        Frame(1024, 768);
    }
    void TearDown() override
    {
        UseLanguage(eLanguage::french, kGameLocale);
        UseRealClock();
    }

    static void Frame(int width, int height)
    {
        stagetest::PrepareFrame(width, height);
        stagetest::SetTime(kStart);
    }
    static void At(int ms) { stagetest::SetTime(kStart + ms); }

    // Draws frames 16 ms apart up to ms, then captures the texts of one more.
    // A screen whose texts lie in a copied layer names its cache, so that the
    // captured frame draws the layer: a copy draws no text.
    static std::vector<cDrawnText> TextsAt(cStage& stage, int from, int ms, cFrameCache* copied = nullptr)
    {
        for (int t = from; t < ms; t += 16) {
            At(t);
            stage.Draw();
        }
        At(ms);
        if (copied)
            copied->Invalidate();
        return CaptureTexts([&] { stage.Draw(); });
    }

    // Every text read, in the language shown, and the ones expected among them.
    // A player's own name (data) is no text of the catalogue.
    void Check(const std::string& screen, const std::vector<cDrawnText>& drawn,
               const std::vector<std::string>& expected, const std::string& playersName = std::string())
    {
        SCOPED_TRACE(screen);
        std::set<std::string> shown;
        for (const cDrawnText& text : drawn) {
            shown.insert(text.text);
            if (text.text == playersName)
                continue;
            EXPECT_TRUE(texts->Reads(text.text)) << "\"" << Latin1ToUtf8(text.text) << "\" is no text of the "
                                                 << LanguageCode(GetParam()) << " catalogue";
            if (GetParam() == eLanguage::english)
                for (const std::string& word : texts->FrenchWordsIn(text.text))
                    ADD_FAILURE() << "French word \"" << word << "\" in \"" << Latin1ToUtf8(text.text) << "\"";
        }
        for (const std::string& text : expected)
            EXPECT_TRUE(shown.count(text)) << "\"" << Latin1ToUtf8(text) << "\" is not shown";
    }

    // The French or the English of a text, as the font draws it.
    std::string Say(const std::string& french, const std::string& english) const
    {
        return GetParam() == eLanguage::english ? english : Utf8ToLatin1(french);
    }

    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
    std::vector<catalogue::cEntry> entries;
    std::unique_ptr<cScreenTexts> texts;
};

// The check itself: English words pass, French ones are caught.
TEST(LanguageScreensCheck, TellsEnglishFromFrench)
{
    const std::vector<catalogue::cEntry> entries = catalogue::Read(kEnglishCatalogue);
    const cScreenTexts english(entries, eLanguage::english), french(entries, eLanguage::french);
    EXPECT_TRUE(english.Reads("Level 3"));
    EXPECT_TRUE(english.Reads("Best 12 = Par 12"));
    EXPECT_TRUE(english.Reads(" v1.2.1 EN"));
    EXPECT_FALSE(english.Reads("Niveau 3"));
    EXPECT_FALSE(english.Reads("Bonjour"));
    EXPECT_TRUE(french.Reads("Niveau 3"));
    EXPECT_TRUE(french.Reads("Aucun jeu de niveaux trouv\xE9"));
    EXPECT_FALSE(french.Reads("Level 3"));
    EXPECT_EQ(english.FrenchWordsIn("Press espace"), std::vector<std::string>{"espace"});
    EXPECT_TRUE(english.FrenchOnly().count("niveau"));
    EXPECT_FALSE(english.FrenchOnly().count("options")) << "a word of both languages";
}

TEST_P(LanguageScreensTest, Intro)
{
    cIntro intro(device, 1.0f);
    Check("intro", TextsAt(intro, 0, 12000),
          {Say("Appuyez sur espace", "Press space"), std::string(" v") + TORVANE_VERSION + Say(" FR", " EN")});
}

TEST_P(LanguageScreensTest, LevelSetChoice)
{
    // The shipped sets, the first one with progress and a record.
    RecordBest("Apprentissage", 1, 9);
    ProfileWriteString("Apprentissage", "Max", "3", kProgressFile);
    cGameChoice choice(device, 1.0f);
    Check("set stage", TextsAt(choice, 0, 1000, &choice.backgroundCache), {Say("Apprentissage", "Apprentice")});

    choice.OnKey(keys::kEnter, 0, 0);
    choice.OnSpecialKey(keys::kRight, 0, 0);
    // The par comes from the solver's thread.
    std::vector<cDrawnText> drawn;
    bool withPar = false;
    for (int k = 0; k < 500 && !withPar; ++k) {
        drawn = TextsAt(choice, 1000, 1016, &choice.backgroundCache);
        for (const cDrawnText& text : drawn)
            withPar = withPar || text.text.find("Par") != std::string::npos;
        if (!withPar)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(withPar) << "the par never came";
    Check("level stage", drawn, {Say("Apprentissage", "Apprentice")});
}

// A player's set named with accented capitals shows them: "Été", "Ça et là".
TEST_P(LanguageScreensTest, AccentedCapitalsOfASetsName)
{
    for (const fs::directory_entry& set : fs::directory_iterator("Levels"))
        fs::remove(set.path());
    std::ofstream("Levels/\xC3\x89t\xC3\xA9.niv", std::ios::binary) << MakeRecord({"BVFVC"});
    cGameChoice choice(device, 1.0f);
    Check("accented set", TextsAt(choice, 0, 1000, &choice.backgroundCache), {"\xC9t\xE9"}, "\xC9t\xE9");
}

TEST_P(LanguageScreensTest, LevelSetChoiceWithoutSets)
{
    for (const fs::directory_entry& set : fs::directory_iterator("Levels"))
        fs::remove(set.path());
    cGameChoice choice(device, 1.0f);
    Check("no set", TextsAt(choice, 0, 1000, &choice.backgroundCache),
          {Say("Aucun jeu de niveaux trouvé", "No level set found"),
           Say("Placez vos jeux (fichiers .niv) dans :", "Put your sets (.niv files) in:")});
}

TEST_P(LanguageScreensTest, Options)
{
    cSettings settings;
    cOptions options(device, &settings, cSound(), 1.0f);
    Check("options", TextsAt(options, 0, 1000, &options.backgroundCache),
          {Say("Volume de la musique", "Music volume"), Say("Revenir au menu principal", "Back to the main menu"),
           "0 1 2 3 4 5 6 7 8 9 10"});
    options.OnSpecialKey(keys::kDown, 0, 0);
    options.OnSpecialKey(keys::kDown, 0, 0);
    options.OnKey(keys::kEnter, 0, 0);
    Check("options asking", TextsAt(options, 1000, 1500, &options.backgroundCache),
          {Say("Annuler les records", "Erase the records"), Say("Confirmez-vous?", "Are you sure?"),
           Say("(O)ui / (N)on", "(Y)es / (N)o")});
}

TEST_P(LanguageScreensTest, PlayScreen)
{
    // A level where the ball's first move up leaves it unsolvable.
    std::vector<std::string> rows = {"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW", "FWWVWVWWWWWWWWWW"};
    rows.resize(12, "WWWWWWWWWWWWWWWW");
    std::ofstream("Levels/Test.niv", std::ios::binary) << MakeRecord(rows);
    cGame play("Test", 0, device, 1.0f);
    Check("play", TextsAt(play, 0, 1500), {Say("Niveau 0", "Level 0"), Say("Coups 0", "Moves 0")});

    // The solver works on a thread of its own: frames until it has said so.
    int ms = 1500;
    auto until = [&](const std::function<bool()>& done) {
        for (int k = 0; k < 1000 && !done(); ++k) {
            At(ms += 16);
            play.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return play.Session().Par() >= 0; }));
    if (!play.Session().Board().ballActive)
        play.OnKey(keys::kEnter, 0, 0);
    play.OnSpecialKey(keys::kUp, 0, 0);
    ASSERT_TRUE(until([&] { return play.Session().Verdict() == cPlaySession::eVerdict::deadEnd; }));
    Check("dead end", TextsAt(play, ms, ms + 16),
          {Say("Coups 1", "Moves 1"), "Par 3",
           Say("Impasse : Retour arrière pour annuler, F2 pour recommencer",
               "Dead end: Backspace to undo, F2 to restart")});
}

// The level of the day: the choice's last entry while it is prepared, and the
// play screen on it, then its result.
TEST_P(LanguageScreensTest, TheLevelOfTheDay)
{
    cDailySearch search;  // never asked: the entry stays in preparation
    cGameChoice choice(device, 1.0f, &search);
    choice.OnSpecialKey(keys::kLeft, 0, 0);
    Check("daily entry", TextsAt(choice, 0, 1000, &choice.backgroundCache),
          {Say("Défi du jour", "Daily challenge"), Say("En préparation...", "Getting ready...")});

    std::vector<std::string> rows = {"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW", "FWWVWVWWWWWWWWWW"};
    rows.resize(12, "WWWWWWWWWWWWWWWW");
    cGame play(kDailySection, 20250106, device, 1.0f, MakeRecord(rows));
    Check("daily play", TextsAt(play, 0, 1500), {Say("Défi du jour", "Daily challenge"), Say("Coups 0", "Moves 0")});
    int ms = 1500;
    for (int k = 0; k < 1000 && play.Session().Par() < 0; ++k) {
        At(ms += 16);
        play.Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(play.Session().Par(), 3);
    for (int key : {keys::kRight, keys::kLeft, keys::kDown}) {
        play.OnSpecialKey(key, 0, 0);
        for (int k = 0; k < 200 && (play.Session().Moving() || k == 0); ++k) {
            At(ms += 16);
            play.Draw();
        }
    }
    ASSERT_TRUE(play.ShowsResult());
    Check("daily result", TextsAt(play, ms, ms + 16),
          {Say("Résolu en 3 coups", "Solved in 3 moves"), Say("Record 3 = Par 3", "Best 3 = Par 3")});
}

// The workshop on a copy of the first set, graded, at 4:3 and 16:9, then its
// questions and prompts.
TEST_P(LanguageScreensTest, Workshop)
{
    for (const auto& [width, height] : {std::pair<int, int>{1024, 768}, std::pair<int, int>{1280, 720}}) {
        Frame(width, height);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        cWorkshop workshop("Apprentissage", device, 1.0f);
        int ms = 0;
        for (int k = 0; k < 3000 && !(workshop.ShownVerdict() && workshop.ShownVerdict()->graded); ++k) {
            At(ms += 16);
            workshop.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(workshop.ShownVerdict() && workshop.ShownVerdict()->graded);
        Check("workshop " + shape, TextsAt(workshop, ms, ms + 16),
              {Say("Copie du jeu Apprentissage", "Copy of Apprentice"), "Par 1",
               Say("Cube nécessaire : non", "Cube needed: no"),
               Say("Échap : revenir au choix", "Escape: back to the choice")});
        workshop.OnKey('m', 0, 0);
        workshop.OnKey('s', 0, 0);
        Check("naming " + shape, TextsAt(workshop, ms, ms + 32), {Say("Nom du jeu :", "Name of the set:")},
              Say("[Atelier 1]", "[Workshop 1]"));
        workshop.OnKey('/', 0, 0);
        workshop.OnKey(keys::kEnter, 0, 0);
        Check("name refused " + shape, TextsAt(workshop, ms, ms + 48),
              {Say("Un nom de fichier ne peut contenir /", "A file name cannot hold /")}, "/_");
        workshop.OnKey(keys::kEscape, 0, 0);
        workshop.OnKey(keys::kEscape, 0, 0);
        Check("leaving " + shape, TextsAt(workshop, ms, ms + 64),
              {Say("Enregistrer les changements ? (O)ui / (N)on / Échap : rester",
                   "Save the changes? (Y)es / (N)o / Escape: stay")});
        workshop.OnKey(keys::kEscape, 0, 0);
        workshop.OnKey(keys::kEscape, 0, 0);
        EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::confirmLeave);
        workshop.OnKey(GetParam() == eLanguage::english ? 'y' : 'o', 0, 0);
        EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::naming) << "yes in the language shown";
        workshop.OnKey(keys::kEscape, 0, 0);
    }
}

TEST_P(LanguageScreensTest, Companion)
{
    using namespace setuplayout;
    Frame(kWindowWidth, kWindowHeight);
    const std::vector<cDisplayMode> choices = {{800, 600, 0, 0}, {1920, 1080, 32, 60}};
    cSetupScreen setup(device, 1.0f, choices, 0, true);
    const std::vector<cDrawnText> drawn = CaptureTexts([&] { setup.Draw(); });
    Check("companion", drawn, {Say("Mode d'affichage", "Display mode")});
    // A mode that cannot be saved says why, in the same language.
    fs::remove("F/I/Options.ini");
    fs::create_directory("F/I/Options.ini");
    setup.OnKey(keys::kEnter, 0, 0);
    ASSERT_FALSE(setup.Problem().empty());
    Check("companion's problem", CaptureTexts([&] { setup.Draw(); }), {});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageScreensTest, ::testing::Values(eLanguage::french, eLanguage::english),
                         [](const ::testing::TestParamInfo<eLanguage>& param) {
                             return std::string(param.param == eLanguage::english ? "English" : "French");
                         });

// The screens in pictures: at the same moment, their English frames differ
// from the French ones where the pictures hold words.
class LanguagePicturesTest : public GlTest {
protected:
    void TearDown() override
    {
        UseLanguage(eLanguage::french, kGameLocale);
        UseRealClock();
    }
    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
};

TEST_F(LanguagePicturesTest, PicturesWithWordsShowTheLanguage)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<cStage>(cAudioDevice)> make;
        int ms;
    } screens[] = {
        {"menu", [](cAudioDevice d) { return std::unique_ptr<cStage>(new cMenu(d, 1.0f)); }, 300},
        {"help", [](cAudioDevice d) { return std::unique_ptr<cStage>(new cHelp(d, 1.0f)); }, 6000},
        {"intro", [](cAudioDevice d) { return std::unique_ptr<cStage>(new cIntro(d, 1.0f)); }, 7000},
        {"choice", [](cAudioDevice d) { return std::unique_ptr<cStage>(new cGameChoice(d, 1.0f)); }, 1000},
        {"congratulations", [](cAudioDevice d) { return std::unique_ptr<cStage>(new cCongratulations(d, 1.0f)); },
         1000},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        stagetest::cFrame frames[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(UseLanguage(k == 0 ? eLanguage::french : eLanguage::english, kGameLocale));
            stagetest::PrepareFrame(320, 240);
            std::unique_ptr<cStage> stage;
            for (int t = 0; t <= screen.ms; t += 16) {
                stagetest::SetTime(100000 + t);
                if (!stage)
                    stage = screen.make(device);
                stage->Draw();
            }
            frames[k] = stagetest::ReadFrame();
            screentest::Review(std::string("language-") + screen.name + (k == 0 ? "-fr" : "-en"));
        }
        ASSERT_EQ(frames[0].pixels.size(), frames[1].pixels.size());
        EXPECT_NE(std::memcmp(frames[0].pixels.data(), frames[1].pixels.data(),
                              frames[0].pixels.size() * sizeof(gltest::Rgb)),
                  0)
            << "the same picture in both languages";
    }
}

}  // namespace
