#include "platform/ui/EventSystem.h"  // compiles on its own
