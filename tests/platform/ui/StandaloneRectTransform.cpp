#include "platform/ui/RectTransform.h"  // compiles on its own
