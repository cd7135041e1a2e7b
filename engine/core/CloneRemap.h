#pragma once
// While an object tree is being copied, every reference copied along with it is
// noted; afterwards those that pointed into the original tree are pointed at
// the matching part of the copy.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Object;
class RefBase;

class CloneRemap {
public:
    CloneRemap();
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    void map(const Object& original, const Object& copy);
    // Points the noted references at the copies; ends the noting.
    void apply();

    static void noteCopy(RefBase* ref);
    static void forget(RefBase* ref);

private:
    static std::uint64_t key(std::uint32_t slot, std::uint32_t generation) {
        return (std::uint64_t(slot) << 32) | generation;
    }
    std::unordered_map<std::uint64_t, std::uint64_t> copies_;
    std::unordered_set<RefBase*> noted_;
    CloneRemap* previous_ = nullptr;
    static CloneRemap* active_;
};

} // namespace eng
