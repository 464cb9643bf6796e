// The owners of textures and display lists: each object is deleted once, by its
// last owner, and an empty owner is harmless wherever it goes. What the context
// still holds is read back with glIsTexture and glIsList.

#include "tests/services/Fixtures.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <type_traits>
#include <utility>

namespace {

// A copy would leave two owners of one name, and each would delete it. Moves must not throw
// either, so that containers such as std::vector move the owners when they grow.
static_assert(!std::is_copy_constructible_v<cTexture> && !std::is_copy_assignable_v<cTexture>);
static_assert(std::is_nothrow_move_constructible_v<cTexture> && std::is_nothrow_move_assignable_v<cTexture>);
// No owner adopts the name another owner holds.
static_assert(!std::is_constructible_v<cTexture, const cSharedTexture&>);
// The temporary is checked as well as the const reference: a shared owner converts to its plain
// name, and a texture owner can be built from a plain name, so without a barrier the two steps
// would chain and both would delete the texture.
static_assert(!std::is_constructible_v<cTexture, cSharedTexture>);
// A display list owner converts to its base in the same way, so a constructor taking a base and a
// count would otherwise accept another owner as its first argument.
static_assert(!std::is_constructible_v<cDisplayLists, const cDisplayLists&, int>);
static_assert(!std::is_copy_constructible_v<cDisplayLists> && !std::is_copy_assignable_v<cDisplayLists>);
static_assert(std::is_nothrow_move_constructible_v<cDisplayLists> && std::is_nothrow_move_assignable_v<cDisplayLists>);

// A texture that exists in the context (a generated name becomes one when bound).
cTexture BoundTexture()
{
    cTexture texture = cTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

bool AllLists(unsigned int base, int count)
{
    for (int k = 0; k < count; ++k)
        if (!glIsList(base + static_cast<unsigned int>(k)))
            return false;
    return true;
}

// Not the opposite of AllLists: a range of three with one list left fails both, so a partial
// delete shows up. Both are true for a count of 0.
bool NoList(unsigned int base, int count)
{
    for (int k = 0; k < count; ++k)
        if (glIsList(base + static_cast<unsigned int>(k)))
            return false;
    return true;
}

// Compiles something into each list of the range, so that the lists exist.
void Compile(const cDisplayLists& lists)
{
    for (int k = 0; k < lists.Count(); ++k) {
        // GL_COMPILE records the translation without running it, so the current matrix stays as it
        // was. For a base of 5 and a count of 3 the lists filled are 5, 6 and 7.
        glNewList(lists.Base() + static_cast<unsigned int>(k), GL_COMPILE);
        glTranslatef(1.0f, 0.0f, 0.0f);
        glEndList();
    }
}

class GlOwnerTest : public GlTest {};

TEST_F(GlOwnerTest, ATextureGoesWithItsOneOwner)
{
    // Kept outside the block so that the plain number can still be queried once its owners are
    // gone.
    unsigned int name = 0;
    {
        cTexture texture = BoundTexture();
        name = texture;
        ASSERT_FALSE(texture.Empty());
        EXPECT_TRUE(glIsTexture(name));

        cTexture moved(std::move(texture));
        EXPECT_TRUE(texture.Empty());
        EXPECT_EQ(texture.Name(), kNoTexture) << "a moved-from owner is empty";
        EXPECT_EQ(moved.Name(), name);
        texture.Reset();  // empty: deletes nothing
        EXPECT_TRUE(glIsTexture(name));

        cTexture other = BoundTexture();
        const unsigned int otherName = other;
        other = std::move(moved);  // the texture other held goes, the moved one stays
        EXPECT_FALSE(glIsTexture(otherName));
        EXPECT_TRUE(glIsTexture(name));
        EXPECT_EQ(other.Name(), name);

        // A move assignment that deletes its own texture before taking the source's would lose the
        // texture here, since both are the same object.
        cTexture& self = other;
        other = std::move(self);
        EXPECT_TRUE(glIsTexture(name)) << "assigning an owner to itself deletes nothing";
    }
    // Of the owners in the block only other still held a texture at its end: texture and moved had
    // been emptied by the moves.
    EXPECT_FALSE(glIsTexture(name)) << "the last owner deleted it";

    cTexture reset = BoundTexture();
    name = reset;
    reset.Reset();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_TRUE(reset.Empty());

    cTexture released = BoundTexture();
    // Release hands over the name without deleting it, so the Reset that follows has nothing to
    // delete.
    name = released.Release();
    EXPECT_TRUE(released.Empty());
    released.Reset();
    EXPECT_TRUE(glIsTexture(name)) << "a released texture is the caller's";
    // Ownership is taken back from the plain name, and assigning an empty owner then deletes the
    // texture: a third way to let go, beside Reset and the destructor.
    cTexture adopted(name);
    adopted = cTexture();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GlOwnerTest, AnEmptyTextureIsHarmlessEverywhere)
{
    cTexture bystander = BoundTexture();
    // Read once the bystander exists, so that an equal value later means no name was taken in
    // between.
    const GLuint next = gltest::NextTextureName();
    {
        cTexture empty;
        cTexture zero(0u);
        EXPECT_EQ(empty.Name(), kNoTexture);
        EXPECT_EQ(zero.Name(), kNoTexture) << "0 is taken for no texture too";
        EXPECT_TRUE(empty == kNoTexture);
        // Emptiness is passed on through a move construction, a Reset and a move assignment, and
        // then the three destructors run at the closing brace.
        cTexture moved(std::move(empty));
        moved.Reset();
        zero = std::move(moved);
    }
    EXPECT_TRUE(glIsTexture(bystander)) << "empty owners delete nothing";
    EXPECT_EQ(gltest::NextTextureName(), next);

    cTempDir dir;
    dir.Enter();
    const cTexture missing = cTexture::Load("F/T/Missing.jpg", false, false);
    EXPECT_TRUE(missing.Empty());
    EXPECT_EQ(gltest::NextTextureName(), next) << "no name made for a missing picture";
}

TEST_F(GlOwnerTest, ALoadedPictureIsOwned)
{
    cTempDir dir;
    dir.Enter();
    dir.Write("F/T/keep", "");
    WriteBmp("F/T/Pic.bmp", FixtureRows(8, std::vector<FixturePixel>(8, FixturePixel{1, 2, 3})));
    unsigned int name = 0;
    {
        const cTexture texture = cTexture::Load("F/T/Pic.bmp", false, false);
        ASSERT_FALSE(texture.Empty());
        name = texture;
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GlOwnerTest, ADisplayListRangeGoesWithItsOneOwner)
{
    unsigned int base = 0;
    {
        cDisplayLists lists = cDisplayLists::Generate(3);
        ASSERT_FALSE(lists.Empty());
        EXPECT_EQ(lists.Count(), 3);
        Compile(lists);
        base = lists;
        EXPECT_TRUE(AllLists(base, 3));

        cDisplayLists moved(std::move(lists));
        EXPECT_TRUE(lists.Empty());
        EXPECT_EQ(lists.Base(), 0u);
        EXPECT_EQ(lists.Count(), 0);
        lists.Reset();
        EXPECT_TRUE(AllLists(base, 3));

        cDisplayLists other = cDisplayLists::Generate(2);
        Compile(other);
        const unsigned int otherBase = other;
        // The count has to move with the base: if other kept its old count of 2, its destructor
        // would leave the third list behind and the check after the block would fail.
        other = std::move(moved);
        EXPECT_TRUE(NoList(otherBase, 2)) << "both lists of the range it held go";
        EXPECT_TRUE(AllLists(base, 3));
    }
    EXPECT_TRUE(NoList(base, 3)) << "the last owner deleted all three";

    cDisplayLists quad = cDisplayLists::Quad(kNoTexture, 1.0, 1.0);
    base = quad;
    EXPECT_TRUE(glIsList(base));
    quad.Reset();
    EXPECT_FALSE(glIsList(base));
    EXPECT_TRUE(quad.Empty());
}

TEST_F(GlOwnerTest, AnEmptyListRangeIsHarmlessEverywhere)
{
    cDisplayLists bystander = cDisplayLists::Generate(1);
    Compile(bystander);
    // glGetError also clears the error it returns, so an error found by the later checks comes
    // from the empty owners and not from the set-up.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    {
        cDisplayLists empty;
        cDisplayLists none = cDisplayLists::Generate(0);
        EXPECT_TRUE(empty.Empty());
        EXPECT_TRUE(none.Empty());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        empty = std::move(none);
        empty.Reset();
    }
    EXPECT_TRUE(glIsList(bystander)) << "empty owners delete nothing";
    // Asked again after the block, because the destructors of the empty owners have run only now.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlOwnerTest, ASharedTextureGoesWithItsLastOwner)
{
    cSharedTexture first(BoundTexture());
    const unsigned int name = first;
    EXPECT_EQ(first.Owners(), 1);
    {
        // The copy raises the count to 2, and its destructor at the end of the block brings it
        // back to 1 without deleting the texture.
        const cSharedTexture second = first;
        EXPECT_EQ(second.Name(), name);
        EXPECT_EQ(first.Owners(), 2);
    }
    EXPECT_TRUE(glIsTexture(name)) << "one owner is left";
    first.Reset();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(first.Name(), kNoTexture);
    EXPECT_EQ(cSharedTexture(cTexture()).Owners(), 0) << "an empty texture shares nothing";

    // A texture gone behind the owners' back (with its context): abandoned, no
    // owner deletes the name, which another texture may have since.
    cSharedTexture lost(BoundTexture());
    const cSharedTexture lostToo = lost;
    const unsigned int lostName = lost;
    glDeleteTextures(1, &lostName);
    // Made right after the delete, this texture may be given the freed number. Abandon deleting
    // the old name would then destroy it, which the last check would notice.
    cTexture reused = BoundTexture();
    lost.Abandon();
    // Abandon was called on lost alone, so the emptied name must be state that the owners share.
    EXPECT_EQ(lostToo.Name(), kNoTexture) << "every owner is left empty";
    EXPECT_TRUE(glIsTexture(reused));
}

}  // namespace
