#include "game/state/StrictJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Fault = StrictJson::Error::Fault;

// An ordered object's keys are searched where they stand up to this many;
// a larger object gets an index of its keys, so a huge one stays linear.
constexpr std::size_t keysSearchedInPlace = 16;

std::string describe(Fault fault, const std::string& key, std::size_t depthLimit) {
    if (fault == Fault::KeyTwice) {
        // The dump quotes the key and escapes control characters.
        return "key " + nlohmann::json(key).dump() + " appears twice in one object";
    }
    return "arrays and objects nest deeper than " + std::to_string(depthLimit) + " levels";
}

// Builds the document from the parser's events, checking each key as it
// comes against the keys its object already holds.
template <class Json> class DocumentBuilder {
public:
    using String = typename Json::string_t;
    using Object = typename Json::object_t;

    explicit DocumentBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(typename Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(typename Json::number_float_t value, const String&) {
        return place(Json(value));
    }
    bool string(String& value) { return place(Json(std::move(value))); }
    bool binary(typename Json::binary_t& value) { return place(Json(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(String& key);

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    Json take() { return std::move(root_); }

private:
    struct Open {
        Json* value;
        std::unique_ptr<std::unordered_set<String>> index; // a large ordered object's keys
    };

    // Where the next value goes: the slot its key made, a new element of the
    // open array, or the document itself.
    Json& nextSlot() {
        if (open_.empty()) {
            return root_;
        }
        Json& container = *open_.back().value;
        if (container.is_array()) {
            return container.template get_ref<typename Json::array_t&>().emplace_back();
        }
        return *keyed_;
    }
    bool place(Json&& value) {
        nextSlot() = std::move(value);
        return true;
    }
    bool open(typename Json::value_t type) {
        Json& slot = nextSlot();
        if (open_.size() == maxDepth_) {
            fail(Fault::TooDeep, {});
        }
        slot = Json(type);
        open_.push_back({&slot, nullptr});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    bool alreadyIn(Open& object, const Object& members, const String& key);

    [[noreturn]] void fail(Fault fault, const String& key) const {
        std::optional<std::size_t> element;
        if (!open_.empty() && open_.front().value->is_array() && !open_.front().value->empty()) {
            element = open_.front().value->size() - 1;
        }
        throw StrictJson::Error(fault, key, element, maxDepth_);
    }

    std::size_t maxDepth_;
    Json root_;
    std::vector<Open> open_; // the arrays and objects open, outermost first
    Json* keyed_ = nullptr;  // the slot the last key made in the open object
};

// An ordered object is a list of members: a lookup walks it, so a large one
// is looked up in its own index instead.
template <class Json>
bool DocumentBuilder<Json>::alreadyIn(Open& object, const Object& members, const String& key) {
    if (members.size() < keysSearchedInPlace) {
        return std::any_of(members.begin(), members.end(),
                           [&](const auto& member) { return member.first == key; });
    }
    if (!object.index) {
        object.index = std::make_unique<std::unordered_set<String>>();
        for (const auto& member : members) {
            object.index->insert(member.first);
        }
    }
    return !object.index->insert(key).second;
}

template <class Json> bool DocumentBuilder<Json>::key(String& key) {
    Open& object = open_.back();
    auto& members = object.value->template get_ref<Object&>();
    if constexpr (requires { typename Object::Container; }) {
        if (alreadyIn(object, members, key)) {
            fail(Fault::KeyTwice, key);
        }
        auto& list = static_cast<typename Object::Container&>(members);
        keyed_ = &list.emplace_back(std::move(key), nullptr).second;
    } else {
        // try_emplace leaves the key alone when it is there already.
        const auto [member, added] = members.try_emplace(std::move(key));
        if (!added) {
            fail(Fault::KeyTwice, key);
        }
        keyed_ = &member->second;
    }
    return true;
}

} // namespace

StrictJson::Error::Error(Fault fault, std::string key, std::optional<std::size_t> topElement,
                         std::size_t depthLimit)
    : std::runtime_error(describe(fault, key, depthLimit)), fault_(fault), key_(std::move(key)),
      topElement_(topElement), depthLimit_(depthLimit) {}

template <class Json> Json StrictJson::parse(std::string_view text, std::size_t maxDepth) {
    DocumentBuilder<Json> builder(maxDepth);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

template nlohmann::json StrictJson::parse<nlohmann::json>(std::string_view, std::size_t);
template nlohmann::ordered_json StrictJson::parse<nlohmann::ordered_json>(std::string_view,
                                                                          std::size_t);
