// Game paths on a case-sensitive UTF-8 file system, and folder listings.

#include "platform/Paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a small tree in a temporary folder and enters it, so that the relative "./" paths of the
// tests resolve there. Each test gets a fresh fixture, and may therefore add or remove files
// without affecting the others. The tests go from resolving a name, through listing and removing,
// to opening and reading under a size cap.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/T/Font.jpg", "x");
        dir.Write("F/T/F\xC3\xA9licitations.jpg", "y");  // UTF-8 on disk
        dir.Write("Levels/Classique.niv", "1");
        dir.Write("Levels/apprentissage.NIV", "2");
        dir.Write("Levels/Defis.niv", "3");
        dir.Write("Levels/Expert.niv", "4");
        dir.Write("Levels/notes.txt", "5");
        // Writing a file below it makes Folder.niv a directory whose name matches "*.niv"; the
        // listings must leave it out.
        dir.Write("Levels/Folder.niv/inside", "6");
    }
    cTempDir dir;
};

TEST_F(PathsTest, ResolvesWithoutCase)
{
    EXPECT_EQ(ResolvePath("./F/T/FONT.JPG"), "./F/T/Font.jpg");
    EXPECT_EQ(ResolvePath("./f/t/font.jpg"), "./F/T/Font.jpg");
    EXPECT_EQ(ResolvePath("./levels/"), "./Levels/");
    EXPECT_TRUE(PathExists("./levels/"));
    EXPECT_TRUE(PathExists("./LEVELS/CLASSIQUE.NIV"));
    std::string text;
    ASSERT_TRUE(ReadWholeFile("./levels/DEFIS.niv", text));
    EXPECT_EQ(text, "3");
}

TEST_F(PathsTest, ConvertsLatin1NamesToUtf8)
{
    // The game writes the e-acute of the name as the single Latin-1 byte 0xE9.
    EXPECT_EQ(ResolvePath("./F/T/F\xE9licitations.jpg"), "./F/T/F\xC3\xA9licitations.jpg");
    // The accented byte is converted while the plain letters around it are matched without case,
    // both in a single lookup.
    EXPECT_TRUE(PathExists("./F/T/F\xE9LICITATIONS.JPG"));
    EXPECT_TRUE(PathExists("./F/T/F\xC3\xA9licitations.jpg"));
    EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8ToLatin1("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), "\xE2\x82\xAC") << "a character beyond Latin-1 stays as it is";
}

TEST_F(PathsTest, MissingPartsStayAsWritten)
{
    EXPECT_EQ(ResolvePath("./F/T/Nothing.jpg"), "./F/T/Nothing.jpg");
    // The parts that exist take their spelling on disk, so "f" becomes "F"; from the first missing
    // part on, the text is kept.
    EXPECT_EQ(ResolvePath("./f/NOPE/x"), "./F/NOPE/x");
    EXPECT_FALSE(PathExists("./F/T/Nothing.jpg"));
    EXPECT_FALSE(PathExists(""));
}

TEST_F(PathsTest, ListsMatchingFilesSortedWithoutCaseOrAccents)
{
    std::vector<std::string> expected = {"apprentissage.NIV", "Classique.niv", "Defis.niv", "Expert.niv"};
    EXPECT_EQ(ListFiles("./Levels/*.niv"), expected);
    EXPECT_EQ(ListFiles("./levels/*.NIV"), expected);
    EXPECT_EQ(ListFiles("./Levels/?efis.*"), std::vector<std::string>{"Defis.niv"});
    EXPECT_TRUE(ListFiles("./Missing/*.niv").empty());

    // Accented names (UTF-8 on disk, Latin-1 in the listing) among the plain
    // ones: "Défis" after "Defis", before "Duo"; "Énigmes" among the E's.
    dir.Write("Levels/Défis.niv", "7");
    dir.Write("Levels/Duo.niv", "8");
    dir.Write("Levels/Énigmes.niv", "9");
    dir.Write("Levels/Très longue.niv", "10");
    const std::string latin1Defis = std::string("D\xE9") + "fis.niv";
    expected = {"apprentissage.NIV", "Classique.niv",  "Defis.niv",  latin1Defis,
                "Duo.niv",           "\xC9nigmes.niv", "Expert.niv", "Tr\xE8s longue.niv"};
    EXPECT_EQ(ListFiles("./Levels/*.niv"), expected);

    // A name in Latin-1 bytes on disk: the game would open it as the UTF-8
    // "été.niv", which is not there, so it is not listed. Its UTF-8 twin is.
    dir.Write("Levels/\xE9t\xE9.niv", "x");
    EXPECT_EQ(ListFiles("./Levels/*.niv"), expected);
    dir.Write("Levels/\xC3\xA9t\xC3\xA9.niv", "x");
    const std::vector<std::string> listed = ListFiles("./Levels/*.niv");
    EXPECT_EQ(listed.size(), expected.size() + 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "\xE9t\xE9.niv"), 1) << "under the game's own Latin-1 name";
}

TEST_F(PathsTest, RemovesFiles)
{
    EXPECT_TRUE(RemoveFile("./levels/expert.niv"));
    EXPECT_FALSE(PathExists("./Levels/Expert.niv"));
    EXPECT_FALSE(RemoveFile("./Levels/Expert.niv"));
}

// Only the leftovers of an interrupted save of that very file go, and only in its
// own folder.
TEST_F(PathsTest, RemovesOnlyTheStaleTemporaryFilesOfTheFile)
{
    const char* removed[] = {"F/I/.Options.ini.AbC123", "F/I/.Options.ini.zz9ZZ9"};
    // Each name misses the form in one way: a suffix of five or seven characters instead of six,
    // no leading dot, a hyphen in the suffix, another file's name, a lower-case "o", the parent
    // folder, or the options file itself.
    const char* kept[] = {
        "F/I/.Options.ini.AbC12",  "F/I/.Options.ini.AbC1234", "F/I/Options.ini.AbC123", "F/I/.Options.ini.AbC-23",
        "F/I/.Niveaux.ini.AbC123", "F/I/.options.ini.AbC123",  "F/.Options.ini.AbC123",  "F/I/Options.ini",
    };
    for (const char* name : removed)
        dir.Write(name, "x");
    for (const char* name : kept)
        dir.Write(name, "x");
    dir.Write("F/I/.Options.ini.Folder/inside", "x");  // a folder of that form stays
    EXPECT_EQ(RemoveStaleTemporaryFiles("./F/I/Options.ini"), 2);
    // The check uses access with the exact name because PathExists ignores case: it could take the
    // kept ".options.ini.AbC123" for the removed ".Options.ini.AbC123".
    for (const char* name : removed)
        EXPECT_NE(access((dir / name).c_str(), F_OK), 0) << name;
    for (const char* name : kept)
        EXPECT_EQ(access((dir / name).c_str(), F_OK), 0) << name;
    EXPECT_TRUE(PathExists("./F/I/.Options.ini.Folder/inside"));
    EXPECT_EQ(RemoveStaleTemporaryFiles("./Missing/Options.ini"), 0);
}

// A reader opens only regular files, and not even those beyond its cap; each
// refused file is named once on the standard error stream.
TEST_F(PathsTest, ReadersOpenOnlyRegularFilesUpToTheirCap)
{
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a reader that failed to refuse them could hang or read without end.
    ASSERT_EQ(mkfifo((dir / "Levels/Fifo.niv").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "Levels/Zero.niv").c_str()), 0);
    std::string text = "unchanged";
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadRegularFile("./Levels/Fifo.niv", text, 100), eFileRead::refused);
    // A refusal empties the text, so the caller can't mistake earlier contents for the file's.
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadRegularFile("./Levels/Zero.niv", text, 100), eFileRead::refused);
    EXPECT_EQ(ReadRegularFile("./Levels/Zero.niv", text, 100), eFileRead::refused);
    EXPECT_EQ(OpenFile("./Levels/fifo.niv", "rb"), nullptr);
    EXPECT_EQ(ReadRegularFile("./Levels/Missing.niv", text, 100), eFileRead::missing);
    // The cap is inclusive: one byte passes a cap of 1, while the two bytes of Big.niv are
    // refused.
    EXPECT_EQ(ReadRegularFile("./Levels/Classique.niv", text, 1), eFileRead::read);
    EXPECT_EQ(text, "1");
    dir.Write("Levels/Big.niv", "12");
    EXPECT_EQ(ReadRegularFile("./Levels/Big.niv", text, 1), eFileRead::refused);
    EXPECT_FALSE(ReadWholeFile("./Levels/Big.niv", text, 1));
    const std::string errors = testing::internal::GetCapturedStderr();
    // Fifo, Zero and Big are each refused twice but give one line each, hence three. The second
    // Fifo attempt uses another case and still adds no line, and the missing file is not reported.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
    EXPECT_NE(errors.find("Fifo.niv: not a regular file"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Big.niv: larger than 1 bytes"), std::string::npos) << errors;
    EXPECT_EQ(OpenFile("./Levels/Big.niv", "rb", 1), nullptr);
    std::FILE* capped = OpenFile("./Levels/Big.niv", "rb", 2);
    EXPECT_NE(capped, nullptr);
    if (capped)
        std::fclose(capped);
    EXPECT_EQ(RegularFileSize("./Levels/Fifo.niv"), -1);
    EXPECT_EQ(RegularFileSize("./Levels/Big.niv"), 2);
    // A regular file opened through OpenFile still reads.
    std::FILE* file = OpenFile("./levels/defis.niv", "rb");
    // This has to be an ASSERT: it ends the test on a null pointer before fgetc and fclose use it.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), '3');
    std::fclose(file);
}

// The size a file has when it is opened is only a hint. A file that grows while
// it is read is held to the cap by what is read, and read whole when it stays
// within it; so is a /proc file, whose size is 0 until it is read.
std::string growing;  // the file the read step makes grow
int growSteps = 0;

void GrowWhileRead(std::size_t)
{
    if (growSteps-- <= 0)
        return;
    std::FILE* file = std::fopen(growing.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    const std::string more(64 * 1024, 'g');
    std::fwrite(more.data(), 1, more.size(), file);
    std::fclose(file);
}

TEST_F(PathsTest, TheCapHoldsForWhatIsReadNotForTheSizeAtOpening)
{
    const struct {
        const char* what;
        std::size_t cap;
        eFileRead result;
    } cases[] = {
        {"past the cap as it grows", 100 * 1024, eFileRead::refused},
        {"within the cap however it grows", 1024 * 1024, eFileRead::read},
    };
    growing = dir / "Levels/Growing.niv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("Levels/Growing.niv", "12345");
        growSteps = 4;
        SetReadStepHook(GrowWhileRead);
        std::string text = "unchanged";
        testing::internal::CaptureStderr();
        const eFileRead result = ReadRegularFile("./Levels/Growing.niv", text, c.cap);
        const std::string errors = testing::internal::GetCapturedStderr();
        SetReadStepHook(nullptr);
        EXPECT_EQ(result, c.result);
        if (c.result == eFileRead::read) {
            EXPECT_EQ(text.size(), 5u + 4u * 64u * 1024u) << "all that was there when the end was reached";
            EXPECT_EQ(text.compare(0, 6, "12345g"), 0);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(text, "");
            EXPECT_NE(errors.find("Growing.niv: larger than 102400 bytes"), std::string::npos) << errors;
        }
    }

    const char* const proc = "/proc/self/status";
    ASSERT_EQ(RegularFileSize(proc), 0) << "a /proc file tells no size";
    std::string status;
    ASSERT_EQ(ReadRegularFile(proc, status, 1 << 20), eFileRead::read);
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadRegularFile(proc, status, 16), eFileRead::refused);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 16 bytes"), std::string::npos);
    EXPECT_EQ(status, "");
    EXPECT_FALSE(ReadWholeFile(proc, status, 16));
}

}  // namespace
