#pragma once
// Shrinks and hides its panel two seconds after each time it is enabled.

#include "platform/core/GameObject.h"

namespace Utilities {

class ScaleAndMove : public engine::Component {
public:
    /// Local scale to zero, then deactivates the object.
    void ClosePanel();

protected:
    void OnEnable() override;
};

}  // namespace Utilities
