// The player's language: which one the command line, the options file and the
// environment choose, and the lookup serving the texts in it from a real
// catalogue, on this machine as it is (its locales do not matter).

#include "platform/Language.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// The catalogues the build compiled into the game folder.
const std::string kGameLocale = std::string(TORVANE_GAME_DIR) + "/locale";

// Every test leaves the texts French, as a program starts.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { UseLanguage(eLanguage::french, kGameLocale); }
};

std::map<std::string, std::string> fakeEnvironment;
const char* FakeEnv(const char* name)
{
    const auto found = fakeEnvironment.find(name);
    return found == fakeEnvironment.end() ? nullptr : found->second.c_str();
}

TEST(LanguageChoice, EnvironmentNamesFrenchOrElseEnglish)
{
    const struct {
        const char* language;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; nullptr unset
        const char* all;
        const char* messages;
        const char* lang;
        eLanguage expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, eLanguage::french},  // nothing set
        {nullptr, nullptr, nullptr, "C", eLanguage::french},
        {nullptr, nullptr, nullptr, "POSIX", eLanguage::french},
        {nullptr, nullptr, nullptr, "C.UTF-8", eLanguage::french},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", eLanguage::french},
        {nullptr, nullptr, nullptr, "fr_CA", eLanguage::french},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", eLanguage::english},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", eLanguage::english},
        {nullptr, nullptr, nullptr, "freedonian", eLanguage::english},  // "fr" only as a whole language
        {nullptr, nullptr, "en_GB.UTF-8", "fr_FR.UTF-8", eLanguage::english},
        {nullptr, "fr_BE.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", eLanguage::french},
        {"", "", "", "de_AT@euro", eLanguage::english},  // empty counts as unset
        {"en", "fr_FR.UTF-8", nullptr, nullptr, eLanguage::english},
        {"fr:en", nullptr, nullptr, "en_US.UTF-8", eLanguage::french},
        {"de:fr", nullptr, nullptr, "en_US.UTF-8", eLanguage::french},  // the first language the game has
        {"pt_BR:de", nullptr, nullptr, "fr_FR.UTF-8", eLanguage::english},
        {"C", nullptr, nullptr, "en_US.UTF-8", eLanguage::french},
    };
    for (const auto& c : cases) {
        fakeEnvironment.clear();
        const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {c.language, c.all, c.messages, c.lang};
        std::string shown;
        for (int k = 0; k < 4; ++k)
            if (values[k]) {
                fakeEnvironment[names[k]] = values[k];
                shown += std::string(names[k]) + "=" + values[k] + " ";
            }
        SCOPED_TRACE(shown);
        EXPECT_EQ(LanguageOfEnvironment(FakeEnv), c.expected);
    }
}

TEST(LanguageChoice, NamesArgumentsAndTheOptionsKey)
{
    eLanguage language = eLanguage::french;
    EXPECT_TRUE(ParseLanguage("EN", language));
    EXPECT_EQ(language, eLanguage::english);
    EXPECT_TRUE(ParseLanguage("fr", language));
    EXPECT_EQ(language, eLanguage::french);
    for (const char* wrong : {"", "de", "english", "fr_FR", " en"})
        EXPECT_FALSE(ParseLanguage(wrong, language)) << wrong;

    const struct {
        std::vector<const char*> args;
        std::optional<eLanguage> asked;
    } cases[] = {
        {{"torvane"}, std::nullopt},
        {{"torvane", "--language", "en"}, eLanguage::english},
        {{"torvane", "--language=fr"}, eLanguage::french},
        {{"torvane", "-display", ":1", "--language", "EN", "-sync"}, eLanguage::english},
        {{"torvane", "--language", "de"}, std::nullopt},
        {{"torvane", "--language"}, std::nullopt},
        {{"torvane", "--language=en", "--language=fr"}, eLanguage::french},  // the last one counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(LanguageArgument(static_cast<int>(c.args.size()), c.args.data()), c.asked);
    }
}

TEST(LanguageChoice, CommandLineBeforeOptionsBeforeEnvironment)
{
    cTempDir dir;
    const std::string options = dir / "Options.ini";
    const cScopedEnv language("LANGUAGE", nullptr);
    const cScopedEnv all("LC_ALL", nullptr);
    const cScopedEnv messages("LC_MESSAGES", nullptr);
    const cScopedEnv lang("LANG", "en_US.UTF-8");

    // No key: the environment's.
    dir.Write("Options.ini", "[Options]\nResolution=1024x768:0@0\n");
    EXPECT_EQ(ReadLanguageSetting(options.c_str()), std::nullopt);
    EXPECT_EQ(ChooseLanguage(std::nullopt, options.c_str()), eLanguage::english);
    // A key naming no language is no key.
    dir.Write("Options.ini", "[Options]\nLanguage=klingon\n");
    EXPECT_EQ(ChooseLanguage(std::nullopt, options.c_str()), eLanguage::english);

    // The key, written as the companion writes it, keeping the rest.
    dir.Write("Options.ini", "[Options]\nResolution=1024x768:0@0\n\n[Music]\nVolume=7\n");
    ASSERT_TRUE(SaveLanguageSetting(eLanguage::french, options.c_str()));
    EXPECT_EQ(dir.Read("Options.ini"), "[Options]\nResolution=1024x768:0@0\nLanguage=fr\n\n[Music]\nVolume=7\n");
    EXPECT_EQ(ChooseLanguage(std::nullopt, options.c_str()), eLanguage::french);
    // The command line over the key.
    EXPECT_EQ(ChooseLanguage(eLanguage::english, options.c_str()), eLanguage::english);
    EXPECT_EQ(ChooseLanguage(std::nullopt, (dir / "missing.ini").c_str()), eLanguage::english);
}

// The machine's locales do not matter: a bare environment (LC_ALL=C, under
// which the C library's gettext would ignore LANGUAGE) still gets English.
TEST_F(LanguageTest, EnglishIsServedWhateverTheLocale)
{
    const cScopedEnv all("LC_ALL", "C");
    const cScopedEnv lang("LANG", "C");
    ASSERT_TRUE(UseLanguage(eLanguage::english, kGameLocale)) << kGameLocale;
    EXPECT_EQ(ShownLanguage(), eLanguage::english);
    EXPECT_STREQ(Tr("Volume des sons"), "Sound volume");
    EXPECT_STREQ(TrUtf8("Fenêtre %s"), "Window %s");
    EXPECT_STREQ(TrPlural("%d niveau", "%d niveaux", 1), "%d level");
    EXPECT_STREQ(TrPlural("%d niveau", "%d niveaux", 0), "%d levels");
    EXPECT_EQ(SetNameShown("D\xE9"
                           "dale"),
              "Daedalus");
    EXPECT_EQ(SetNameShown("Mes niveaux"), "Mes niveaux") << "a player's set keeps its name";
    // A text of the code that has no translation shows as it is.
    EXPECT_STREQ(Tr("Un texte que le catalogue n'a pas"), "Un texte que le catalogue n'a pas");

    // Back to French: the same lookups give the French texts again.
    ASSERT_TRUE(UseLanguage(eLanguage::french, kGameLocale));
    EXPECT_STREQ(Tr("Volume des sons"), "Volume des sons");
    EXPECT_EQ(SetNameShown("D\xE9"
                           "dale"),
              "D\xE9"
              "dale");
}

// French is the texts of the code, given to the font as Latin-1 bytes; UTF-8
// where the text goes to the terminal.
TEST_F(LanguageTest, FrenchTextsReachTheFontAsLatin1)
{
    ASSERT_TRUE(UseLanguage(eLanguage::french, kGameLocale));
    EXPECT_STREQ(Tr("Aucun jeu de niveaux trouvé"), "Aucun jeu de niveaux trouv\xE9");
    EXPECT_STREQ(Tr("Échap"), "\xC9"
                              "chap");
    EXPECT_STREQ(TrUtf8("Échap"), "\xC3\x89"
                                  "chap");
    EXPECT_STREQ(TrPlural("%d niveau", "%d niveaux", 1), "%d niveau");
    EXPECT_STREQ(TrPlural("%d niveau", "%d niveaux", 0), "%d niveaux");
    // The same text twice is the same converted text.
    EXPECT_EQ(Tr("Retour arrière"), Tr("Retour arrière"));
    EXPECT_EQ(FillIn(TrUtf8("Fenêtre %s"), "800 × 600"), "Fenêtre 800 × 600");
}

// A translation may use typographic signs the font does not have, and UTF-8
// beyond Latin-1: they reach the font in forms it draws.
TEST_F(LanguageTest, TranslationsBeyondLatin1ReachTheFontInItsForms)
{
    cTempDir dir;
    dir.Write("en.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "msgid \"Le but\"\nmsgstr \"The player\xE2\x80\x99s \xE2\x80\x9Cgoal\xE2\x80\x9D \xE2\x80\x94 "
                       "\xC3\x89t\xC3\xA9 \xC5\x93uvre \xE2\x86\x92\xE2\x80\xA6\"\n");
    const std::string mo = dir / "locale/en/LC_MESSAGES/torvane.mo";
    const std::string command =
        "mkdir -p '" + dir.Path() + "/locale/en/LC_MESSAGES' && msgfmt -o '" + mo + "' '" + (dir / "en.po") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(UseLanguage(eLanguage::english, dir / "locale"));
    EXPECT_STREQ(Tr("Le but"), "The player's \"goal\" - \xC9t\xE9 oeuvre ?...");
    EXPECT_STREQ(TrUtf8("Le but"), "The player\xE2\x80\x99s \xE2\x80\x9Cgoal\xE2\x80\x9D \xE2\x80\x94 "
                                   "\xC3\x89t\xC3\xA9 \xC5\x93uvre \xE2\x86\x92\xE2\x80\xA6");
}

TEST_F(LanguageTest, MissingCatalogueLeavesTheTextsFrench)
{
    cTempDir dir;
    EXPECT_FALSE(UseLanguage(eLanguage::english, dir / "locale"));
    EXPECT_EQ(ShownLanguage(), eLanguage::french);
    EXPECT_STREQ(Tr("Volume des sons"), "Volume des sons");
    // And the catalogue, once there, is found.
    EXPECT_TRUE(UseLanguage(eLanguage::english, kGameLocale));
    EXPECT_STREQ(Tr("Volume des sons"), "Sound volume");
}

// Pictures with words: the language's folder when it holds the picture.
TEST_F(LanguageTest, PicturesInTheLanguageOrElseTheFrenchOnes)
{
    cTempDir dir;
    dir.Write("F/T/Partie.jpg", "french");
    dir.Write("F/T/en/Partie.jpg", "english");
    dir.Write("F/T/F\xC3\xA9licitations.jpg", "french");
    dir.Write("F/T/en/F\xC3\xA9licitations.jpg", "english");
    dir.Write("F/T/Aide.jpg", "french");
    dir.Enter();
    EXPECT_EQ(PictureInLanguage("F/T/Partie.jpg"), "F/T/Partie.jpg") << "French";
    ASSERT_TRUE(UseLanguage(eLanguage::english, kGameLocale));
    EXPECT_EQ(PictureInLanguage("F/T/Partie.jpg"), "F/T/en/Partie.jpg");
    EXPECT_EQ(PictureInLanguage("F/T/F\xE9licitations.jpg"), "F/T/en/F\xE9licitations.jpg");
    EXPECT_EQ(PictureInLanguage("F/T/Aide.jpg"), "F/T/Aide.jpg") << "no English picture: the French one";
    EXPECT_EQ(PictureInLanguage("F/T/Missing.jpg"), "F/T/Missing.jpg");
}

}  // namespace
