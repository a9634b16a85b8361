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
/// Recycled heap blocks by size class, per thread, for memory that comes and goes every frame (Temp and
/// TempJob buffers, task states and frames): once a size has been used, taking a block of it again costs
/// no heap. A block may be given back on another thread than the one that took it. Blocks are aligned
/// as operator new aligns.
void* TakeBlock(std::size_t bytes);
void GiveBlock(void* block, std::size_t bytes) noexcept;
/// Makes sure that at least `bytes` of small blocks not yet cut can be taken on this thread without going
/// to the heap (a scene about to be played calls it: its routines and buffers peak in play).
void ReserveBlockRoom(std::size_t bytes);

/// Allocator handing out recycled blocks, for allocate_shared and containers.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace detail

/// A fixed-size buffer, value-initialised (zero-filled for plain records). Temp buffers are meant to live
/// for one call; Dispose on an empty one does nothing. Small Temp buffers of plain records (a query's one
/// command, its few hits) live inside the array itself; larger ones use recycled blocks.
template <class T>
class NativeArray {
    static_assert(std::is_default_constructible_v<T>);
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr std::size_t kInlineBytes = 64;
    static constexpr bool kCanInline = std::is_trivially_copyable_v<T> && sizeof(T) <= kInlineBytes;

public:
    NativeArray() = default;
    NativeArray(std::size_t length, Allocator allocator = Allocator::TempJob, bool clearMemory = true)
        : pooled_(allocator != Allocator::Persistent) {
        (void)clearMemory;  // always cleared: unused result slots must read as empty
        if (length == 0) return;
        void* raw;
        if (pooled_ && kCanInline && length * sizeof(T) <= kInlineBytes)
            raw = inline_;
        else
            raw = pooled_ ? detail::TakeBlock(length * sizeof(T)) : ::operator new(length * sizeof(T));
        data_ = static_cast<T*>(raw);
        for (std::size_t i = 0; i < length; ++i) ::new (static_cast<void*>(data_ + i)) T();
        length_ = length;
    }
    NativeArray(NativeArray&& o) noexcept { Take(o); }
    NativeArray& operator=(NativeArray&& o) noexcept {
        if (this != &o) {
            Dispose();
            Take(o);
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
        if (IsInline()) {
        } else if (pooled_) {
            detail::GiveBlock(data_, length_ * sizeof(T));
        } else {
            ::operator delete(data_);
        }
        data_ = nullptr;
        length_ = 0;
    }
    T* begin() { return data_; }
    T* end() { return data_ + length_; }

private:
    bool IsInline() const { return static_cast<const void*>(data_) == static_cast<const void*>(inline_); }
    void Take(NativeArray& o) noexcept {
        pooled_ = o.pooled_;
        length_ = o.length_;
        if (o.IsInline()) {
            // Plain records: the bytes are the values.
            std::memcpy(inline_, o.inline_, length_ * sizeof(T));
            data_ = reinterpret_cast<T*>(inline_);
        } else {
            data_ = o.data_;
        }
        o.data_ = nullptr;
        o.length_ = 0;
    }

    T* data_ = nullptr;
    std::size_t length_ = 0;
    bool pooled_ = true;
    alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) unsigned char inline_[kCanInline ? kInlineBytes : 1];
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
