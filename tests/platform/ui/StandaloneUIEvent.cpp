#include "platform/ui/UIEvent.h"  // compiles on its own
