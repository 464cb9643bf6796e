// The multisampling key of the options file, and the renderers that count as
// software.

#include "platform/Multisampling.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MultisamplingTest, KeyReadsAsOnOffOrUnsetAndWithoutItTheRendererDecides)
{
    // The value counts only as exactly 0 or 1, while the case of the key and the spaces around key
    // and value do not matter. Anything else, such as "01" or "4", reads as unset and not as on.
    const struct {
        const char* line;  // nullptr: no key at all
        eMultisampling read;
    } cases[] = {
        {nullptr, eMultisampling::unset},
        {"Multisampling=1", eMultisampling::on},
        {"Multisampling=0", eMultisampling::off},
        {"multisampling = 0 ", eMultisampling::off},
        {"Multisampling=", eMultisampling::unset},
        {"Multisampling=yes", eMultisampling::unset},
        {"Multisampling=01", eMultisampling::unset},
        {"Multisampling=4", eMultisampling::unset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no key");
        cTempDir dir;
        // The case without a key leaves an empty line in its place, so the section is there but
        // the key is not.
        dir.Write("Options.ini", std::string("[Options]\nResolution=1024x768:0@0\n") + (c.line ? c.line : "") + "\n");
        const eMultisampling read = ReadMultisampling((dir / "Options.ini").c_str());
        EXPECT_EQ(read, c.read);
        for (const char* renderer : {"llvmpipe (LLVM 15.0.6, 256 bits)", "AMD Radeon RX 6600 (radeonsi, navi23)"}) {
            // The first letter is enough to tell these two names apart; another renderer in the
            // list needs this test to change with it.
            const bool hardware = renderer[0] == 'A';
            // A key that is set wins over the renderer. With "Multisampling=4", read as unset,
            // llvmpipe gives false and the Radeon true.
            EXPECT_EQ(MultisamplingWanted(read, renderer),
                      read == eMultisampling::on || (read == eMultisampling::unset && hardware))
                << renderer;
        }
    }
    EXPECT_EQ(ReadMultisampling("/nonexistent/Options.ini"), eMultisampling::unset);
}

TEST(MultisamplingTest, SavingKeepsTheModeAndReadsBack)
{
    cTempDir dir;
    const std::string path = dir / "Options.ini";
    dir.Write("Options.ini", "[Options]\nResolution=800x600:0@0\n\n[Music]\nVolume=3\n");
    // The first pass adds the key and the second must replace it, so the file compared below holds
    // a single Multisampling line.
    for (bool on : {false, true}) {
        ASSERT_TRUE(SaveMultisampling(on, path.c_str()));
        EXPECT_EQ(ReadMultisampling(path.c_str()), on ? eMultisampling::on : eMultisampling::off);
    }
    EXPECT_EQ(dir.Read("Options.ini"), "[Options]\nResolution=800x600:0@0\nMultisampling=1\n\n[Music]\nVolume=3\n");
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(SaveMultisampling(true, (dir / "missing/folder/Options.ini").c_str()));
}

TEST(MultisamplingTest, SoftwareRenderersAreKnownByName)
{
    // The Radeon name contains "LLVM" too, so that word alone must not mark a renderer as
    // software. An empty or null name counts as software.
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Software Rasterizer", true},
        {"Gallium 0.4 on SWRAST", true},
        {"", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer ? c.renderer : "(null)");
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
        EXPECT_EQ(MultisamplingFor(c.renderer), !c.software);
    }
}

}  // namespace
