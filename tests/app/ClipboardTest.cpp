// The clipboard on the virtual display: a text offered by one connection is
// read by another through the X selection, as another program would; the
// owner that loses the selection knows it; an empty clipboard answers empty.

#include "app/X11Clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Pumps both ends until the reader has its answer (or 10 s pass).
cClipboard::eTake Read(cX11Clipboard& reader, cX11Clipboard& owner, std::string& text)
{
    reader.Request();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    cClipboard::eTake take = reader.Take(text);
    while (take == cClipboard::eTake::waiting && std::chrono::steady_clock::now() < end) {
        owner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        take = reader.Take(text);
    }
    return take;
}

TEST(Clipboard, AnotherConnectionPastesWhatOneOffered)
{
    cX11Clipboard owner, reader;
    ASSERT_TRUE(owner.Usable());
    ASSERT_TRUE(reader.Usable());
    const std::string code = "torvane1:" + std::string(100, 'A');
    ASSERT_TRUE(owner.Offer(code));
    EXPECT_TRUE(owner.Owns());
    std::string text;
    ASSERT_EQ(Read(reader, owner, text), cClipboard::eTake::text);
    EXPECT_EQ(text, code);

    // The owner reads its own text without a round trip.
    std::string own;
    owner.Request();
    EXPECT_EQ(owner.Take(own), cClipboard::eTake::text);
    EXPECT_EQ(own, code);

    // Another program takes the clipboard over: the first owner lets go.
    ASSERT_TRUE(reader.Offer("second"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (owner.Owns() && std::chrono::steady_clock::now() < end) {
        owner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(owner.Owns());
    ASSERT_EQ(Read(owner, reader, text), cClipboard::eTake::text);
    EXPECT_EQ(text, "second");
}

TEST(Clipboard, AnOwnerThatLeavesLeavesItEmpty)
{
    cX11Clipboard reader;
    {
        cX11Clipboard gone;
        ASSERT_TRUE(gone.Offer("soon gone"));
    }
    std::string text = "kept";
    cX11Clipboard idle;
    EXPECT_EQ(Read(reader, idle, text), cClipboard::eTake::empty);
    EXPECT_EQ(text, "kept");
}

TEST(Clipboard, NoDisplayNoClipboard)
{
    cX11Clipboard none(":4711");
    EXPECT_FALSE(none.Usable());
    EXPECT_FALSE(none.Offer("x"));
    std::string text;
    none.Request();
    EXPECT_EQ(none.Take(text), cClipboard::eTake::empty);
}

}  // namespace
