#pragma once
// The operations of a behaviour that may be called by name: by timed calls,
// by button wiring and by the runner's "call" step. Each class lists its own.
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Behaviour;

using Value = std::variant<bool, int, float, std::string>;

class BadArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Operation {
    std::string_view name;
    std::size_t arity;
    void (*call)(Behaviour& target, std::span<const Value> args);
};

class Operations {
public:
    Operations() = default;
    Operations(std::initializer_list<Operation> ops) : ops_(ops) {}
    // Extends a base class's table.
    Operations(const Operations& base, std::initializer_list<Operation> ops) : ops_(base.ops_) {
        ops_.insert(ops_.end(), ops.begin(), ops.end());
    }

    const Operation* find(std::string_view name, std::size_t arity) const {
        for (const auto& op : ops_) {
            if (op.arity == arity && op.name == name) {
                return &op;
            }
        }
        return nullptr;
    }
    bool has(std::string_view name) const {
        for (const auto& op : ops_) {
            if (op.name == name) {
                return true;
            }
        }
        return false;
    }
    const std::vector<Operation>& all() const { return ops_; }

private:
    std::vector<Operation> ops_;
};

namespace detail {

template <class T> T convertArgument(const Value& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        if (auto* b = std::get_if<bool>(&v)) {
            return *b;
        }
        throw BadArgument("expected true or false");
    } else if constexpr (std::is_same_v<U, int>) {
        if (auto* i = std::get_if<int>(&v)) {
            return *i;
        }
        throw BadArgument("expected a whole number");
    } else if constexpr (std::is_same_v<U, float>) {
        if (auto* f = std::get_if<float>(&v)) {
            return *f;
        }
        if (auto* i = std::get_if<int>(&v)) {
            return static_cast<float>(*i);
        }
        throw BadArgument("expected a number");
    } else {
        static_assert(std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>,
                      "operations take bool, int, float or text");
        if (auto* s = std::get_if<std::string>(&v)) {
            return U(*s);
        }
        throw BadArgument("expected a text");
    }
}

template <auto Method> struct MethodTraits;

template <class C, class... A, void (C::*Method)(A...)> struct MethodTraits<Method> {
    using Class = C;
    static constexpr std::size_t arity = sizeof...(A);
    static void call(Behaviour& target, std::span<const Value> args) {
        callWith(static_cast<C&>(target), args, std::index_sequence_for<A...>{});
    }
    template <std::size_t... I>
    static void callWith(C& target, [[maybe_unused]] std::span<const Value> args,
                         std::index_sequence<I...>) {
        (target.*Method)(convertArgument<A>(args[I])...);
    }
};

} // namespace detail

// operation<&GameManager1::OnFailAfter>("OnFailAfter")
template <auto Method> Operation operation(std::string_view name) {
    using Traits = detail::MethodTraits<Method>;
    return Operation{name, Traits::arity, &Traits::call};
}

} // namespace eng
