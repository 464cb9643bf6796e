// torvane-assets audio OUTDIR [--only NAME]...
//
// Writes every sound effect into OUTDIR/F/W and every piece of music into
// OUTDIR/F/M. The output depends on nothing but this code: two runs give the
// same bytes. Each file is written beside its final name and then renamed over
// it, so an interrupted run never leaves half a file behind.

#include "tools/assets/audio/Composer.h"
#include "tools/assets/audio/Effects.h"
#include "tools/assets/audio/Synth.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace audio;

namespace {

// Creates the folders one level at a time, since mkdir makes only the last level of the path it is
// given. For out/F/W it tries out, out/F and out/F/W in turn.
bool MakeFolders(const std::string& path)
{
    std::string sofar;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        sofar = path.substr(0, slash);
        // A leading slash makes the first piece empty, and there is nothing to create for it. A
        // folder that already exists counts as success, so a second run into the same place works.
        if (!sofar.empty() && mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        start = slash + 1;
    }
    return true;
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary file lies in the same folder as the target, because rename cannot move a file
    // from one file system to another.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.good())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: torvane-assets audio OUTDIR [--only NAME]...\n"
                         "  writes the sounds into OUTDIR/F/W and the music into OUTDIR/F/M;\n"
                         "  --only limits the run to the named files (e.g. --only menu.xm)\n");
    return 2;
}

}  // namespace

// The first file that cannot be written ends the run with status 1; files finished before it stay
// in place.
int RunAudio(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string outDir = argv[1];
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i) {
        // The name is the next argument, so a trailing --only without one is a usage mistake, as
        // is any other word here.
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only.insert(argv[++i]);
        else
            return Usage();
    }
    const std::string soundDir = outDir + "/F/W", musicDir = outDir + "/F/M";
    if (!MakeFolders(soundDir) || !MakeFolders(musicDir)) {
        std::fprintf(stderr, "audio: cannot create %s/F/W or F/M\n", outDir.c_str());
        return 1;
    }

    const auto begin = std::chrono::steady_clock::now();
    const std::vector<cEffectSpec>& effects = AllEffects();
    const std::vector<std::string> songs = SongNames();
    const size_t total = effects.size() + songs.size();
    size_t done = 0;
    // Without --only everything is made; otherwise the name has to match exactly, extension
    // included.
    auto wanted = [&](const std::string& name) { return only.empty() || only.count(name) > 0; };

    for (const cEffectSpec& spec : effects) {
        // Counted before the filter, so the number printed is the place in the full list: with 40
        // effects the first song shows 41 even if the effects were skipped.
        ++done;
        const std::string name = spec.fileName;
        if (!wanted(name))
            continue;
        cEffect e = MakeEffect(spec);
        // WriteWav opens the file by its path, so the temporary name and the rename are repeated
        // here instead of going through WriteBytes.
        const std::string path = soundDir + "/" + name, temporary = path + ".part";
        if (!WriteWav(temporary, e.samples, e.channels, kEffectRate) ||
            std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "audio: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("[%2zu/%zu] F/W/%-13s %5.2f s\n", done, total, name.c_str(), e.Seconds());
        std::fflush(stdout);
    }
    for (const std::string& name : songs) {
        ++done;
        if (!wanted(name))
            continue;
        cSongFile song = ComposeSong(name);
        // The module is turned into bytes in memory first, which also gives the size printed
        // below. Any format other than it goes to WriteXm.
        const std::string bytes = song.format == eFormat::it ? WriteIt(song.module) : WriteXm(song.module);
        const std::string path = musicDir + "/" + name;
        if (!WriteBytes(path, bytes)) {
            std::fprintf(stderr, "audio: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("[%2zu/%zu] F/M/%-13s %5.1f s, tempo %d, %s, %zu bytes\n", done, total, name.c_str(),
                    SongSeconds(song.module), song.module.tempo, song.key.c_str(), bytes.size());
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("audio: done in %.2f s\n", seconds);
    return 0;
}
