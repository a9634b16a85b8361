#pragma once
// Shows the application's version as "v." followed by the build's version string.

#include "platform/core/GameObject.h"

/// Sits on an object with a Text.
class VersionCatcher final : public engine::Component {
protected:
    void Start() override;
};
