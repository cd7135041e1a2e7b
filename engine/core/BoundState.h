#pragma once
// The state behind a static facade (time, input, application): the running
// engine binds its own; with none bound, an idle default answers.
namespace eng {

template <class State> class BoundState {
public:
    static void bind(State* state) { bound_ = state; }
    static State& get() {
        static State idle;
        return bound_ != nullptr ? *bound_ : idle;
    }

private:
    static inline State* bound_ = nullptr;
};

} // namespace eng
