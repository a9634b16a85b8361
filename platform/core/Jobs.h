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

namespace detail {
/// Memory of Temp and TempJob buffers. A released block is kept for the next buffer of the same byte size
/// on the same thread (a few dozen at most), so the buffers of per-frame queries reach the heap only on
/// their first use. Blocks are aligned as operator new aligns.
void* TakeTempBlock(std::size_t bytes);
void GiveTempBlock(void* block, std::size_t bytes);
}  // namespace detail

/// A fixed-size buffer, value-initialised (zero-filled for plain records). Temp buffers are meant to live
/// for one call; Dispose on an empty one does nothing.
template <class T>
class NativeArray {
    static_assert(std::is_default_constructible_v<T>);
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    NativeArray() = default;
    NativeArray(std::size_t length, Allocator allocator = Allocator::TempJob, bool clearMemory = true)
        : pooled_(allocator != Allocator::Persistent) {
        (void)clearMemory;  // always cleared: unused result slots must read as empty
        if (length == 0) return;
        void* raw = pooled_ ? detail::TakeTempBlock(length * sizeof(T)) : ::operator new(length * sizeof(T));
        data_ = static_cast<T*>(raw);
        for (std::size_t i = 0; i < length; ++i) ::new (static_cast<void*>(data_ + i)) T();
        length_ = length;
    }
    NativeArray(NativeArray&& o) noexcept : data_(o.data_), length_(o.length_), pooled_(o.pooled_) {
        o.data_ = nullptr;
        o.length_ = 0;
    }
    NativeArray& operator=(NativeArray&& o) noexcept {
        if (this != &o) {
            Dispose();
            data_ = o.data_;
            length_ = o.length_;
            pooled_ = o.pooled_;
            o.data_ = nullptr;
            o.length_ = 0;
        }
        return *this;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;
    ~NativeArray() { Dispose(); }

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t Length() const { return length_; }
    bool IsCreated() const { return data_ != nullptr; }
    void Dispose() {
        if (!data_) return;
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (std::size_t i = 0; i < length_; ++i) data_[i].~T();
        if (pooled_)
            detail::GiveTempBlock(data_, length_ * sizeof(T));
        else
            ::operator delete(data_);
        data_ = nullptr;
        length_ = 0;
    }
    T* begin() { return data_; }
    T* end() { return data_ + length_; }

private:
    T* data_ = nullptr;
    std::size_t length_ = 0;
    bool pooled_ = true;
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
