// The order of names in every listing: without case and accents first, then
// by the accent, then by case.

#include "platform/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NameOrder, ComparesWithoutCaseAndAccentsThenByThem)
{
    struct {
        const char* a;
        const char* b;
    } before[] = {
        {"D\xC3\xA9"
         "fis",
         "Duo"},  // UTF-8, as on disk
        {"D\xE9"
         "fis",
         "Duo"},  // Latin-1, as the game holds it
        {"Echecs", "\xC3\x89nigmes"},
        {"\xC3\x89nigmes", "Expert"},
        {"\xC9nigmes", "Tr\xE8s longue"},
        {"Defis", "D\xC3\xA9"
                  "fis"},  // equal without accents: the plain letter first
        {"D\xC3\xA8"
         "fis",
         "D\xC3\xA9"
         "fis"},  // then the accents by their letters
        {"D\xC3\xA9"
         "fis",
         "Defit"},                           // the letters decide before the accent
        {"apprentissage", "Apprentissage"},  // equal without case: small letters first
        {"Apprentissage", "classique"},
        {"ABC", "abd"},
        {"Oeil", "\xC5\x92uvre"},  // the ligature as its two letters
        {"\xC5\x92uvre", "Ogre"},
        {"Aa essai", "Apprentissage"},
        {"Duo", "Duo 2"},
        {"Niveau 2", "Niveau 9"},
    };
    for (const auto& c : before) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_TRUE(LessByName(c.a, c.b));
        EXPECT_FALSE(LessByName(c.b, c.a));
    }
    for (const char* same : {"Duo", "",
                             "D\xC3\xA9"
                             "fis",
                             "D\xE9"
                             "fis"})
        EXPECT_FALSE(LessByName(same, same)) << same;

    // The same name in either encoding sorts next to itself, never apart.
    EXPECT_NE(LessByName("D\xE9"
                         "fis",
                         "D\xC3\xA9"
                         "fis"),
              LessByName("D\xC3\xA9"
                         "fis",
                         "D\xE9"
                         "fis"));
}

TEST(NameOrder, SortsAListOfSetNames)
{
    std::vector<std::string> names = {"Expert",
                                      "Duo",
                                      "Tr\xC3\xA8s longue",
                                      "\xC3\x89nigmes",
                                      "D\xC3\xA9"
                                      "fis",
                                      "apprentissage",
                                      "Classique",
                                      "Defis"};
    std::sort(names.begin(), names.end(), LessByName);
    const std::vector<std::string> expected = {"apprentissage",
                                               "Classique",
                                               "Defis",
                                               "D\xC3\xA9"
                                               "fis",
                                               "Duo",
                                               "\xC3\x89nigmes",
                                               "Expert",
                                               "Tr\xC3\xA8s longue"};
    EXPECT_EQ(names, expected);
}

}  // namespace
