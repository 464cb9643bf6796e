#pragma once
// The program around the screens: start-up, the toolkit's callbacks, the screen
// switch and shutdown. This folder (app/) is that shell alone and keeps its
// headers to itself: the screens build on stage/ and never see this one.
//
// One thread does everything inside the toolkit's callbacks. The display
// callback is also the idle callback; it draws a frame whenever the frame pacer
// (FramePacer.h) says one is due; after every callback StageSwitch looks
// whether the current screen has finished and, if so, replaces it by its
// successor and changes the music (StageSwitch.h).

#include "services/Audio.h"
#include "play/DailyLevel.h"
#include "app/StageSwitch.h"
#include "services/Settings.h"
#include "stage/Gamepad.h"
#include "stage/PlayerKeys.h"
#include "stage/Stage.h"

#include <memory>
#include <string>

// The application's globals, one each for the whole run.
extern cPlayerKeys playerKeys;                // the player's own keys, read at start
extern std::unique_ptr<cStage> currentStage;  // null only before start-up and after Shutdown
extern bool closing;                          // set when Shutdown begins
extern std::unique_ptr<cSettings> settings;   // from start-up until the process ends
extern cAudioDevice audioDevice;
extern cSound music;           // the music that plays
extern cSound switchSound;     // played at every screen switch
extern std::string musicName;  // the file music was last opened from
// The level of the day, searched in the background from start-up on (for the
// date of each frame, so a new day's starts at midnight); null before.
extern std::unique_ptr<cDailySearch> dailySearch;

// The whole program: reads the display mode and, when none is configured, runs
// the companion program in its place (returning 1 when it cannot be run);
// otherwise opens the window (ending with 1 when the display cannot be opened)
// and runs the main loop.
int RunGame(int argc, char** argv);

// After the window exists: the fixed GL state, the callbacks, the audio device,
// the settings, the switch sound, the intro and its music.
void InitApplication();

void ReshapeCallback(int width, int height);
void DisplayCallback();
void KeyboardCallback(unsigned char key, int x, int y);
void SpecialCallback(int key, int x, int y);
// The toolkit's mouse button, drag and motion callbacks: presses, drags and
// releases go to the screen (cStage::OnMousePress and the others).
void MouseCallback(int button, int state, int x, int y);
void MotionCallback(int x, int y);
void PassiveMotionCallback(int x, int y);
// A game controller's press: to the screen, or as the key it stands for.
void GamepadPress(ePadButton button);

// Blocks of a megabyte or more (pictures, textures, frame caches) are mapped
// apart from the heap, so memory freed on a switch leaves the process. The game
// calls it first; a program that runs the screens itself may too.
void KeepLargeBlocksApart();

// Leaves game mode, destroys the screen, leaves the main loop and ends the
// process with 0. A second call while shutting down does nothing.
void Shutdown();

// The same, ending the process with status.
void ShutdownWithStatus(int status);

// Called between frames: when SIGINT, SIGTERM or SIGHUP has come
// (QuitSignals.h), traces "signal N" and shuts down with 128 + N, as if the
// window had been closed. Returns true when it did.
bool EndOnQuitSignal();

// Opens music from fileName into `music` at the music volume, remembering the name.
void ChangeMusic(const char* fileName);

// For tests: what Shutdown calls to end the process (std::exit by default).
void SetExitFunction(void (*exitFunction)(int));
