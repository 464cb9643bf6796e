// Every save of the game stopped at each step of its atomic replace, as a kill
// or a power cut would stop it: the file is then the old one or the new one,
// whole, and parses as such; the temporary file left behind is one that the next
// start removes. A file-size limit makes a save fail, not the process.

#include "stage/DisplayMode.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "services/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

eReplaceStep stopAt;

void KillAtStep(eReplaceStep step)
{
    if (step == stopAt)
        kill(getpid(), SIGKILL);
}

const eReplaceStep kSteps[] = {eReplaceStep::temporaryCreated, eReplaceStep::halfWritten,  eReplaceStep::beforeSync,
                               eReplaceStep::afterSync,        eReplaceStep::beforeRename, eReplaceStep::afterRename};

const char* StepName(eReplaceStep step)
{
    switch (step) {
    case eReplaceStep::temporaryCreated:
        return "after the temporary file";
    case eReplaceStep::halfWritten:
        return "in the middle of the write";
    case eReplaceStep::beforeSync:
        return "before the flush to disk";
    case eReplaceStep::afterSync:
        return "after the flush to disk";
    case eReplaceStep::beforeRename:
        return "before the rename";
    case eReplaceStep::afterRename:
        return "after the rename";
    }
    return "?";
}

// The names in a folder that start with a dot (temporary files), "." and ".." aside.
std::vector<std::string> HiddenNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name[0] == '.' && name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

struct SaveCase {
    const char* what;
    const char* file;    // the file the save replaces
    const char* before;  // its contents before the save; nullptr: no file yet
    std::function<void()> save;
    // What a reader of the game makes of the file: the keys that save writes.
    std::function<std::string()> read;
};

std::string Volumes()
{
    cSettings settings;
    return std::to_string(settings.GetMusicVolume()) + " " + std::to_string(settings.GetSoundVolume());
}

std::string Record(const char* set)
{
    return std::to_string(ProfileGetInt(set, "Max", -1, kProgressFile)) + " " +
           std::to_string(ProfileGetInt(set, "Nb", -1, kProgressFile));
}

const char* kOptions = "[Options]\nResolution=1024x768:0@0\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=4\n";
const char* kProgress = "[:LastLevel]\nName=Jeu\n\n[Jeu]\nMax=2\nNb=1\n";

std::vector<SaveCase> Saves()
{
    return {
        {"options: both volumes", "F/I/Options.ini", kOptions,
         [] {
             cSettings settings;
             settings.SetMusicVolume(8);
             settings.SetSoundVolume(9);
             settings.Save();
         },
         Volumes},
        {"progress: a new record", "F/I/Niveaux.ini", kProgress, [] { RecordProgress("Jeu", 5); },
         [] { return Record("Jeu"); }},
        {"progress: the first record", "F/I/Niveaux.ini", nullptr, [] { RecordProgress("Neuf", 3); },
         [] { return Record("Neuf"); }},
        {"progress: the set last started", "F/I/Niveaux.ini", kProgress, [] { RememberLastSet("Autre"); },
         [] { return ReadLastSet(); }},
        {"options: the display mode", "F/I/Options.ini", kOptions,
         [] {
             cDisplayMode mode;
             mode.width = 800;
             mode.height = 600;
             SaveDisplayMode(mode);
         },
         [] {
             const cDisplayMode mode = ReadConfiguredMode();
             return std::to_string(mode.width) + "x" + std::to_string(mode.height);
         }},
    };
}

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/I/keep", "");
    }
    void Restore(const SaveCase& c)
    {
        std::remove(c.file);
        if (c.before)
            dir.Write(c.file, c.before);
    }
    std::string Contents(const SaveCase& c) { return access(c.file, F_OK) == 0 ? dir.Read(c.file) : "(none)"; }
    cTempDir dir;
};

TEST_F(SaveFaultTest, EverySaveStoppedAtEachStepLeavesTheOldFileOrTheNew)
{
    for (const SaveCase& c : Saves()) {
        SCOPED_TRACE(c.what);
        // The old and the new file, and what the game reads from each.
        Restore(c);
        const std::string oldText = Contents(c);
        const std::string oldRead = c.read();
        c.save();
        const std::string newText = Contents(c);
        const std::string newRead = c.read();
        ASSERT_NE(oldText, newText);
        ASSERT_NE(oldRead, newRead);

        for (eReplaceStep step : kSteps) {
            SCOPED_TRACE(StepName(step));
            Restore(c);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                stopAt = step;
                SetReplaceStepHook(KillAtStep);
                c.save();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save never reached the step";

            const bool renamed = step == eReplaceStep::afterRename;
            EXPECT_EQ(Contents(c), renamed ? newText : oldText);
            EXPECT_EQ(c.read(), renamed ? newRead : oldRead);

            // Before the rename the temporary file stays behind; the start of
            // the game removes it, and only it.
            EXPECT_EQ(HiddenNames(dir / "F/I").size(), renamed ? 0u : 1u);
            EXPECT_EQ(RemoveStaleTemporaryFiles(std::string("./") + c.file), renamed ? 0 : 1);
            EXPECT_TRUE(HiddenNames(dir / "F/I").empty());
            EXPECT_EQ(Contents(c), renamed ? newText : oldText);
            EXPECT_EQ(access("F/I/keep", F_OK), 0);
        }
    }
}

// Each save is one replace of its file, whatever number of keys it writes.
TEST_F(SaveFaultTest, EachSaveReplacesItsFileOnce)
{
    static int replaces;
    SetReplaceStepHook([](eReplaceStep step) { replaces += step == eReplaceStep::afterRename; });
    for (const SaveCase& c : Saves()) {
        Restore(c);
        replaces = 0;
        c.save();
        EXPECT_EQ(replaces, 1) << c.what;
    }
    SetReplaceStepHook(nullptr);
}

// Under a file-size limit (ulimit -f) a write past it raises SIGXFSZ, which ends
// the process unless ignored; ignored, the save fails and the old file stays.
TEST_F(SaveFaultTest, AFileSizeLimitFailsTheSaveNotTheProcess)
{
    const std::string before = "[Music]\nVolume=3\n;" + std::string(4000, 'x') + "\n";
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "default action");
        dir.Write("F/I/Options.ini", before);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (ignored)
                LetOversizedWritesFail();
            // Room for the old file, not for the new one.
            rlimit limit = {before.size() + 4, before.size() + 4};
            setrlimit(RLIMIT_FSIZE, &limit);
            const bool written = ProfileWriteString("Sound", "Volume", "7", "./F/I/Options.ini");
            _exit(written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (ignored) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << "the write should have failed";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
            RemoveStaleTemporaryFiles("./F/I/Options.ini");
        }
        EXPECT_TRUE(dir.Read("F/I/Options.ini") == before) << "the old file changed";
        EXPECT_TRUE(HiddenNames(dir / "F/I").empty());
    }
}

}  // namespace
