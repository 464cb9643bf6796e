// Profile files: any bytes as a file, read through every call with buffers of
// every size, then one key written. Promises checked:
//  - text reads are cut to the buffer and zero-terminated inside it;
//  - the section list ends with a further zero inside the buffer;
//  - an integer read agrees with the text of the same key;
//  - after a write the key reads back as written, every other key and section
//    reads as before, and no temporary file is left beside the file;
//  - several keys written at once give the file that writing them one by one gives.

#include "fuzz/FuzzSupport.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kPath = "./F/I/Test.ini";
constexpr char kGuard = '\x7f';
// No value holds a line end, so this default tells a missing key from any value.
constexpr const char* kMissing = "\n";

// Every file read parses the whole file again: a few sections are enough.
constexpr size_t kSectionsRead = 6;

const char* const kKeys[] = {"Volume", "Max", "Nb", "Name", "Resolution", "texture", "pos.x", "duration"};

// A name or value the file can hold as written: printable, no blanks around it,
// none of the characters that end a section name or a key.
std::string Clean(const std::string& text, bool isName)
{
    std::string out;
    for (char c : text)
        if (c > ' ' && c < 127 && c != ']' && (!isName || (c != '=' && c != '[' && c != ';' && c != '#')))
            out += c;
    return out.empty() ? "k" : out;
}

// Larger than the file, before and after the write: the reads below are never cut.
size_t wholeSize = 2;

std::vector<std::string> SectionNames()
{
    std::vector<char> buffer(wholeSize);
    ProfileGetSectionNames(buffer.data(), buffer.size(), kPath);
    std::vector<std::string> names;
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        names.push_back(name);
    return names;
}

std::string Read(const std::string& section, const char* key)
{
    std::vector<char> buffer(wholeSize);
    const size_t n = ProfileGetString(section.c_str(), key, kMissing, buffer.data(), buffer.size(), kPath);
    return std::string(buffer.data(), n);  // a value may hold zero bytes
}

// The decimal value of a text as the integer reads promise it: sign, digits,
// anything else ends it; saturated to the int range.
long long Decimal(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}

int FilesInFolder()
{
    int count = 0;
    if (DIR* dir = opendir("./F/I")) {
        while (dirent* entry = readdir(dir))
            count += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
        closedir(dir);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    FuzzedDataProvider input(data, size);
    const size_t bufferSize = input.ConsumeIntegralInRange<size_t>(0, 48);
    const std::string writeSection = input.ConsumeRandomLengthString(12);
    const std::string writeKey = Clean(input.ConsumeRandomLengthString(12), true);
    const std::string writeValue = Clean(input.ConsumeRandomLengthString(12), false);
    const std::string file = input.ConsumeRemainingBytesAsString();
    wholeSize = file.size() + 256;  // room for the line the write adds
    WriteInput(kPath, file);

    // Cut reads of every size, a guard byte after the buffer.
    std::vector<char> buffer(bufferSize + 1, kGuard);
    const size_t listed = ProfileGetSectionNames(buffer.data(), bufferSize, kPath);
    FUZZ_CHECK(buffer[bufferSize] == kGuard);
    if (bufferSize > 0) {
        FUZZ_CHECK(listed < bufferSize && buffer[listed] == '\0');
        FUZZ_CHECK(listed == 0 || buffer[listed - 1] == '\0');
    }

    const std::vector<std::string> sections = SectionNames();
    std::vector<std::string> before;
    const size_t read = std::min(sections.size(), kSectionsRead);
    for (size_t s = 0; s < read; ++s) {
        const std::string& section = sections[s];
        for (const char* key : kKeys) {
            const std::string whole = Read(section, key);
            before.push_back(whole);
            std::fill(buffer.begin(), buffer.end(), kGuard);
            const size_t n = ProfileGetString(section.c_str(), key, kMissing, buffer.data(), bufferSize, kPath);
            FUZZ_CHECK(buffer[bufferSize] == kGuard);
            if (bufferSize > 0) {
                FUZZ_CHECK(n < bufferSize && buffer[n] == '\0');
                FUZZ_CHECK(std::memcmp(buffer.data(), whole.data(), std::min(n, whole.size())) == 0);
            }
            const int number = ProfileGetInt(section.c_str(), key, 12345, kPath);
            if (whole == kMissing || whole.empty())
                FUZZ_CHECK(number == 12345);
            else
                FUZZ_CHECK(number == Decimal(whole));
        }
    }

    // One write: to a section of the file when the input names one, else a new one.
    const std::string section = !sections.empty() && !writeSection.empty()
                                    ? sections[static_cast<unsigned char>(writeSection[0]) % sections.size()]
                                    : Clean(writeSection, true);
    if (!ProfileWriteString(section.c_str(), writeKey.c_str(), writeValue.c_str(), kPath))
        return 0;
    FUZZ_CHECK(FilesInFolder() == 1);
    FUZZ_CHECK(Read(section, writeKey.c_str()) == writeValue);
    const std::vector<std::string> after = SectionNames();
    FUZZ_CHECK(after.size() >= sections.size());
    for (size_t i = 0; i < sections.size(); ++i)
        FUZZ_CHECK(after[i] == sections[i]);
    size_t k = 0;
    for (size_t s = 0; s < read; ++s)
        for (const char* key : kKeys) {
            const std::string& name = sections[s];
            const bool written =
                strcasecmp(name.c_str(), section.c_str()) == 0 && strcasecmp(key, writeKey.c_str()) == 0;
            FUZZ_CHECK(written || Read(name, key) == before[k]);
            ++k;
        }

    // Several keys in one write give the very file that writing them one after
    // the other gives: the first key again, a key of another section, a new one.
    const std::vector<cProfileEntry> entries = {{section, writeKey, writeValue},
                                                {section, "Nb", writeValue},
                                                {"Neuf", writeKey, "1"},
                                                {section, writeKey, "2"}};
    WriteInput("./Levels/One.ini", file);
    WriteInput("./Levels/All.ini", file);
    bool oneByOne = true;
    for (const cProfileEntry& e : entries)
        oneByOne =
            ProfileWriteString(e.section.c_str(), e.key.c_str(), e.value.c_str(), "./Levels/One.ini") && oneByOne;
    FUZZ_CHECK(ProfileWriteEntries(entries, "./Levels/All.ini") == oneByOne);
    std::string one, all;
    FUZZ_CHECK(ReadWholeFile("./Levels/One.ini", one) && ReadWholeFile("./Levels/All.ini", all));
    FUZZ_CHECK(one == all);
    return 0;
}
