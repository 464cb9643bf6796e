#pragma once
// The music and sound-effect volumes, kept in the options file as levels 0 to 10.

#include "platform/Paths.h"

class cSettings {
public:
    static constexpr const char* kOptionsFile = kOptionsPath;

    cSettings();  // reads both volumes

    // Reads both levels from the options file (10 when absent); levels outside
    // 0..10 are brought into that range.
    void Load();
    // Writes both levels back in one atomic replace, keeping the rest of the file.
    void Save() const;

    float GetMusicVolume() const { return musicVolume; }
    float GetSoundVolume() const { return soundVolume; }
    void SetMusicVolume(unsigned short level);
    void SetSoundVolume(unsigned short level);

private:
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
};
