// Proves the header compiles on its own.
#include "platform/core/AsideName.h"
