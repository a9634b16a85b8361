#pragma once
// Cancellation of frame-loop waits: a source sets its tokens; waits notice at their next pass.

#include <atomic>
#include <exception>
#include <memory>

namespace engine {

/// How a canceled wait (and a task that does not catch it) ends.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {
struct CancelState {
    std::atomic<bool> canceled{false};
    std::atomic<bool> disposed{false};
};
}  // namespace detail

/// A view of a source's flag. A default token is never canceled. Any thread may read it.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const {
        return state_ && state_->canceled.load(std::memory_order_acquire);
    }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state_;
};

/// Copies refer to the same source. Dispose keeps the flag as it is: canceled tokens stay canceled,
/// others can no longer be canceled; Cancel after Dispose does nothing.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
    void Cancel() {
        if (!state_->disposed.load(std::memory_order_acquire))
            state_->canceled.store(true, std::memory_order_release);
    }
    void Dispose() { state_->disposed.store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return state_->canceled.load(std::memory_order_acquire); }
    CancellationToken Token() const { return CancellationToken(state_); }
    bool operator==(const CancellationTokenSource& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
