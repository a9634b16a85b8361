#include "economy/LevelStats.h"

#include "economy/Rounding.h"

void LevelStats::SetDistanceTraveled(float percent) {
    const float feet = percent * kRouteFeet;  // single precision, as the rounding cases expect
    _distanceTraveled = economy::RoundToInt(feet);
}
