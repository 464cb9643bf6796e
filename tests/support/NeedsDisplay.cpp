// Linked into every test program that draws (torvane_add_test ... GL): without
// a display to draw on, its tests are skipped with the reason below rather than
// failing one after another. CTest knows the reason by its text
// (SKIP_REGULAR_EXPRESSION in tests/CMakeLists.txt) and reports them as skipped.
//
// Only DISPLAY is looked at: opening a connection to find out would be one more
// client coming and going, and a server that resets when its last client leaves
// refuses the next one for a moment.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class cNeedsDisplay : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display to draw on: DISPLAY is not set "
                            "(run the tests under scripts/with-display.sh or xvfb-run)";
    }
};

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new cNeedsDisplay);

}  // namespace
