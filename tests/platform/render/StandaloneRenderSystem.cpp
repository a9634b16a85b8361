#include "platform/render/RenderSystem.h"  // compiles on its own
