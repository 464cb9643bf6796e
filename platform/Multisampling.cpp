/*
 * Turns the stored setting into a three-way value and lets the renderer's name decide only when
 * that value is unset.
 */
#include "platform/Multisampling.h"

#include "platform/Profile.h"

#include <cctype>

eMultisampling ReadMultisampling(const char* path)
{
    char text[8] = {};
    ProfileGetString(kMultisamplingSection, kMultisamplingKey, "", text, sizeof text, path);
    const std::string value = text;
    if (value == "1")
        return eMultisampling::on;
    if (value == "0")
        return eMultisampling::off;
    // A missing key and any other text, such as "yes", both end here.
    return eMultisampling::unset;
}

bool MultisamplingWanted(eMultisampling value, const char* renderer)
{
    if (value == eMultisampling::unset)
        return MultisamplingFor(renderer);
    return value == eMultisampling::on;
}

bool SaveMultisampling(bool on, const char* path)
{
    return ProfileWriteString(kMultisamplingSection, kMultisamplingKey, on ? "1" : "0", path);
}

bool IsSoftwareRenderer(const char* renderer)
{
    // A renderer without a name counts as software.
    if (!renderer || !*renderer)
        return true;
    std::string name;
    // Lower-casing makes the search ignore case; the unsigned char cast keeps bytes above 127 from
    // reaching tolower as negative values, which is undefined.
    for (const char* p = renderer; *p; ++p)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    for (const char* word : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}
