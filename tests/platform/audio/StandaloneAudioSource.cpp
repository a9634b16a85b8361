#include "platform/audio/AudioSource.h"  // compiles on its own
