#include "core/ScaleAndMove.h"

namespace Utilities {

void ScaleAndMove::OnEnable() {
    Invoke("ClosePanel", 2.0f, [this] { ClosePanel(); });
}

void ScaleAndMove::ClosePanel() {
    transform()->set_localScale(engine::Vector3::zero());
    gameObject()->SetActive(false);
}

}  // namespace Utilities
