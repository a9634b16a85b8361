// Each public header compiles on its own.
#include "platform/physics/Rigidbody.h"
