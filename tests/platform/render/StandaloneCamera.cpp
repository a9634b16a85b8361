#include "platform/render/Camera.h"  // compiles on its own
