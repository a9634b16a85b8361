#pragma once
// Pointer input for screen-space UI. An input source reports presses, moves and releases at
// screen points (pixels, origin bottom-left); the event system finds the top-most raycast target
// under the point and delivers the event to the first object, from the target up its parents,
// that has a receiver for it. Canvas groups that do not block raycasts let presses through.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"
#include "platform/core/detail/ListSlot.h"

namespace engine {

class EventSystem;
class Graphic;

namespace detail {
using GraphicSlot = ListSlot<EventSystem>;
}  // namespace detail

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                             // current screen point
    Vector2 pressPosition;                        // where the press began
    Vector2 delta;                                // movement since the last event
    GameObject* pointerCurrentRaycast = nullptr;  // top-most target under the point
    GameObject* pointerPress = nullptr;           // object that took the press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class EventSystem final : public Subsystem {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem() override;
    /// The event system of the current engine instance.
    static EventSystem& Current();

    /// The top-most enabled raycast-target graphic under the point whose canvas is enabled and
    /// whose canvas groups block raycasts, or null.
    GameObject* RaycastTopmost(Vector2 screenPoint) const;

    /// A press; returns the object that took it (a down receiver, else a click receiver), or null.
    GameObject* PointerDown(Vector2 screenPoint, int pointerId = 0);
    /// A move; while pressed, the drag receiver found at the press gets OnDrag.
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    /// A release; the click fires when the press and release reach the same click receiver.
    void PointerUp(Vector2 screenPoint, int pointerId = 0);
    /// Press and release at one point.
    void Click(Vector2 screenPoint, int pointerId = 0) {
        PointerDown(screenPoint, pointerId);
        PointerUp(screenPoint, pointerId);
    }

    /// The object whose click the held press would fire, while the pointer is down; else null.
    GameObject* pressedClickTarget() const { return pressed_ ? click_.get() : nullptr; }
    /// The click receiver under the last reported pointer position, or null (also before any pointer
    /// input). Looked up once a frame unless the pointer moves.
    GameObject* hoveredClickTarget() const;

    /// Last reported pointer position and press state.
    Vector2 pointerPosition() const { return position_; }
    bool pointerPressed() const { return pressed_; }
    /// The primary button went down (up) since the previous frame began: input that arrives between
    /// frames or during a frame counts for the frame that follows, as a window delivers it.
    bool pointerDownThisFrame() const { return downFrame_ >= 0 && downFrame_ + 1 == Time::frameCount(); }
    bool pointerUpThisFrame() const { return upFrame_ >= 0 && upFrame_ + 1 == Time::frameCount(); }

    // Registration (called by graphics on enable and disable): raycasts look only at these, not the scene.
    void Add(Graphic* g);
    void Remove(Graphic* g);

private:
    std::vector<Graphic*> graphics_;
    Vector2 position_;
    bool pressed_ = false;
    int downFrame_ = -1, upFrame_ = -1;  // frame count when the last press / release arrived
    PointerEventData data_;
    Ref<GameObject> press_, click_, drag_;
    bool pointerSeen_ = false;
    struct Hover {
        int frame = -1;
        Vector2 position;
        Ref<GameObject> target;
    };
    mutable Hover hover_;
};

}  // namespace engine
