#include "platform/motion/Tween.h"

#include <algorithm>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

namespace detail {

namespace {
bool SamePoint(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
}  // namespace

TweenPath::TweenPath(PathType type, PathPoints waypoints, int resolution)
    : type_(type), wps_(std::move(waypoints)) {
    if (wps_.empty()) wps_.push_back({});
    if (wps_.size() == 1) wps_.push_back(wps_[0]);
    const std::size_t last = wps_.size() - 1;
    if (type_ == PathType::Linear) {
        lengths_.push_back(0);
        for (std::size_t i = 1; i <= last; ++i)
            lengths_.push_back(lengths_.back() + Vector3::Distance(wps_[i - 1], wps_[i]));
        length_ = lengths_.back();
        return;
    }
    // Open path: the control point before the start mirrors nothing, it is the second waypoint.
    startControl_ = wps_[1];
    endControl_ = wps_[last] + (wps_[last] - wps_[last - 1]);
    const int steps = static_cast<int>(wps_.size()) * std::max(resolution, 1);
    times_.reserve(steps);
    lengths_.reserve(steps);
    const float step = 1.0f / static_cast<float>(steps);
    Vector3 prev = PointAt(0);
    for (int i = 1; i <= steps; ++i) {
        float u = step * static_cast<float>(i);
        Vector3 p = PointAt(u);
        length_ += Vector3::Distance(p, prev);
        prev = p;
        times_.push_back(u);
        lengths_.push_back(length_);
    }
}

Vector3 TweenPath::PointAt(float u) const {
    u = Mathf::Clamp01(u);
    const int n = static_cast<int>(wps_.size()) - 1;
    if (type_ == PathType::Linear) {
        // Linear paths are measured exactly, so u is already a length fraction.
        return PointAtLength(u);
    }
    int i = std::min(static_cast<int>(std::floor(u * static_cast<float>(n))), n - 1);
    float s = u * static_cast<float>(n) - static_cast<float>(i);
    Vector3 a = i == 0 ? startControl_ : wps_[i - 1];
    Vector3 b = wps_[i];
    Vector3 c = wps_[i + 1];
    Vector3 d = i + 2 > n ? endControl_ : wps_[i + 2];
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (s * s * s) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (s * s) + (-a + c) * s + 2.0f * b);
}

Vector3 TweenPath::PointAtLength(float fraction) const {
    if (type_ == PathType::Linear) {
        if (fraction <= 0 || length_ <= 0) return fraction >= 1 ? wps_.back() : wps_.front();
        if (fraction >= 1) return wps_.back();
        float target = length_ * fraction;
        std::size_t i = 1;
        while (i + 1 < lengths_.size() && lengths_[i] < target) ++i;
        float seg = lengths_[i] - lengths_[i - 1];
        float t = seg > 0 ? (target - lengths_[i - 1]) / seg : 1.0f;
        return Vector3::LerpUnclamped(wps_[i - 1], wps_[i], t);
    }
    float u = fraction;
    if (fraction > 0 && fraction < 1 && length_ > 0) {
        const float target = length_ * fraction;
        float t0 = 0, l0 = 0, t1 = 1, l1 = length_;
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            if (lengths_[i] > target) {
                t1 = times_[i];
                l1 = lengths_[i];
                if (i > 0) l0 = lengths_[i - 1];
                break;
            }
            t0 = times_[i];
        }
        u = l1 > l0 ? t0 + (target - l0) / (l1 - l0) * (t1 - t0) : t1;
    }
    return PointAt(Mathf::Clamp01(u));
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

namespace {

enum class TweenKind { Path, Scale };

struct TweenData {
    static void* operator new(std::size_t bytes) { return detail::TakeBlock(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { detail::GiveBlock(p, bytes); }
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Scale;
    Ref<Transform> target;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool started = false;
    bool dead = false;
    std::function<void()> onComplete;
    // path
    PathType pathType = PathType::Linear;
    int resolution = 10;
    PathPoints waypoints;
    std::unique_ptr<detail::TweenPath> path;
    // scale
    Vector3 from, to;
};

/// Advances every tween once per frame from its own frame update.
class TweenDriver final : public Component {
public:
    void Update() override;
};

class TweenManager final : public Subsystem {
public:
    TweenData& Add(TweenKind kind, Transform* target, float duration) {
        EnsureDriver();
        auto t = std::make_unique<TweenData>();
        t->id = ++lastId_;
        t->kind = kind;
        t->target = target;
        t->duration = duration;
        tweens_.push_back(std::move(t));
        return *tweens_.back();
    }

    TweenData* Find(std::uint64_t id) {
        for (auto& t : tweens_)
            if (t->id == id && !t->dead) return t.get();
        return nullptr;
    }

    void Update(float dt) {
        if (Mathf::Approximately(dt, 0.0f)) return;
        const std::size_t n = tweens_.size();  // tweens made by callbacks start next frame
        for (std::size_t i = 0; i < n; ++i) {
            TweenData& t = *tweens_[i];
            if (t.dead) continue;
            Transform* tr = t.target.get();
            if (!tr) {
                t.dead = true;  // safe mode: the target is gone
                continue;
            }
            if (!t.started) StartUp(t, tr);
            t.elapsed += dt;
            const bool done = t.elapsed >= t.duration;
            Apply(t, tr, done ? 1.0f : EvaluateEase(t.ease, t.elapsed / t.duration));
            if (done) End(t);
        }
        std::erase_if(tweens_, [](const std::unique_ptr<TweenData>& t) { return t->dead; });
    }

    void Kill(TweenData& t, bool complete) {
        if (t.dead) return;
        Transform* tr = t.target.get();
        if (complete && tr) {
            if (!t.started) StartUp(t, tr);
            Apply(t, tr, 1.0f);
            End(t);
        }
        t.dead = true;
    }

    int KillWhere(const Transform* target, bool all, bool complete) {
        int n = 0;
        const std::size_t count = tweens_.size();  // tweens started by completion callbacks stay
        for (std::size_t i = 0; i < count; ++i) {
            TweenData& t = *tweens_[i];
            if (t.dead || (!all && t.target.get() != target)) continue;
            Kill(t, complete);
            ++n;
        }
        return n;
    }

    int ActiveCount() const {
        int n = 0;
        for (auto& t : tweens_) n += !t->dead && t->target;
        return n;
    }

    void Prepare(int tweens) {
        EnsureDriver();
        if (tweens > 0) tweens_.reserve(static_cast<std::size_t>(tweens));
    }

private:
    void EnsureDriver() {
        if (driver_) return;
        GameObject* go = GameObject::Create("[TweenDriver]");
        Object::DontDestroyOnLoad(go);
        driver_ = go->AddComponent<TweenDriver>();
    }

    static void StartUp(TweenData& t, Transform* tr) {
        t.started = true;
        if (t.kind == TweenKind::Scale) {
            t.from = tr->localScale();
            return;
        }
        PathPoints wps = std::move(t.waypoints);
        const Vector3 current = tr->position();
        constexpr std::size_t kMinWaypoints = 1;
        if (!(wps.size() > kMinWaypoints && detail::SamePoint(wps[0], current)))
            wps.insert(wps.begin(), current);
        t.path = std::make_unique<detail::TweenPath>(t.pathType, std::move(wps), t.resolution);
    }

    static void Apply(TweenData& t, Transform* tr, float e) {
        if (t.kind == TweenKind::Scale) {
            tr->set_localScale(t.from + (t.to - t.from) * e);
        } else {
            tr->set_position(e >= 1.0f ? t.path->waypoints().back() : t.path->PointAtLength(e));
        }
    }

    static void End(TweenData& t) {
        t.dead = true;
        std::function<void()> done = std::move(t.onComplete);
        if (done) done();
    }

    std::vector<std::unique_ptr<TweenData>> tweens_;
    std::uint64_t lastId_ = 0;
    Ref<TweenDriver> driver_;
};

void TweenDriver::Update() {
    Runtime::Current().Get<TweenManager>().Update(Time::deltaTime());
}

TweenManager& Manager() {
    return Runtime::Current().Get<TweenManager>();
}

}  // namespace

bool TweenHandle::IsActive() const {
    TweenManager* m = Runtime::Current().Find<TweenManager>();
    TweenData* t = m ? m->Find(id_) : nullptr;
    return t && t->target;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenData* t = Manager().Find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenData* t = Manager().Find(id_)) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenData* t = Manager().Find(id_)) Manager().Kill(*t, complete);
}

TweenHandle Tween::MovePath(Transform* target, PathPoints waypoints, float duration, PathType type,
                            int resolution) {
    TweenData& t = Manager().Add(TweenKind::Path, target, duration);
    t.waypoints = std::move(waypoints);
    t.pathType = type;
    t.resolution = std::max(resolution, 1);
    return TweenHandle(t.id);
}

TweenHandle Tween::ScaleTo(Transform* target, Vector3 endValue, float duration) {
    TweenData& t = Manager().Add(TweenKind::Scale, target, duration);
    t.to = endValue;
    return TweenHandle(t.id);
}

int Tween::Kill(const Transform* target, bool complete) {
    if (!target) return 0;
    TweenManager* m = Runtime::Current().Find<TweenManager>();
    return m ? m->KillWhere(target, false, complete) : 0;
}

int Tween::KillAll(bool complete) {
    TweenManager* m = Runtime::Current().Find<TweenManager>();
    return m ? m->KillWhere(nullptr, true, complete) : 0;
}

void Tween::Prepare(int tweens) {
    Manager().Prepare(tweens);
}

int Tween::ActiveCount() {
    TweenManager* m = Runtime::Current().Find<TweenManager>();
    return m ? m->ActiveCount() : 0;
}

}  // namespace engine
