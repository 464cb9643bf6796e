// Profile files: the reading rules, the cuts, the section list and writes that
// keep everything else and never leave a half-written file.

#include "Profile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kSample =
    "; a comment line\n"
    "[Options]\n"
    "Resolution = 1024x768:0@0  \n"
    "# another comment = not a key\n"
    "[MUSIC]\n"
    "volume=7\n"
    "Volume=3\n"
    "[Music]\n"
    "Extra=ignored\n"
    "[Sound]\n"
    "Volume=-5\n"
    "Empty=\n"
    "Junk=12abc\n";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/I/Options.ini", kSample);
    }
    std::string Get(const char* section, const char* key, const char* def = "def", size_t size = 260)
    {
        std::vector<char> buffer(size + 1, '!');
        size_t n = ProfileGetString(section, key, def, buffer.data(), size, "./F/I/Options.ini");
        EXPECT_EQ(n, std::strlen(buffer.data()));
        EXPECT_EQ(buffer[size], '!') << "wrote past the buffer";
        return buffer.data();
    }
    cTempDir dir;
};

TEST_F(ProfileTest, ReadsValuesByTheFileRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Options", "Resolution", "1024x768:0@0"},  // blanks trimmed
        {"options", "RESOLUTION", "1024x768:0@0"},  // names without case
        {"Music", "Volume", "7"},                   // first key wins
        {"Music", "Extra", "def"},                  // second [Music] is ignored
        {"Options", "# another comment", "def"},    // comment lines are no keys
        {"Sound", "Empty", ""},                     // present but empty
        {"Sound", "Missing", "def"},
        {"Nowhere", "Volume", "def"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, CutsTextToTheBuffer)
{
    dir.Write("F/I/Options.ini", "[Options]\nResolution=1234567890123456789012345\n");
    EXPECT_EQ(Get("Options", "Resolution", "", 20), "1234567890123456789");
    EXPECT_EQ(Get("Options", "Missing", "a-long-default", 5), "a-lo");
    EXPECT_EQ(Get("Options", "Resolution", "", 1), "");
}

TEST_F(ProfileTest, ReadsIntegers)
{
    const char* file = "./F/I/Options.ini";
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, file), 7);
    EXPECT_EQ(ProfileGetInt("Sound", "Volume", 10, file), -5);
    EXPECT_EQ(ProfileGetInt("Sound", "Junk", 10, file), 12);
    EXPECT_EQ(ProfileGetInt("Sound", "Empty", 10, file), 10);
    EXPECT_EQ(ProfileGetInt("Set", "Max", 0, file), 0);
    EXPECT_EQ(ProfileGetInt("Options", "Resolution", 10, file), 1024);
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Missing.ini"), 10);
}

TEST_F(ProfileTest, MissingOrUnreadableFilesReadAsEmpty)
{
    char buffer[32];
    EXPECT_EQ(ProfileGetString("Options", "Resolution", "0x0:0@0", buffer, sizeof buffer, "./nothing.ini"), 7u);
    EXPECT_STREQ(buffer, "0x0:0@0");
    // A folder is no readable file.
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I"), 10);
    char names[16] = "garbage";
    EXPECT_EQ(ProfileGetSectionNames(names, sizeof names, "./nothing.ini"), 0u);
    EXPECT_EQ(names[0], '\0');
}

TEST_F(ProfileTest, ListsSectionNamesInFileOrder)
{
    char names[2600];
    size_t n = ProfileGetSectionNames(names, sizeof names, "./F/I/Options.ini");
    // Repeated sections are listed once, where they first stand.
    const char expected[] = "Options\0MUSIC\0Sound\0";
    ASSERT_EQ(n, sizeof expected - 1);
    EXPECT_EQ(std::memcmp(names, expected, sizeof expected), 0);
}

TEST_F(ProfileTest, AZeroByteEndsASectionName)
{
    // Listed whole, "[Left\0Right]" would list a section "Right" that no read finds.
    dir.Write("F/I/Damaged.ini", std::string("[Left\0Right]\nkey=1\n[Next]\n", 26));
    char names[64];
    size_t n = ProfileGetSectionNames(names, sizeof names, "./F/I/Damaged.ini");
    const char expected[] = "Left\0Next\0";
    ASSERT_EQ(n, sizeof expected - 1);
    EXPECT_EQ(std::memcmp(names, expected, sizeof expected), 0);
    EXPECT_EQ(ProfileGetInt("Left", "key", 0, "./F/I/Damaged.ini"), 1);
}

TEST_F(ProfileTest, SectionListIsCutAndStillTerminated)
{
    char names[12];
    std::memset(names, '!', sizeof names);
    size_t n = ProfileGetSectionNames(names, 10, "./F/I/Options.ini");
    // "Options\0" fits (8), then only room for the final zero.
    EXPECT_LE(n, 9u);
    EXPECT_EQ(std::memcmp(names, "Options\0", 8), 0);
    EXPECT_EQ(names[n], '\0');
    EXPECT_EQ(names[10], '!');
}

TEST_F(ProfileTest, WritesKeepEverythingElse)
{
    ASSERT_TRUE(ProfileWriteString("music", "VOLUME", "4", "./F/I/Options.ini"));
    ASSERT_TRUE(ProfileWriteString("Sound", "New", "x y", "./F/I/Options.ini"));
    ASSERT_TRUE(ProfileWriteString("Added", "Key", "1", "./F/I/Options.ini"));
    const char* file = "./F/I/Options.ini";
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, file), 4);
    EXPECT_EQ(Get("Sound", "New"), "x y");
    EXPECT_EQ(Get("Added", "Key"), "1");
    EXPECT_EQ(Get("Options", "Resolution"), "1024x768:0@0");
    EXPECT_EQ(ProfileGetInt("Sound", "Volume", 10, file), -5);
    std::string text = dir.Read("F/I/Options.ini");
    EXPECT_NE(text.find("; a comment line\n"), std::string::npos);
    EXPECT_NE(text.find("Volume=3\n"), std::string::npos) << "the repeated key stays as it was";
    EXPECT_EQ(text.find("volume=7"), std::string::npos);
}

TEST_F(ProfileTest, WriteCreatesFileAndSectionAndKeepsOthers)
{
    const char* file = "./F/I/Niveaux.ini";
    ASSERT_TRUE(ProfileWriteString(":LastLevel", "Name", "Classique", file));
    ASSERT_TRUE(ProfileWriteString("Classique", "Nb", "20", file));
    char buffer[33];
    ProfileGetString(":LastLevel", "Name", "", buffer, sizeof buffer, file);
    EXPECT_STREQ(buffer, "Classique");
    EXPECT_EQ(ProfileGetInt("Classique", "Nb", 0, file), 20);
    EXPECT_EQ(dir.Read("F/I/Niveaux.ini"), "[:LastLevel]\nName=Classique\n\n[Classique]\nNb=20\n");
}

TEST_F(ProfileTest, WriteIntoAMissingFolderFailsWithoutCreatingIt)
{
    EXPECT_FALSE(ProfileWriteString("A", "B", "C", "./missing/file.ini"));
    EXPECT_FALSE(ProfileWriteString("A", "B", "C", "./F"));  // a folder is not replaced
}

TEST_F(ProfileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole)
{
    const std::string before = dir.Read("F/I/Options.ini");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies after writing and syncing the new content, before it
        // replaces the old file: as a crash or a power cut would leave it.
        SetProfileBeforeRenameHook([] { _exit(3); });
        ProfileWriteString("Music", "Volume", "1", "./F/I/Options.ini");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the hook did not run";
    EXPECT_EQ(dir.Read("F/I/Options.ini"), before);
    // The next write succeeds and only the new value changes.
    ASSERT_TRUE(ProfileWriteString("Music", "Volume", "1", "./F/I/Options.ini"));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 1);
}

TEST_F(ProfileTest, CaseOfThePathDoesNotMatter)
{
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./f/i/OPTIONS.INI"), 7);
    ASSERT_TRUE(ProfileWriteString("Music", "Volume", "2", "./f/i/options.ini"));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 2);
}

TEST_F(ProfileTest, CrlfFilesStayCrlf)
{
    dir.Write("a.ini", "[S]\r\nK=v\r\n");
    EXPECT_EQ(ProfileGetInt("S", "K", 5, "./a.ini"), 0) << "a value that is no number reads as 0";
    char buffer[8];
    ProfileGetString("S", "K", "", buffer, sizeof buffer, "./a.ini");
    EXPECT_STREQ(buffer, "v");
    ASSERT_TRUE(ProfileWriteString("S", "L", "w", "./a.ini"));
    EXPECT_EQ(dir.Read("a.ini"), "[S]\r\nK=v\r\nL=w\r\n");
}

} // namespace
