#include "engine/core/Object.h"

#include <vector>

namespace eng {
// The slots: handles (read on every Ref use) and, alongside, what each slot
// held last. The handle list's place is published to Object for its inline
// reads whenever it moves.
struct HandleTableAccess {
    // What a slot last held, for the message of a failed use.
    struct Retired {
        std::string description;
        std::uint32_t generation = 0; // the generation it was retired at
    };

    std::vector<Object::Handle> handles;
    std::vector<Retired> retired;
    std::vector<std::uint32_t> free;

    HandleTableAccess() = default;
    HandleTableAccess(const HandleTableAccess&) = delete;
    HandleTableAccess& operator=(const HandleTableAccess&) = delete;
    ~HandleTableAccess() {
        Object::handles_ = nullptr;
        Object::handleCount_ = 0;
    }

    void publish() {
        Object::handles_ = handles.data();
        Object::handleCount_ = static_cast<std::uint32_t>(handles.size());
    }
};

namespace {

HandleTableAccess& table() {
    static HandleTableAccess t;
    return t;
}

} // namespace

Object::Object() {
    claimSlot();
}

Object::Object(const Object&) {
    claimSlot();
}

Object::~Object() {
    // describe() is pure virtual here and the derived part is already gone, so no description can
    // be taken. Calling retireHandle() earlier keeps one, and makes this release do nothing.
    releaseSlot({});
}

void Object::claimSlot() {
    auto& t = table();
    if (t.free.empty()) {
        t.handles.emplace_back();
        t.retired.emplace_back();
        slot_ = static_cast<std::uint32_t>(t.handles.size() - 1);
        t.publish();
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Handle& h = t.handles[slot_];
    h.object = this;
    generation_ = h.generation;
}

void Object::retireHandle() {
    if (generation_ != 0) {
        releaseSlot(describe());
    }
}

void Object::releaseSlot(std::string description) {
    auto& t = table();
    if (generation_ == 0 || slot_ >= t.handles.size()) {
        return;
    }
    Handle& h = t.handles[slot_];
    if (h.generation != generation_) {
        return;
    }
    HandleTableAccess::Retired& r = t.retired[slot_];
    r.description = std::move(description);
    r.generation = generation_;
    h.object = nullptr;
    ++h.generation;
    if (h.generation == 0) {
        h.generation = 1;
    }
    t.free.push_back(slot_);
    generation_ = 0;
}

std::string Object::describeRetired(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table();
    if (generation == 0 || slot >= t.retired.size()) {
        return {};
    }
    // An older handle to a reused slot must not be told about a later tenant.
    const HandleTableAccess::Retired& r = t.retired[slot];
    return r.generation == generation ? r.description : std::string();
}

} // namespace eng
