#pragma once
// Where DialoguePanel finds its popups, by child index below its own object.

namespace UI {

struct DialoguePanelLayout {
    static constexpr int kNotEnoughGold = 0;
    static constexpr int kPathIsClosed = 1;
};

}  // namespace UI
