/*
 * Gives each Object a slot in one shared table and a generation number, which together form its
 * handle. Releasing a slot raises its generation, so old handles stop resolving even after the
 * slot is reused. The table has no lock, so objects must not be created, released or looked up on
 * several threads at once.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1 because generation 0 means "no handle" throughout.
    std::uint32_t generation = 1;
    // What the slot held at generation `describedGeneration`, the last one retired.
    std::string lastDescription;
    std::uint32_t describedGeneration = 0;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

SlotTable& table() {
    // Built on first use, so objects created during static initialization find it ready.
    static SlotTable t;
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
        t.slots.emplace_back();
        slot_ = static_cast<std::uint32_t>(t.slots.size() - 1);
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[slot_];
    s.object = this;
    generation_ = s.generation;
}

void Object::retireHandle() {
    if (generation_ != 0) {
        releaseSlot(describe());
    }
}

void Object::releaseSlot(std::string description) {
    auto& t = table();
    if (generation_ == 0 || slot_ >= t.slots.size()) {
        return;
    }
    Slot& s = t.slots[slot_];
    if (s.generation != generation_) {
        return;
    }
    s.lastDescription = std::move(description);
    s.describedGeneration = generation_;
    s.object = nullptr;
    // After a release at generation 1 the slot stands at 2: a handle with 1 resolves to null but
    // can still be described.
    ++s.generation;
    if (s.generation == 0) {
        s.generation = 1;
    }
    t.free.push_back(slot_);
    generation_ = 0;
}

Object* Object::resolve(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table();
    if (generation == 0 || slot >= t.slots.size()) {
        return nullptr;
    }
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::string Object::describeRetired(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table();
    if (generation == 0 || slot >= t.slots.size()) {
        return {};
    }
    // An older handle to a reused slot must not be told about a later tenant.
    const Slot& s = t.slots[slot];
    return s.describedGeneration == generation ? s.lastDescription : std::string();
}

} // namespace eng
