#include "platform/render/TrailRenderer.h"  // compiles on its own
