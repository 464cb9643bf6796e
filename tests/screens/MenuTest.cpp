// The main menu's turning box, its keys and its bursts, driven frame by frame
// with the manual clock.

#include "screens/Menu.h"
#include "tests/screens/ScreenFixture.h"

#include "tests/services/Fixtures.h"
#include "platform/Random.h"

#include <set>

namespace {

// Drives a menu through key calls and hand-set clock times, then compares its selection, turn
// start, box angle, sounds and emitter with the values expected at that moment. Pressing an arrow
// only starts a turn; the selection moves on in a later Draw, so the tests set the time, send the
// key, set the time again and draw, in that order. Turn packs those steps for one full turn and
// moves the caller's ms forward, which lets turns follow one another without the clock going back.
// Tests that remove or replace game files do so before they construct the menu, because its
// pictures, sounds and burst are already in place once it is constructed.
class MenuTest : public ScreenTest {
protected:
    // Presses an arrow at kStart + ms and draws the frame that ends the turn.
    static void Turn(cMenu& menu, int key, int& ms)
    {
        At(ms);
        menu.OnSpecialKey(key, 0, 0);
        // A turn still counts as running at exactly 1000 ms, so the frame that ends it has to come
        // at 1001 ms or later. With ms at 10, the key falls at 10, the frame at 1011, and the
        // caller goes on from 1021.
        ms += 1001;
        At(ms);
        menu.Draw();
        ms += 10;
    }
};

TEST_F(MenuTest, StartsAtRestOnThePlayFaceWithTheBurstRunning)
{
    cMenu menu(device, 1.0f);
    EXPECT_EQ(menu.selected, 0);
    EXPECT_EQ(menu.turnStart, 0);
    ASSERT_NE(menu.explosion, nullptr);
    EXPECT_FALSE(menu.explosion->stopped);
    ASSERT_FALSE(menu.cloakSound.IsEmpty());
    ASSERT_FALSE(menu.popSound.IsEmpty());
    menu.Draw();
    EXPECT_DOUBLE_EQ(menu.boxAngle, 0.0);
}

// The angle grows linearly with the time since the key: 250 ms of 1000 gives a quarter of -90
// degrees, which is -22.5. At 1000 ms the box has reached -90, yet the old face is still selected
// until a frame at 1001 ms.
TEST_F(MenuTest, TurnTakesOneSecondAndTheFaceChangesOnlyAfterIt)
{
    cMenu menu(device, 1.0f);
    At(1000);
    menu.OnSpecialKey(keys::kRight, 0, 0);
    EXPECT_EQ(menu.turnStart, kStart + 1000);
    EXPECT_TRUE(menu.cloakSound.IsPlaying());

    const struct {
        int time;
        int selected;
        double angle;
    } frames[] = {{1250, 0, -22.5}, {1500, 0, -45.0}, {2000, 0, -90.0}, {2001, 1, -90.0}, {2500, 1, -90.0}};
    for (const auto& f : frames) {
        At(f.time);
        menu.Draw();
        EXPECT_EQ(menu.selected, f.selected) << f.time;
        EXPECT_DOUBLE_EQ(menu.boxAngle, f.angle) << f.time;
        if (f.time == 2000) {
            EXPECT_NE(menu.turnStart, 0) << "the turn is over only in the next frame";
            // The box already looks at rest here, but the turn is not closed, so Enter must still
            // be ignored rather than open the face being left.
            menu.OnKey(keys::kEnter, 0, 0);
            EXPECT_FALSE(menu.finished) << "Enter during a turn";
        }
    }
    EXPECT_EQ(menu.turnStart, 0);
    menu.OnKey(keys::kEnter, 0, 0);
    EXPECT_TRUE(menu.finished);
    EXPECT_EQ(menu.selected, 1);
}

TEST_F(MenuTest, FrameAtExactlyOneSecondLooksLikeTheNext)
{
    Remove("F/I/Menu.ini");  // no sparks, so frames can be compared whole
    cMenu menu(device, 1.0f);
    At(10);
    menu.OnSpecialKey(keys::kRight, 0, 0);
    At(510);
    menu.Draw();
    const stagetest::cFrame halfway = stagetest::ReadFrame();
    At(1010);
    menu.Draw();
    const stagetest::cFrame boundary = stagetest::ReadFrame();
    EXPECT_EQ(menu.selected, 0);
    At(1011);
    menu.Draw();
    EXPECT_EQ(menu.selected, 1);
    EXPECT_TRUE(SameFrame(boundary, stagetest::ReadFrame()));
    // Guards the comparison above: if the box were missing from the picture, every frame would
    // match and the test would prove nothing.
    EXPECT_FALSE(SameFrame(boundary, halfway));
}

TEST_F(MenuTest, FourRightTurnsComeBackToPlayAndLeftFromPlayIsQuit)
{
    {
        cMenu menu(device, 1.0f);
        int ms = 10;
        for (int expected : {1, 2, 3, 0}) {
            Turn(menu, keys::kRight, ms);
            EXPECT_EQ(menu.selected, expected);
            // The angle at rest follows from the selected face, not from the turns added up: the
            // fourth turn ends at 0, not at -360.
            EXPECT_DOUBLE_EQ(menu.boxAngle, expected * -90.0);
        }
    }
    {
        cMenu menu(device, 1.0f);
        At(10);
        menu.OnSpecialKey(keys::kLeft, 0, 0);
        // The sign of turnStart carries the direction: positive for a right turn, negative for a
        // left one, and zero for no turn. The clock must therefore not read zero when a key is
        // pressed.
        EXPECT_EQ(menu.turnStart, -(kStart + 10));
        At(510);
        menu.Draw();
        EXPECT_DOUBLE_EQ(menu.boxAngle, 45.0) << "backwards, towards the quit face";
        At(1011);
        menu.Draw();
        EXPECT_EQ(menu.selected, 3);
        // The left turn ends at +90, and the face at rest is then given as 3 * -90 = -270, the
        // same position a full circle away, so the box doesn't jump.
        EXPECT_DOUBLE_EQ(menu.boxAngle, -270.0);
    }
}

// Enter on each face asks the switch for that face's screen; the quit face for
// the end of the program.
TEST_F(MenuTest, EachFaceConfirmedNamesItsSuccessor)
{
    // Indexed by the number of right turns from the play face, so the order must follow the faces
    // around the box and there must be one entry for each of the kFaceCount faces.
    const eSuccessor expected[] = {eSuccessor::choice, eSuccessor::options, eSuccessor::help, eSuccessor::quit};
    for (int face = 0; face < cMenu::kFaceCount; ++face) {
        SCOPED_TRACE(face);
        cMenu menu(device, 1.0f);
        int ms = 10;
        for (int k = 0; k < face; ++k)
            Turn(menu, keys::kRight, ms);
        ASSERT_EQ(menu.selected, face);
        menu.OnKey(keys::kEnter, 0, 0);
        ASSERT_TRUE(menu.finished);
        EXPECT_EQ(menu.Successor().next, expected[face]);
    }
}

// The face in front is the picture of the screen Enter opens from it: each face
// picture is replaced by a flat colour of its own, and the middle of the frame
// at rest on each face shows that colour.
TEST_F(MenuTest, TheFaceInFrontShowsThePictureOfItsChoice)
{
    // Looked up by the value of the choice, so the rows must stay in the order of the constants
    // named beside them.
    const struct {
        const char* file;
        FixturePixel colour;
    } faces[] = {
        {"F/T/Partie.jpg", {255, 0, 0}},     // kPlay
        {"F/T/Options.jpg", {0, 255, 0}},    // kOptions
        {"F/T/Aide.jpg", {0, 0, 255}},       // kHelp
        {"F/T/Quitter.jpg", {255, 255, 0}},  // kQuit
    };
    for (const auto& face : faces)
        WriteJpeg(game / face.file, FixtureRows(64, std::vector<FixturePixel>(128, face.colour)));
    Remove("F/I/Menu.ini");  // no burst over the faces
    stagetest::PrepareFrame(320, 240);
    cMenu menu(device, 1.0f);
    int ms = 10;
    for (int choice : {cMenu::kPlay, cMenu::kOptions, cMenu::kHelp, cMenu::kQuit}) {
        SCOPED_TRACE(choice);
        ASSERT_EQ(menu.selected, choice);
        At(ms);
        menu.Draw();
        const gltest::Rgb middle = stagetest::ReadFrame().At(160, 120);
        // Each channel is only compared as above or below 128, since JPEG compression and drawing
        // may shift the exact values. The four colours still differ from one another in at least
        // one channel.
        const FixturePixel want = faces[choice].colour;
        EXPECT_EQ(middle.r > 128, want.r > 128) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        EXPECT_EQ(middle.g > 128, want.g > 128) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        EXPECT_EQ(middle.b > 128, want.b > 128) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        Turn(menu, keys::kRight, ms);
    }
}

TEST_F(MenuTest, KeysDuringATurnAreIgnoredWithoutASound)
{
    cMenu menu(device, 1.0f);
    At(10);
    menu.OnSpecialKey(keys::kRight, 0, 0);
    const int32_t started = menu.turnStart;
    // The first key's sound is cut so that a sound heard later can only come from one of the
    // ignored keys.
    menu.cloakSound.Stop();
    At(400);
    for (int key : {keys::kRight, keys::kLeft, keys::kRight}) {
        menu.OnSpecialKey(key, 0, 0);
        EXPECT_EQ(menu.turnStart, started);
        EXPECT_FALSE(menu.cloakSound.IsPlaying());
    }
    menu.OnKey(keys::kSpace, 0, 0);
    EXPECT_FALSE(menu.finished);
    At(1011);
    menu.Draw();
    // 1001 ms after the first key the menu stands on face 1: the keys pressed meanwhile neither
    // restarted the turn nor queued another.
    EXPECT_EQ(menu.selected, 1) << "one turn only";
}

TEST_F(MenuTest, OtherKeysChangeNothing)
{
    cMenu menu(device, 1.0f);
    for (int key = 0; key < 256; ++key) {
        const auto c = static_cast<unsigned char>(key);
        if (c == keys::kEnter || c == keys::kSpace || c == keys::kEscape)
            continue;
        menu.OnKey(c, 0, 0);
    }
    for (int key : {1, 2, 12, keys::kUp, keys::kDown, 104, 105, 106, 107, 108})
        menu.OnSpecialKey(key, 0, 0);
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(menu.selected, 0);
    EXPECT_EQ(menu.turnStart, 0);
    EXPECT_FALSE(menu.cloakSound.IsPlaying());
    EXPECT_FALSE(menu.popSound.IsPlaying());
}

TEST_F(MenuTest, EscapeJumpsToQuitWithThePopThenDoesNothing)
{
    for (bool turning : {false, true}) {
        SCOPED_TRACE(turning ? "during a turn" : "at rest");
        cMenu menu(device, 1.0f);
        if (turning) {
            At(10);
            menu.OnSpecialKey(keys::kRight, 0, 0);
            // 490 ms into the turn, so Escape has to drop a turn under way: turnStart goes back to
            // 0 and the next frame shows the quit face without finishing the movement.
            At(500);
        }
        menu.OnKey(keys::kEscape, 0, 0);
        EXPECT_TRUE(menu.popSound.IsPlaying());
        EXPECT_EQ(menu.selected, 3);
        EXPECT_EQ(menu.turnStart, 0);
        menu.Draw();
        EXPECT_DOUBLE_EQ(menu.boxAngle, -270.0) << "the quit face at once";

        // Silenced first, so that the second Escape would be heard if it played the pop again.
        menu.popSound.Stop();
        menu.OnKey(keys::kEscape, 0, 0);
        EXPECT_FALSE(menu.popSound.IsPlaying());
        EXPECT_FALSE(menu.finished) << "Escape never quits by itself";
        menu.OnKey(keys::kEnter, 0, 0);
        EXPECT_TRUE(menu.finished);
        EXPECT_EQ(menu.selected, 3);
    }
}

TEST_F(MenuTest, BurstRestartsOnlyWhenDeadAtOneOfThreeSpots)
{
    cMenu menu(device, 1.0f);
    ASSERT_NE(menu.explosion, nullptr);
    // The reference is held through all the restarts, so the test relies on the menu restarting
    // this same emitter instead of creating a new one.
    cEmitter& burst = *menu.explosion;
    std::set<double> spots;
    int restarts = 0;
    int fadingFrames = 0;
    // The loop ends after twelve restarts; the limit of 120000 ms, or 2400 frames, keeps a burst
    // that never dies from hanging the test.
    for (int ms = 0; ms < 120000 && restarts < 12; ms += 50) {
        At(ms);
        if (!burst.IsAlive()) {
            // The spot is the generator's next draw k as (k * 3) / 32768.
            const unsigned int seed = 7u + static_cast<unsigned int>(ms);
            SeedRandom(seed);
            const double expected[3] = {0.9, 0.0, -0.9};
            // Integer arithmetic splits the draws into three equal ranges: 10922 * 3 / 32768 is 0,
            // 10923 gives 1 and 21846 gives 2.
            const double x = expected[NextRandom() * 3 / 32768];
            // Working out the expected spot used up a draw, so the same seed is set again. Draw
            // must then take the spot as its first random number; any draw made before it would
            // move the burst elsewhere.
            SeedRandom(seed);
            menu.Draw();
            EXPECT_DOUBLE_EQ(burst.pos.x, x) << "seed " << seed;
            EXPECT_FALSE(burst.stopped);
            spots.insert(burst.pos.x);
            ++restarts;
        } else if (burst.stopped) {
            // Stopped, but its last sparks still fly: no new burst yet.
            const double x = burst.pos.x;
            menu.Draw();
            EXPECT_TRUE(burst.stopped);
            EXPECT_EQ(burst.pos.x, x);
            ++fadingFrames;
        } else {
            menu.Draw();
        }
    }
    EXPECT_EQ(restarts, 12);
    EXPECT_GT(fadingFrames, 0);
    // The spots are gathered over the twelve restarts, so a menu that always chose the same place
    // would fail here.
    EXPECT_EQ(spots, (std::set<double>{-0.9, 0.0, 0.9}));
}

TEST_F(MenuTest, WorksWithoutPicturesSoundsOrEffects)
{
    for (const char* name : {"F/I/Menu.ini", "F/T/Partie.jpg", "F/T/Mousse.jpg", "F/W/cloak.wav", "F/W/pop.wav"})
        Remove(name);
    cMenu menu(device, 1.0f);
    EXPECT_EQ(menu.explosion, nullptr);
    EXPECT_EQ(menu.faces[0], kNoTexture);
    int ms = 10;
    // The turn and the Escape below go through the drawing and both sounds' keys with the files
    // gone; the selection must move just as it does with them.
    Turn(menu, keys::kRight, ms);
    EXPECT_EQ(menu.selected, 1);
    menu.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(menu.selected, 3);
}

}  // namespace
