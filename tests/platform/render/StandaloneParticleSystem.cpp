#include "platform/render/ParticleSystem.h"  // compiles on its own
