#pragma once
// Waiting routines as C++20 coroutines. A behaviour starts one with
// startRoutine(); inside, `co_await WaitForSeconds{t}` waits t seconds of
// scaled time, `co_await NextFrame{}` one frame, and `co_await op` an
// asynchronous operation. A routine runs until its first wait at once.
#include "engine/core/Ref.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class Behaviour;

struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};

// Anything a routine can wait on until it is done (scene loads, file requests).
class Awaitable {
public:
    virtual ~Awaitable() = default;
    virtual bool isDone() const = 0;
};

enum class WaitKind { None, Seconds, Frame, Until };

class Routine {
public:
    struct promise_type {
        Ref<Behaviour> owner;
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        double resumeAt = 0.0;
        bool armed = false;
        std::uint64_t waitFrame = 0;
        const Awaitable* until = nullptr;
        bool stopped = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            armed = false;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            armed = false;
            return {};
        }
        std::suspend_always await_transform(const Awaitable& op) {
            wait = WaitKind::Until;
            until = &op;
            armed = false;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine to whoever runs it.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

} // namespace eng
