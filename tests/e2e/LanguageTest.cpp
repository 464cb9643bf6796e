// The language the real programs speak, as a player meets it: the desktop's
// locale (whether or not this machine has it installed), --language and the
// options' Language= over it, and the companion's language line writing the
// key that the game it starts then follows.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::cGameRun;

std::string Options(const std::string& extra)
{
    return "[Options]\nResolution=640x480:0@0\n" + extra + "\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n";
}

TEST(LanguageTest, TheLocaleChoosesAndTheCommandLineAndTheOptionsOverride)
{
    const struct {
        std::vector<std::pair<const char*, const char*>> environment;
        const char* key;  // a Language= line, or ""
        std::vector<std::string> arguments;
        const char* expected;
    } cases[] = {
        {{}, "", {}, "language fr"},
        {{{"LANG", "C"}}, "", {}, "language fr"},
        {{{"LANG", "fr_FR.UTF-8"}}, "", {}, "language fr"},
        {{{"LANG", "en_US.UTF-8"}}, "", {}, "language en"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}, "", {}, "language en"},
        {{{"LC_ALL", "fr_CA.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "", {}, "language fr"},
        {{{"LANG", "fr_FR.UTF-8"}}, "", {"--language", "en"}, "language en"},
        {{{"LANG", "en_US.UTF-8"}}, "Language=fr", {}, "language fr"},
        {{{"LANG", "C"}}, "Language=en", {}, "language en"},
        {{{"LANG", "C"}}, "Language=en", {"--language=fr"}, "language fr"},
    };
    cGameRun game;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " " + c.key + (c.environment.empty() ? "" : " ") +
                     (c.environment.empty() ? "" : c.environment.front().second));
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            game.SetEnvironment(variable, nullptr);
        for (const auto& [name, value] : c.environment)
            game.SetEnvironment(name, value);
        game.WriteOptions(Options(c.key));
        const size_t from = game.TraceLines().size();
        ASSERT_TRUE(game.Start("./torvane", std::string(), c.arguments));
        ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
        ASSERT_TRUE(game.WaitForTrace("stage intro", e2e::kLongWait, from));
        const std::vector<std::string> lines = game.TraceLines();
        int languages = 0;
        for (size_t k = from; k < lines.size(); ++k)
            languages += lines[k].rfind("language ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(languages, 1) << "traced once";
        EXPECT_TRUE(game.WaitForTrace(c.expected, 1000, from));
        EXPECT_EQ(game.ErrorOutput().find("catalogue"), std::string::npos) << game.ErrorOutput();
        ASSERT_TRUE(game.CloseWindow());
        EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
    }
}

// The first start on a French desktop: the companion opens in French, in the
// game's place; L turns it to English (its title too), Enter saves the mode with
// Language=en, and the game it runs in its place speaks English though the
// desktop does not.
TEST(LanguageTest, TheCompanionsLanguageLineWritesTheKeyTheGameFollows)
{
    cGameRun game;  // the shipped options: no display mode yet
    game.SetEnvironment("LANG", "fr_FR.UTF-8");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Mode d'affichage"), 0u) << game.ErrorOutput();
    EXPECT_TRUE(game.WaitForTrace("language fr"));
    const size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("l"));
    ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Display mode"), 0u) << "the title follows the language";
    ASSERT_TRUE(game.Key("Return"));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    EXPECT_TRUE(game.WaitForTrace("language en", e2e::kLongWait, from));
    EXPECT_TRUE(game.WaitForTrace("stage intro", e2e::kLongWait, from));
    const std::string options = game.ReadFile("F/I/Options.ini");
    EXPECT_NE(options.find("Language=en"), std::string::npos) << options;
    EXPECT_NE(options.find("Resolution=1024x768:0@0"), std::string::npos) << options;
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
}

// The game's --language goes on to the companion it runs on a first start; the
// companion's own --language speaks too, and leaving writes nothing, the key
// least of all.
TEST(LanguageTest, TheCommandLinesLanguageReachesTheCompanionAndIsNotSaved)
{
    for (const std::string program : {"./torvane", "./torvane-setup"}) {
        SCOPED_TRACE(program);
        cGameRun game;
        game.SetEnvironment("LANG", "fr_FR.UTF-8");
        const std::string before = game.ReadFile("F/I/Options.ini");
        ASSERT_TRUE(game.Start(program, std::string(), {"--language", "en"}));
        ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Display mode"), 0u) << game.ErrorOutput();
        EXPECT_TRUE(game.WaitForTrace("language en"));
        ASSERT_TRUE(game.Key("Escape"));
        EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
        EXPECT_EQ(game.ReadFile("F/I/Options.ini"), before);
    }
}

}  // namespace
