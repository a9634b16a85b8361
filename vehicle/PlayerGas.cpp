#include "vehicle/PlayerGas.h"
