// The options file: any bytes as "./F/I/Options.ini", read into the volumes,
// saved and read again. Promises checked:
//  - both volumes are tenths from 0 to 1, whatever the file holds;
//  - a save keeps every section and the display mode as they were, and reads
//    back as the same volumes;
//  - a level set from the options screen survives a save and a load.

#include "fuzz/FuzzSupport.h"
#include "platform/Profile.h"
#include "services/Settings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsTenth(float volume)
{
    const float tenths = volume * 10.0f;
    return volume >= 0.0f && volume <= 1.0f && std::fabs(tenths - std::round(tenths)) < 1e-4f;
}

std::vector<std::string> SectionNames()
{
    std::vector<char> buffer(65536);
    ProfileGetSectionNames(buffer.data(), buffer.size(), cSettings::kOptionsFile);
    std::vector<std::string> names;
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        names.push_back(name);
    return names;
}

std::string Resolution()
{
    char buffer[20];
    ProfileGetString("Options", "Resolution", "\n", buffer, sizeof buffer, cSettings::kOptionsFile);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    FuzzedDataProvider input(data, size);
    const unsigned short level = input.ConsumeIntegralInRange<unsigned short>(0, 10);
    WriteInput("F/I/Options.ini", input.ConsumeRemainingBytesAsString());

    cSettings settings;
    FUZZ_CHECK(IsTenth(settings.GetMusicVolume()) && IsTenth(settings.GetSoundVolume()));
    const std::vector<std::string> sections = SectionNames();
    const std::string resolution = Resolution();
    settings.Save();
    const std::vector<std::string> after = SectionNames();
    FUZZ_CHECK(after.size() >= sections.size());
    for (size_t i = 0; i < sections.size(); ++i)
        FUZZ_CHECK(after[i] == sections[i]);
    FUZZ_CHECK(Resolution() == resolution);
    cSettings again;
    FUZZ_CHECK(again.GetMusicVolume() == settings.GetMusicVolume());
    FUZZ_CHECK(again.GetSoundVolume() == settings.GetSoundVolume());

    again.SetMusicVolume(level);
    again.SetSoundVolume(static_cast<unsigned short>(10 - level));
    again.Save();
    again.Load();
    FUZZ_CHECK(std::lround(again.GetMusicVolume() * 10) == level);
    FUZZ_CHECK(std::lround(again.GetSoundVolume() * 10) == 10 - level);
    return 0;
}
