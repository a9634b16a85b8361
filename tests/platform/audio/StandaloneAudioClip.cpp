#include "platform/audio/AudioClip.h"  // compiles on its own
