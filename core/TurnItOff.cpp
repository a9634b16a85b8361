#include "core/TurnItOff.h"

void TurnItOff::Start() {
    Invoke("TurnOff", 0.25f, [this] { TurnOff(); });
}

void TurnItOff::TurnOff() {
    gameObject()->SetActive(false);
}
