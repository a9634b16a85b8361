#pragma once
// Where SettingsPanel finds its parts, by child index below the popup's root. Children 0 and 2 to 4 are not
// read.

namespace UI::Settings {

struct SettingsPanelLayout {
    static constexpr int kPanel = 1;  // scales in and out
    static constexpr int kCloseButton = 5;
};

}  // namespace UI::Settings
