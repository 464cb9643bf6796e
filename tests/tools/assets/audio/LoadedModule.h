/*
 * Loads a tracker module from bytes in memory and gives tests its metadata, rendered sound and
 * loader messages. The constructor hands its own address to libopenmpt, so Log can add to messages
 * while loading runs. A failed load leaves module null, which tests check before using the other
 * methods.
 */
#pragma once
// Test helpers: reading files and rendering tracker modules with libopenmpt.

#include "tools/assets/audio/ModuleRender.h"

#include <libopenmpt/libopenmpt.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A module loaded the way the game loads it, with every loader message kept.
class cLoadedModule {
public:
    explicit cLoadedModule(const std::string& bytes)
    {
        int error = 0;
        module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), &cLoadedModule::Log, this,
                                                    openmpt_error_func_store, nullptr, &error, nullptr, nullptr);
    }
    ~cLoadedModule()
    {
        if (module)
            openmpt_module_destroy(module);
    }
    // A copy would destroy the same module twice, and the log callback would still point at the
    // first object.
    cLoadedModule(const cLoadedModule&) = delete;
    cLoadedModule& operator=(const cLoadedModule&) = delete;

    std::string Metadata(const char* key) const
    {
        const char* value = openmpt_module_get_metadata(module, key);
        std::string s = value ? value : "";
        // libopenmpt hands over ownership of the string, so it is freed once copied.
        openmpt_free_string(value);
        return s;
    }

    // Interleaved stereo floats.
    std::vector<float> Render(int rate, double seconds)
    {
        return RenderModule(module, rate, static_cast<size_t>(seconds * rate));
    }

    openmpt_module* module = nullptr;
    std::vector<std::string> messages;

private:
    static void Log(const char* message, void* user)
    {
        if (message)
            static_cast<cLoadedModule*>(user)->messages.push_back(message);
    }
};
