// Profile files: the reading rules, the cuts, the section list and writes that
// keep everything else and never leave a half-written file.

#include "platform/Profile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kSample = "; a comment line\n"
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

// The in-memory profile against the file reader on files that test each rule:
// both must give the expected answer, for text and for integers.
TEST_F(ProfileTest, TextInMemoryAnswersAsTheFileDoes)
{
    using namespace std::string_literals;
    struct Case {
        std::string file;
        const char* section;
        const char* key;
        std::string text;  // read with the default "def" into 260 characters
        int number;        // read with the default 99
    } cases[] = {
        {"[A]\nk=1\n", "a", "K", "1", 1},                           // names without case
        {"[A]\nk=1\nk=2\n", "A", "k", "1", 1},                      // first key wins
        {"[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", "def", 99},         // a repeated section is not read
        {"k=1\n[A]\n", "A", "k", "def", 99},                        // keys before any section
        {"[A]\n  k  =  two words \t\n", "A", "k", "two words", 0},  // blanks trimmed
        {"[A]\r\nk=5\r\n", "A", "k", "5", 5},                       // CRLF line ends
        {"[A]\n;k=1\n#k=2\nk=3\n", "A", "k", "3", 3},               // comments
        {"[A]\n;k=1\n", "A", ";k", "def", 99},
        {"[A]\nk=\n", "A", "k", "", 99},                 // present but empty
        {"[A]\nk==x\n", "A", "k", "=x", 0},              // first '=' splits
        {"[ A ]\nk=-12abc\n", "A", "k", "-12abc", -12},  // trimmed section name
        {"[A\nk=7\n", "A", "k", "7", 7},                 // unclosed section name
        {"[A]x\nk=+8\n", "A", "k", "+8", 8},
        {"[A]\nk=99999999999\n", "A", "k", "99999999999", 2147483647},  // saturated
        {"[A]\nk=-99999999999\n", "A", "k", "-99999999999", -2147483647 - 1},
        {"[Left\0Right]\nk=4\n"s, "Left", "k", "4", 4},                                  // a zero ends a name
        {"[A]\nk=a\0b\n"s, "A", "k", "a\0b"s, 0},                                        // values keep zeros
        {"[A]\nk=" + std::string(300, 'v') + "\n", "A", "k", std::string(259, 'v'), 0},  // cut
        {"", "A", "k", "def", 99},
        {"[A]\nk=1", "A", "k", "1", 1},  // no final line end
        {"[A]\nk=1\n", "B", "k", "def", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Write("F/I/Case.ini", c.file);
        const cProfileText memory(c.file);
        const cProfileText read = cProfileText::FromFile("./F/I/Case.ini");
        char buffer[260];
        const size_t n = ProfileGetString(c.section, c.key, "def", buffer, sizeof buffer, "./F/I/Case.ini");
        EXPECT_EQ(std::string(buffer, n), c.text);
        for (const cProfileText* profile : {&memory, &read}) {
            const size_t m = profile->GetString(c.section, c.key, "def", buffer, sizeof buffer);
            EXPECT_EQ(std::string(buffer, m), c.text);
            EXPECT_EQ(profile->GetInt(c.section, c.key, 99), c.number);
        }
        EXPECT_EQ(ProfileGetInt(c.section, c.key, 99, "./F/I/Case.ini"), c.number);

        // Cut reads and section lists of every small size agree byte for byte.
        for (size_t size = 0; size < 12; ++size) {
            std::vector<char> fromFile(size + 1, '!'), fromMemory(size + 1, '!');
            EXPECT_EQ(ProfileGetString(c.section, c.key, "default", fromFile.data(), size, "./F/I/Case.ini"),
                      memory.GetString(c.section, c.key, "default", fromMemory.data(), size));
            EXPECT_EQ(fromFile, fromMemory) << "size " << size;
            std::fill(fromFile.begin(), fromFile.end(), '!');
            std::fill(fromMemory.begin(), fromMemory.end(), '!');
            EXPECT_EQ(ProfileGetSectionNames(fromFile.data(), size, "./F/I/Case.ini"),
                      memory.GetSectionNames(fromMemory.data(), size));
            EXPECT_EQ(fromFile, fromMemory) << "size " << size;
        }
    }
}

TEST_F(ProfileTest, ATextReadOnceAnswersWithoutReadingAgain)
{
    const size_t before = ProfileFileReads();
    const cProfileText profile = cProfileText::FromFile("./F/I/Options.ini");
    EXPECT_EQ(ProfileFileReads(), before + 1);
    char buffer[32];
    profile.GetString("Options", "Resolution", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1024x768:0@0");
    EXPECT_EQ(profile.GetInt("Sound", "Volume", 0), -5);
    EXPECT_EQ(ProfileFileReads(), before + 1);
    EXPECT_EQ(ProfileGetInt("Sound", "Volume", 0, "./F/I/Options.ini"), -5);
    EXPECT_EQ(ProfileFileReads(), before + 2) << "each file reader call reads the file";
}

TEST_F(ProfileTest, ATextFromAFileTheReaderRefusesIsEmpty)
{
    for (const char* path : {"./nothing.ini", "./F/I", static_cast<const char*>(nullptr)}) {
        const cProfileText profile = cProfileText::FromFile(path);
        char names[8] = "garbage";
        EXPECT_EQ(profile.GetSectionNames(names, sizeof names), 0u);
        EXPECT_EQ(names[0], '\0');
        EXPECT_EQ(profile.GetInt("Music", "Volume", 10), 10);
    }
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

TEST_F(ProfileTest, ASectionIsReadAndWrittenWhole)
{
    const char* file = "./F/I/Keys.ini";
    dir.Write("F/I/Keys.ini", "[Keys]\r\nLeft=q\r\n; mine\r\nleft=a\r\n\r\n[keys]\r\nUp=z\r\n[Other]\r\nA=1\r\n");
    // The first section of the name, every line of it, repeats included.
    const std::vector<std::pair<std::string, std::string>> read = cProfileText::FromFile(file).SectionEntries("KEYS");
    EXPECT_EQ(read, (std::vector<std::pair<std::string, std::string>>{{"Left", "q"}, {"left", "a"}}));
    // Its key lines give way to the new ones; its comment, the later section
    // of the same name and the other sections stay, line ends kept.
    ASSERT_TRUE(ProfileWriteSection("Keys", {{"Down", "s"}, {"Hint", "j"}}, file));
    EXPECT_EQ(dir.Read("F/I/Keys.ini"),
              "[Keys]\r\n; mine\r\nDown=s\r\nHint=j\r\n\r\n[keys]\r\nUp=z\r\n[Other]\r\nA=1\r\n");
    // A missing section is made at the end; none for no entries.
    ASSERT_TRUE(ProfileWriteSection("New", {}, file));
    EXPECT_EQ(dir.Read("F/I/Keys.ini").find("[New]"), std::string::npos);
    ASSERT_TRUE(ProfileWriteSection("New", {{"K", "v"}}, file));
    char value[8];
    ProfileGetString("New", "K", "", value, sizeof value, file);
    EXPECT_STREQ(value, "v");
    EXPECT_FALSE(ProfileWriteSection("Keys", {{"Left", "q"}}, "./missing/file.ini"));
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

// A save of several keys gives the very file that writing them one by one gives.
TEST_F(ProfileTest, SeveralKeysInOneWriteGiveWhatOneByOneGives)
{
    const std::vector<cProfileEntry> entries = {
        {"Jeu", "Max", "5"},  {"jeu", "Nb", "4"},  {"Music", "Volume", "1"},
        {"Neuf", "Max", "2"}, {"Neuf", "Nb", "2"}, {"JEU", "Max", "6"},
    };
    const char* files[] = {
        "",
        kSample,
        "[Jeu]\nMax=1\n\n\n[Music]\nVolume=9\n\n",
        "[Jeu]\r\nNb=0\r\n; the end\r\n",
        "key before any section=1\n[Jeu]\n[Jeu]\nMax=7\n",
        "[Music]\nVolume=2",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        dir.Write("one.ini", file);
        for (const cProfileEntry& e : entries)
            ASSERT_TRUE(ProfileWriteString(e.section.c_str(), e.key.c_str(), e.value.c_str(), "./one.ini"));
        dir.Write("all.ini", file);
        ASSERT_TRUE(ProfileWriteEntries(entries, "./all.ini"));
        EXPECT_EQ(dir.Read("all.ini"), dir.Read("one.ini"));
    }
}

// Anything but a regular file of at most a megabyte reads as missing, at once,
// and a write leaves it as it is: a FIFO would block the reader for ever, a
// device such as /dev/zero never ends, and a write over a file that could not
// be read would keep only its own keys.
TEST_F(ProfileTest, FifosDevicesAndOversizedFilesReadAsMissingAndAreNotReplaced)
{
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.ini").c_str()), 0);
    const std::string large = "[Music]\nVolume=3\n" + std::string((1 << 20) + 1, '\n');
    dir.Write("large.ini", large);
    dir.Write("locked.ini", "[Music]\nVolume=3\n");
    ASSERT_EQ(chmod((dir / "locked.ini").c_str(), 0), 0);
    const bool root = access((dir / "locked.ini").c_str(), R_OK) == 0;  // root reads it anyway
    for (const char* path : {"./fifo.ini", "./zero.ini", "./large.ini", "./locked.ini"}) {
        SCOPED_TRACE(path);
        if (root && std::string(path) == "./locked.ini")
            continue;
        EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, path), 10);
        char names[16] = "garbage";
        EXPECT_EQ(ProfileGetSectionNames(names, sizeof names, path), 0u);
        EXPECT_FALSE(ProfileWriteString("Music", "Volume", "1", path));
    }
    struct stat info;
    ASSERT_EQ(stat((dir / "fifo.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    char target[16] = {};
    EXPECT_EQ(readlink((dir / "zero.ini").c_str(), target, sizeof target - 1), 9);
    EXPECT_STREQ(target, "/dev/zero");
    EXPECT_TRUE(dir.Read("large.ini") == large);
    // Just under the cap is an ordinary file.
    dir.Write("large.ini", large.substr(0, 1 << 20));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./large.ini"), 3);
    EXPECT_TRUE(ProfileWriteString("Music", "Volume", "1", "./large.ini"));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./large.ini"), 1);
}

}  // namespace
