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
    // Empty when `args` suit the operation, else what is wrong with them.
    std::string (*checkArguments)(std::span<const Value> args);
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

// By value: an operation taking `const std::string&` gets a fresh copy.
template <class T> std::remove_cvref_t<T> convertArgument(const Value& v) {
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
    static std::string checkArguments(std::span<const Value> args) {
        if (args.size() != arity) {
            return "takes " + std::to_string(arity) + (arity == 1 ? " argument" : " arguments") +
                   ", not " + std::to_string(args.size());
        }
        try {
            convertAll(args, std::index_sequence_for<A...>{});
        } catch (const BadArgument& error) {
            return error.what();
        }
        return {};
    }
    template <std::size_t... I>
    static void convertAll([[maybe_unused]] std::span<const Value> args,
                           std::index_sequence<I...>) {
        (static_cast<void>(convertArgument<A>(args[I])), ...);
    }
};

// The member's own name, read from the compiler's name of this template
// instance: "... [with auto Method = &GameManager1::StartGame; ...]" (GCC) or
// "... [Method = &GameManager1::StartGame]" (clang).
template <auto Method> constexpr std::string_view prettyName() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view memberNameIn(std::string_view pretty) {
    constexpr std::string_view key = "Method = ";
    const auto start = pretty.find(key);
    if (start == std::string_view::npos) {
        return {};
    }
    std::string_view rest = pretty.substr(start + key.size());
    rest = rest.substr(0, rest.find_first_of(";]"));
    const auto scope = rest.rfind("::");
    return scope == std::string_view::npos ? std::string_view{} : rest.substr(scope + 2);
}

} // namespace detail

// The name an operation is called by: the member's own name, so it is written
// once. operationName<&GameManager1::StartGame>() is "StartGame"; an overload
// picked with a cast has the same name as its siblings.
template <auto Method> constexpr std::string_view operationName() {
    constexpr std::string_view name = detail::memberNameIn(detail::prettyName<Method>());
    static_assert(!name.empty(), "cannot read the operation's name from its member pointer");
    return name;
}

// One operation per member, at a fixed address: timed calls keep a pointer to it.
template <auto Method>
inline constexpr Operation operationOf{operationName<Method>(), detail::MethodTraits<Method>::arity,
                                       &detail::MethodTraits<Method>::call,
                                       &detail::MethodTraits<Method>::checkArguments};

// An entry of an operation table: eng::operation<&GameManager1::OnFailAfter>().
template <auto Method> constexpr Operation operation() {
    return operationOf<Method>;
}

} // namespace eng
