// Particle definition files: any bytes as a definition file, loaded whole by a
// particle manager as a screen loads its effects. Promises checked:
//  - one emitter for each section, newest first, so in the reverse of the file;
//  - each emitter's name is its section's name cut to 10 characters, ended
//    inside its field, and Find gives the first emitter of a name;
//  - every emitter starts stopped, without particles, and without a picture
//    (the fuzz folder holds none);
//  - the pull is on exactly when "runEjector" reads as 1, and the integer keys
//    hold what the file reader reads for them;
//  - the file read once into memory answers every key as the file reader does,
//    whole and cut, and the manager reads the file once.

#include "fuzz/FuzzSupport.h"
#include "particles/ParticleManager.h"
#include "platform/Profile.h"
#include "services/Texture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every file read parses the whole file: a few sections and keys are enough.
constexpr std::size_t kSectionsCompared = 4;
const char* const kKeys[] = {"texture", "pos.x", "totalParticles", "lifeMin", "runEjector", "duration"};
char fromFile[300];
char fromMemory[300];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    WriteInput("F/I/Fuzz.ini", data, size);

    // The names as the manager reads them: the same call, the same buffer size.
    char list[2600];
    ProfileGetSectionNames(list, sizeof list, "./F/I/Fuzz.ini");
    std::vector<std::string> names;
    for (const char* name = list; *name; name += std::strlen(name) + 1)
        names.push_back(name);

    const cProfileText profile = cProfileText::FromFile("./F/I/Fuzz.ini");
    char memoryList[sizeof list];
    const std::size_t listed = profile.GetSectionNames(memoryList, sizeof memoryList);
    FUZZ_CHECK(listed == ProfileGetSectionNames(list, sizeof list, "./F/I/Fuzz.ini"));
    FUZZ_CHECK(std::memcmp(memoryList, list, listed + 1) == 0);

    const std::size_t readsBefore = ProfileFileReads();
    cParticleManager manager(64);
    manager.Load("F/I/Fuzz.ini", "");
    FUZZ_CHECK(ProfileFileReads() == readsBefore + 1);
    const cEmitter* emitter = manager.Emitters();
    for (size_t i = names.size(); i-- > 0; emitter = emitter->next) {
        FUZZ_CHECK(emitter != nullptr);
        FUZZ_CHECK(std::memchr(emitter->name, '\0', cEmitter::kNameLength + 1) != nullptr);
        FUZZ_CHECK(emitter->name == names[i].substr(0, cEmitter::kNameLength));
        FUZZ_CHECK(emitter->stopped && emitter->liveParticles == nullptr && emitter->liveCount == 0);
        FUZZ_CHECK(emitter->texture == kNoTexture);
        const int pull = ProfileGetInt(names[i].c_str(), "runEjector", 0, "./F/I/Fuzz.ini");
        FUZZ_CHECK(emitter->runEjector == (pull == 1));
        FUZZ_CHECK(emitter->totalParticles == ProfileGetInt(names[i].c_str(), "totalParticles", 300, "./F/I/Fuzz.ini"));
        FUZZ_CHECK(emitter->duration == ProfileGetInt(names[i].c_str(), "duration", 0, "./F/I/Fuzz.ini"));
        if (i < kSectionsCompared) {
            for (const char* key : kKeys) {
                for (std::size_t bufferSize : {std::size_t(0), std::size_t(1), std::size_t(7), sizeof(fromFile)}) {
                    std::memset(fromFile, '!', sizeof fromFile);
                    std::memset(fromMemory, '!', sizeof fromMemory);
                    FUZZ_CHECK(ProfileGetString(names[i].c_str(), key, "-", fromFile, bufferSize, "./F/I/Fuzz.ini") ==
                               profile.GetString(names[i].c_str(), key, "-", fromMemory, bufferSize));
                    FUZZ_CHECK(std::memcmp(fromFile, fromMemory, sizeof fromFile) == 0);
                }
                FUZZ_CHECK(ProfileGetInt(names[i].c_str(), key, -7, "./F/I/Fuzz.ini") ==
                           profile.GetInt(names[i].c_str(), key, -7));
            }
        }
    }
    FUZZ_CHECK(emitter == nullptr);
    for (const cEmitter* e = manager.Emitters(); e; e = e->next)
        FUZZ_CHECK(manager.Find(e->name) != nullptr && std::strcmp(manager.Find(e->name)->name, e->name) == 0);
    return 0;
}
