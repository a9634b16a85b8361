#include "platform/motion/Motion.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
// Serials are unique for the whole process, so a handle never names a later motion, across stop-all and
// across runtimes.
std::uint64_t g_lastSerial = 0;
}  // namespace

/// Slot storage and the per-frame runner of the current runtime.
class MotionRunner final : public Subsystem {
public:
    MotionRunner();
    ~MotionRunner() override;

    /// The current runtime's runner, or nullptr when no motion was scheduled yet.
    static MotionRunner* Active() { return active_; }

    MotionHandle Schedule(detail::MotionSettings&& settings, detail::MotionBinding&& binding);
    bool IsActive(const MotionHandle& h) const;
    void Cancel(const MotionHandle& h);
    void Complete(const MotionHandle& h);
    void StopAll();
    void Update(double delta, double unscaledDelta);
    void Link(MotionAwaiter* a);
    void Unlink(MotionAwaiter* a);
    int ActiveCount() const;
    int Capacity() const { return static_cast<int>(chunks_.size() * kChunk); }

private:
    static constexpr std::uint32_t kChunk = 256;
    static constexpr std::uint32_t kInitialChunks = 4;
    enum class State : std::uint8_t { Free, Running, Dead };  // Dead: ended, released at the next pass
    struct Slot {
        std::uint64_t serial = 0;
        State state = State::Free;
        std::uint64_t bornPass = 0;
        double clock = 0;  // seconds of game (or unscaled) time since scheduling
        detail::MotionSettings s;
        detail::MotionBinding b;
        MotionAwaiter* head = nullptr;
        MotionAwaiter* tail = nullptr;
    };

    Slot& At(std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Slot& At(std::uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    void AddChunk();
    std::uint32_t Acquire();
    void Release(std::uint32_t i);
    void Step(std::uint32_t i);
    bool Write(std::uint32_t i, Vector3 value);
    void Finish(std::uint32_t i);
    void Discard(std::uint32_t i);
    void ResumeAwaiters(std::uint32_t i, std::uint64_t serial);
    void AbandonAwaiters(std::uint32_t i);
    void ReleaseDeadIfIdle();

    static MotionRunner* active_;

    Runtime* rt_;
    Runtime::HookId hook_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;  // stable addresses: user code may schedule mid-call
    std::vector<std::uint32_t> free_;              // capacity kept at the slot count
    std::uint32_t highWater_ = 0;
    std::uint64_t pass_ = 0;
    std::uint64_t stopEpoch_ = 0;
    int busy_ = 0;  // > 0 while user code may run on the stack: releases wait for the next pass
};

MotionRunner* MotionRunner::active_ = nullptr;

MotionRunner::MotionRunner() : rt_(&Runtime::Current()) {
    for (std::uint32_t c = 0; c < kInitialChunks; ++c) AddChunk();
    hook_ = rt_->AddHook(Stage::MotionRunner,
                         [this] { Update(rt_->clock().deltaTime, rt_->clock().unscaledDeltaTime); });
    active_ = this;
}

MotionRunner::~MotionRunner() {
    StopAll();
    rt_->RemoveHook(hook_);
    if (active_ == this) active_ = nullptr;
}

void MotionRunner::AddChunk() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    free_.reserve(chunks_.size() * kChunk);
}

std::uint32_t MotionRunner::Acquire() {
    if (!free_.empty()) {
        std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    if (highWater_ == chunks_.size() * kChunk) AddChunk();
    return highWater_++;
}

void MotionRunner::Release(std::uint32_t i) {
    Slot& sl = At(i);
    assert(!sl.head);
    sl.serial = 0;
    sl.state = State::Free;
    sl.s = {};
    sl.b = {};
    free_.push_back(i);
}

MotionHandle MotionRunner::Schedule(detail::MotionSettings&& settings, detail::MotionBinding&& binding) {
    std::uint32_t i = Acquire();
    Slot& sl = At(i);
    sl.serial = ++g_lastSerial;
    sl.state = State::Running;
    sl.bornPass = pass_;  // a motion scheduled during a pass waits for the next one
    sl.clock = 0;
    sl.s = std::move(settings);
    sl.b = std::move(binding);
    if (sl.s.loops == 0) sl.s.loops = 1;
    if (sl.s.loops < -1) sl.s.loops = -1;
    return MotionHandle(i, sl.serial);
}

bool MotionRunner::IsActive(const MotionHandle& h) const {
    if (h.serial_ == 0 || h.index_ >= highWater_) return false;
    const Slot& sl = At(h.index_);
    return sl.serial == h.serial_ && sl.state == State::Running;
}

int MotionRunner::ActiveCount() const {
    int n = 0;
    for (std::uint32_t i = 0; i < highWater_; ++i) n += At(i).state == State::Running;
    return n;
}

void MotionRunner::Update(double delta, double unscaledDelta) {
    ++pass_;
    ++busy_;
    const std::uint64_t epoch = stopEpoch_;
    for (std::uint32_t i = 0; i < highWater_; ++i) {
        Slot& sl = At(i);
        if (sl.state == State::Dead) {
            if (!sl.head) Release(i);
            continue;
        }
        if (sl.state != State::Running || sl.bornPass == pass_) continue;
        sl.clock += sl.s.unscaled ? unscaledDelta : delta;
        Step(i);
        if (stopEpoch_ != epoch) break;  // everything was discarded; new motions start next pass
    }
    --busy_;
}

void MotionRunner::Step(std::uint32_t i) {
    Slot& sl = At(i);
    const detail::MotionSettings& s = sl.s;
    const double tau = sl.clock - s.delay;
    if (tau < 0) return;  // delayed: nothing is written
    const double d = s.duration;
    if (s.loops > 0 && sl.clock >= s.delay + d * s.loops) {
        Finish(i);
        return;
    }
    float p = 1.0f;
    if (d > 0) {
        double k = std::floor(tau / d);
        if (k < 0) k = 0;
        if (s.loops > 0 && k > s.loops) k = s.loops;
        float t = Mathf::Clamp01(static_cast<float>((tau - k * d) / d));
        p = EvaluateEase(s.ease, t);
        if (s.loopType == LoopType::Yoyo &&
            (static_cast<long long>(k) + static_cast<long long>(t)) % 2 == 1) {
            p = 1.0f - p;
        }
    }
    Write(i, s.from + (s.to - s.from) * p);
}

bool MotionRunner::Write(std::uint32_t i, Vector3 v) {
    Slot& sl = At(i);
    detail::MotionBinding& b = sl.b;
    if (b.kind == detail::MotionTarget::None) return true;
    if (b.owner.raw() && !b.owner) {
        Discard(i);
        return false;
    }
    switch (b.kind) {
        case detail::MotionTarget::Float:
            b.setFloat(v.x);
            break;
        case detail::MotionTarget::Vector:
            b.setVector(v);
            break;
        case detail::MotionTarget::Position:
            b.transform->set_position(v);
            break;
        case detail::MotionTarget::LocalPosition:
            b.transform->set_localPosition(v);
            break;
        case detail::MotionTarget::LocalScale:
            b.transform->set_localScale(v);
            break;
        case detail::MotionTarget::None:
            break;
    }
    return true;
}

void MotionRunner::Finish(std::uint32_t i) {
    const std::uint64_t serial = At(i).serial;
    {
        const detail::MotionSettings& s = At(i).s;
        float p = 1.0f;
        if (s.loopType == LoopType::Yoyo && s.loops % 2 == 0) p = 0.0f;
        if (!Write(i, s.from + (s.to - s.from) * p)) return;
    }
    Slot& sl = At(i);
    if (sl.serial != serial || sl.state != State::Running) return;  // the setter ended it
    sl.state = State::Dead;
    std::function<void()> done = std::move(sl.s.onComplete);
    if (done) done();
    ResumeAwaiters(i, serial);
}

void MotionRunner::Discard(std::uint32_t i) {
    At(i).state = State::Dead;
    Log::Warning("Motion stopped: its target was destroyed");
    AbandonAwaiters(i);
}

void MotionRunner::ResumeAwaiters(std::uint32_t i, std::uint64_t serial) {
    for (;;) {
        Slot& sl = At(i);
        if (sl.serial != serial || !sl.head) return;
        MotionAwaiter* a = sl.head;
        std::coroutine_handle<> frame = a->frame_;
        Unlink(a);
        frame.resume();  // may end, schedule or stop motions
    }
}

void MotionRunner::AbandonAwaiters(std::uint32_t i) {
    while (MotionAwaiter* a = At(i).head) {
        std::coroutine_handle<> frame = a->frame_;
        Unlink(a);
        frame.destroy();  // it can never resume; destroying it may end more frames or motions
    }
}

void MotionRunner::Cancel(const MotionHandle& h) {
    if (!IsActive(h)) {
        Log::Warning("Motion cancel ignored: the motion is not active");
        return;
    }
    ++busy_;
    Slot& sl = At(h.index_);
    sl.state = State::Dead;
    std::function<void()> cancelled = std::move(sl.s.onCancel);
    if (cancelled) cancelled();
    ResumeAwaiters(h.index_, h.serial_);
    --busy_;
    ReleaseDeadIfIdle();
}

void MotionRunner::Complete(const MotionHandle& h) {
    if (!IsActive(h)) {
        Log::Warning("Motion complete ignored: the motion is not active");
        return;
    }
    if (At(h.index_).s.loops < 0) {
        Log::Warning("Motion complete refused: the motion loops for ever");
        return;
    }
    ++busy_;
    Finish(h.index_);
    --busy_;
    ReleaseDeadIfIdle();
}

void MotionRunner::StopAll() {
    ++stopEpoch_;
    ++busy_;
    const std::uint32_t n = highWater_;
    for (std::uint32_t i = 0; i < n; ++i)
        if (At(i).state == State::Running) At(i).state = State::Dead;
    // Destroying a frame may schedule new motions; those survive.
    for (std::uint32_t i = 0; i < n; ++i) AbandonAwaiters(i);
    --busy_;
    ReleaseDeadIfIdle();
}

void MotionRunner::ReleaseDeadIfIdle() {
    if (busy_ > 0) return;
    for (std::uint32_t i = 0; i < highWater_; ++i) {
        Slot& sl = At(i);
        if (sl.state == State::Dead && !sl.head) Release(i);
    }
}

void MotionRunner::Link(MotionAwaiter* a) {
    Slot& sl = At(a->handle_.index_);
    a->prev_ = sl.tail;
    a->next_ = nullptr;
    if (sl.tail)
        sl.tail->next_ = a;
    else
        sl.head = a;
    sl.tail = a;
    a->linked_ = true;
}

void MotionRunner::Unlink(MotionAwaiter* a) {
    Slot& sl = At(a->handle_.index_);
    if (a->prev_)
        a->prev_->next_ = a->next_;
    else
        sl.head = a->next_;
    if (a->next_)
        a->next_->prev_ = a->prev_;
    else
        sl.tail = a->prev_;
    a->prev_ = a->next_ = nullptr;
    a->linked_ = false;
}

// ---------------------------------------------------------------------------------------------

MotionHandle detail::ScheduleMotion(MotionSettings&& settings, MotionBinding&& binding) {
    return Runtime::Current().Get<MotionRunner>().Schedule(std::move(settings), std::move(binding));
}

bool MotionHandle::IsActive() const {
    MotionRunner* r = MotionRunner::Active();
    return r && r->IsActive(*this);
}

void MotionHandle::Cancel() const {
    if (MotionRunner* r = MotionRunner::Active())
        r->Cancel(*this);
    else
        Log::Warning("Motion cancel ignored: the motion is not active");
}

void MotionHandle::Complete() const {
    if (MotionRunner* r = MotionRunner::Active())
        r->Complete(*this);
    else
        Log::Warning("Motion complete ignored: the motion is not active");
}

MotionAwaiter MotionHandle::operator co_await() const {
    return MotionAwaiter(*this);
}
MotionAwaiter MotionHandle::ToAwaiter() const {
    return MotionAwaiter(*this);
}

MotionAwaiter::MotionAwaiter(MotionAwaiter&& other) noexcept : handle_(other.handle_) {
    assert(!other.linked_ && "a motion awaiter cannot move while a coroutine waits on it");
}

MotionAwaiter::~MotionAwaiter() {
    if (linked_)
        if (MotionRunner* r = MotionRunner::Active()) r->Unlink(this);
}

void MotionAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    frame_ = h;
    MotionRunner* r = MotionRunner::Active();
    if (r && r->IsActive(handle_)) {
        r->Link(this);
        return;
    }
    // await_ready saw it active and nothing ran in between; keep the coroutine going regardless.
    h.resume();
}

void Motion::StopAll() {
    if (MotionRunner* r = MotionRunner::Active()) r->StopAll();
}

int Motion::ActiveCount() {
    MotionRunner* r = MotionRunner::Active();
    return r ? r->ActiveCount() : 0;
}

int Motion::Capacity() {
    MotionRunner* r = MotionRunner::Active();
    return r ? r->Capacity() : 0;
}

}  // namespace engine
