#include "stage/Stage.h"

cStage::cStage(cAudioDevice newDevice, float /*soundVolume*/)
    : device(std::move(newDevice))
{
    // The order matters: the particle manager reseeds the program's generator,
    // which the screen's constructor then draws from.
    finished = false;
    particles = new cParticleManager(kParticlePool);
    font = new cFont;
}

cStage::~cStage()
{
    delete particles;
    particles = nullptr;
    delete font;
    font = nullptr;
    device = cAudioDevice();
}
