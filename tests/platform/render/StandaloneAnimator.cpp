#include "platform/render/Animator.h"  // compiles on its own
