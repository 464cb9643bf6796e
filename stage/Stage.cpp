#include "stage/Stage.h"

cStage::cStage(cAudioDevice newDevice, float /*soundVolume*/)
    : device(std::move(newDevice))
{
    // The order matters: the particle manager reseeds the program's generator,
    // which the screen's constructor then draws from.
    finished = false;
    particles = std::make_unique<cParticleManager>(kParticlePool);
    font = std::make_unique<cFont>();
}

cStage::~cStage()
{
    // The effects and their pictures first, then the font, then the device.
    particles.reset();
    font.reset();
    device = cAudioDevice();
}

namespace {

int heldModifiers = 0;

}  // namespace

int HeldModifiers()
{
    return heldModifiers;
}

void SetHeldModifiers(int modifiers)
{
    heldModifiers = modifiers;
}
