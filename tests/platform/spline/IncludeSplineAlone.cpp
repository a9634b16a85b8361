// The public header compiles on its own.
#include "platform/spline/Spline.h"
