#include "platform/audio/AudioMixer.h"  // compiles on its own
