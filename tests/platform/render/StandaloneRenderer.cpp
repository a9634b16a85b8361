#include "platform/render/Renderer.h"  // compiles on its own
