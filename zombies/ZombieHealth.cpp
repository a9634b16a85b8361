#include "zombies/ZombieHealth.h"
