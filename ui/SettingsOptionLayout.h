#pragma once
// Where SettingsOption finds its knob, by child index below its own object. Children 0 and 1 are not read.

struct SettingsOptionLayout {
    static constexpr int kKnob = 2;
};
