// The order of names in every listing: without case and accents first, then
// by the accent, then by case.

#include "platform/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Names with accents are written as they are in UTF-8, as the file system
// spells them; Latin-1, as the game holds them, byte by byte.
const char* const kLatin1Defis = "D\xE9"
                                 "fis";

TEST(NameOrder, ComparesWithoutCaseAndAccentsThenByThem)
{
    struct {
        const char* a;
        const char* b;
    } before[] = {
        {"Défis", "Duo"},
        {kLatin1Defis, "Duo"},
        {"Echecs", "Énigmes"},
        {"Énigmes", "Expert"},
        {"\xC9nigmes", "Tr\xE8s longue"},    // Latin-1
        {"Defis", "Défis"},                  // equal without accents: the plain letter first
        {"Dèfis", "Défis"},                  // then the accents by their letters
        {"Défis", "Defit"},                  // the letters decide before the accent
        {"apprentissage", "Apprentissage"},  // equal without case: small letters first
        {"Apprentissage", "classique"},
        {"ABC", "abd"},
        {"Oeil", "Œuvre"},  // the ligature as its two letters
        {"Œuvre", "Ogre"},
        {"Aa essai", "Apprentissage"},
        {"Duo", "Duo 2"},
        {"Niveau 2", "Niveau 9"},
    };
    for (const auto& c : before) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_TRUE(LessByName(c.a, c.b));
        EXPECT_FALSE(LessByName(c.b, c.a));
    }
    for (const char* same : {"Duo", "", "Défis", kLatin1Defis})
        EXPECT_FALSE(LessByName(same, same)) << same;

    // The same name in either encoding: one of the two comes first, always the same.
    EXPECT_NE(LessByName(kLatin1Defis, "Défis"), LessByName("Défis", kLatin1Defis));
}

TEST(NameOrder, SortsAListOfSetNames)
{
    std::vector<std::string> names = {"Expert", "Duo",           "Très longue", "Énigmes",
                                      "Défis",  "apprentissage", "Classique",   "Defis"};
    std::sort(names.begin(), names.end(), LessByName);
    const std::vector<std::string> expected = {"apprentissage", "Classique", "Defis",  "Défis",
                                               "Duo",           "Énigmes",   "Expert", "Très longue"};
    EXPECT_EQ(names, expected);
}

}  // namespace
