#include "platform/ui/Widgets.h"  // compiles on its own
