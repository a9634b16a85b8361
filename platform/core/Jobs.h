#pragma once
// The job facade: a batch over indexes scheduled and completed at once, and short-lived buffers.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>

namespace engine {

enum class Allocator { Temp, TempJob, Persistent };

/// A fixed-size buffer. Temp buffers are meant to live for one call; Dispose on an empty one does nothing.
template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T> || std::is_default_constructible_v<T>);

public:
    NativeArray() = default;
    NativeArray(std::size_t length, Allocator = Allocator::TempJob, bool clearMemory = true) : length_(length) {
        data_ = std::make_unique<T[]>(length);  // value-initialised: zero-filled
        (void)clearMemory;
    }
    NativeArray(NativeArray&&) noexcept = default;
    NativeArray& operator=(NativeArray&&) noexcept = default;
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t Length() const { return length_; }
    bool IsCreated() const { return data_ != nullptr; }
    void Dispose() {
        data_.reset();
        length_ = 0;
    }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + length_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t length_ = 0;
};

/// A scheduled batch; Complete() waits for it (work already ran when scheduling on the main thread).
class JobHandle {
public:
    void Complete() {}
    bool IsCompleted() const { return true; }
};

class Jobs {
public:
    /// Runs `body(index)` for 0..count-1, spread over the worker pool in batches of batchSize.
    static JobHandle ScheduleParallelFor(int count, int batchSize, const std::function<void(int)>& body);
    /// Runs `body()` once (a one-element job).
    static JobHandle Schedule(const std::function<void()>& body);
};

}  // namespace engine
