// The command line: which action, and which mistakes are refused.

#include "setup/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eAction = cSetupRequest::eAction;

// Feeds argument lists to ParseSetupArguments and checks the request it fills in, or the refusal:
// a false result with a message in error. Parse puts a program name in front, as main receives it,
// so the cases list only what a user would type; args is a copy, so the case itself is unchanged.
// Each case starts with a new request, so nothing carries over from the one before and an empty
// list shows the defaults.
bool Parse(std::vector<const char*> args, cSetupRequest& request, std::string& error)
{
    args.insert(args.begin(), "torvane-setup");
    return ParseSetupArguments(static_cast<int>(args.size()), args.data(), request, error);
}

// Help wins over an action given before it, whereas two real actions together are refused, as the
// mistakes further down show. The text after --set is stored unread.
TEST(CommandLineTest, Actions)
{
    const struct {
        std::vector<const char*> args;
        eAction action;
        const char* modeText;
        bool noStart;
    } cases[] = {
        {{}, eAction::window, "", false},
        {{"--no-start"}, eAction::window, "", true},
        {{"--list"}, eAction::list, "", false},
        {{"--set", "1024x768"}, eAction::set, "1024x768", false},
        {{"--set=800x600:16"}, eAction::set, "800x600:16", false},
        {{"--no-start", "--set", "junk"}, eAction::set, "junk", true},  // checked later, not here
        {{"--set", "--list"}, eAction::set, "--list", false},           // the value, whatever it says
        {{"--list", "--help"}, eAction::help, "", false},
        {{"-h"}, eAction::help, "", false},
    };
    for (const auto& c : cases) {
        cSetupRequest request;
        std::string error;
        ASSERT_TRUE(Parse(c.args, request, error)) << error;
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.modeText, c.modeText);
        EXPECT_EQ(request.noStart, c.noStart);
    }
}

// What comes after "--" is the game's, as it was given, options of this
// program's among them; a -display there names the window's display too.
TEST(CommandLineTest, TheGamesArgumentsComeAfterTwoDashes)
{
    // Only the first "--" divides the line; a second one already belongs to the game. In the third
    // case --list does not change the action, and the closing -display has no value after it, so
    // display stays empty.
    const struct {
        std::vector<const char*> args;
        std::vector<std::string> game;
        const char* display;
    } cases[] = {
        {{"--"}, {}, ""},
        {{"--", "-display", ":3", "--max-fps", "30"}, {"-display", ":3", "--max-fps", "30"}, ":3"},
        {{"--no-start", "--", "--list", "-display"}, {"--list", "-display"}, ""},
        {{"--", "--", "x"}, {"--", "x"}, ""},
    };
    for (const auto& c : cases) {
        cSetupRequest request;
        std::string error;
        ASSERT_TRUE(Parse(c.args, request, error)) << error;
        EXPECT_EQ(request.action, eAction::window);
        EXPECT_EQ(request.gameArguments, c.game);
        EXPECT_EQ(request.display, c.display);
    }
}

TEST(CommandLineTest, MultisamplingTakesOnOrOff)
{
    // In the request, 1 is on, 0 is off and -1 means the option was not given. The mark -2 exists
    // only in this table and is never compared with a request. An empty or missing value is
    // refused, and so is a good value beside --list, while --set allows one.
    const struct {
        std::vector<const char*> args;
        int multisampling;  // -2: refused
    } cases[] = {
        {{}, -1},
        {{"--multisampling", "on"}, 1},
        {{"--multisampling=off"}, 0},
        {{"--multisampling", "oui"}, 1},
        {{"--multisampling", "0"}, 0},
        {{"--set", "800x600", "--multisampling", "non"}, 0},
        {{"--multisampling", "maybe"}, -2},
        {{"--multisampling="}, -2},
        {{"--multisampling"}, -2},
        {{"--list", "--multisampling", "on"}, -2},
    };
    for (const auto& c : cases) {
        cSetupRequest request;
        std::string error;
        const bool read = Parse(c.args, request, error);
        EXPECT_EQ(read, c.multisampling != -2) << error;
        if (read)
            EXPECT_EQ(request.multisampling, c.multisampling);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLineTest, MistakesAreRefusedWithAMessage)
{
    // The list and set actions appear in both orders, since the conflict must be noticed whichever
    // comes first.
    const std::vector<std::vector<const char*>> cases = {
        {"--set"}, {"--bogus"}, {"list"}, {"--list", "--set", "800x600"}, {"--set", "800x600", "--list"}, {"-"},
    };
    for (const auto& args : cases) {
        cSetupRequest request;
        std::string error;
        EXPECT_FALSE(Parse(args, request, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(CommandLineTest, UsageNamesEveryOption)
{
    const std::string usage = SetupUsage();
    // The names are listed by hand, so a new option is checked only once it is added here.
    for (const char* option : {"--list", "--set", "--no-start", "--multisampling", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
