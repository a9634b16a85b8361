#pragma once
// A fill bar that fills from empty to full over 2.9 s of scaled game time from the moment its object is
// created, whatever the real loading does.

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on a filled image.
class LoadingBar final : public engine::Component {
public:
    static constexpr float kFillSeconds = 2.9f;

protected:
    void Awake() override;

private:
    engine::Task<> Fill();

    engine::Ref<engine::Image> _loadingBar;
};

}  // namespace UI
