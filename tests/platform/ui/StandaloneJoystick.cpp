#include "platform/ui/Joystick.h"  // compiles on its own
