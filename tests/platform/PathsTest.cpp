// Game paths on a case-sensitive UTF-8 file system, and folder listings.

#include "Paths.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(PathExists("./F/T/F\xE9LICITATIONS.JPG"));
    EXPECT_TRUE(PathExists("./F/T/F\xC3\xA9licitations.jpg"));
    EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8ToLatin1("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), "\xE2\x82\xAC") << "a character beyond Latin-1 stays as it is";
}

TEST_F(PathsTest, MissingPartsStayAsWritten)
{
    EXPECT_EQ(ResolvePath("./F/T/Nothing.jpg"), "./F/T/Nothing.jpg");
    EXPECT_EQ(ResolvePath("./f/NOPE/x"), "./F/NOPE/x");
    EXPECT_FALSE(PathExists("./F/T/Nothing.jpg"));
    EXPECT_FALSE(PathExists(""));
}

TEST_F(PathsTest, ListsMatchingFilesSortedWithoutCase)
{
    std::vector<std::string> expected = {"apprentissage.NIV", "Classique.niv", "Defis.niv", "Expert.niv"};
    EXPECT_EQ(ListFiles("./Levels/*.niv"), expected);
    EXPECT_EQ(ListFiles("./levels/*.NIV"), expected);
    EXPECT_EQ(ListFiles("./Levels/?efis.*"), std::vector<std::string>{"Defis.niv"});
    EXPECT_TRUE(ListFiles("./Missing/*.niv").empty());
}

TEST_F(PathsTest, RemovesFiles)
{
    EXPECT_TRUE(RemoveFile("./levels/expert.niv"));
    EXPECT_FALSE(PathExists("./Levels/Expert.niv"));
    EXPECT_FALSE(RemoveFile("./Levels/Expert.niv"));
}

} // namespace
