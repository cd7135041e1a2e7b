/*
 * Component memory is pooled by size: a request is rounded up to a multiple of the granule, and
 * each resulting size class hands out slots from its own slabs. Freed slots go on a list inside
 * their class and are reused before new ones are carved. Sizes of zero or above the pooled limit,
 * and builds with pooling off, use the global heap.
 */
#include "engine/core/ComponentMemory.h"

#include <array>
#include <new>
#include <vector>

// Under the address sanitizer every component gets its own allocation, so a
// use after destroy is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SNOWBOUND_POOL_COMPONENTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNOWBOUND_POOL_COMPONENTS 0
#endif
#endif
#ifndef SNOWBOUND_POOL_COMPONENTS
#define SNOWBOUND_POOL_COMPONENTS 1
#endif

namespace eng::detail {
namespace {

// Slot sizes are multiples of the strictest ordinary alignment, so each slot suits any type that
// isn't over-aligned.
constexpr std::size_t granule = alignof(std::max_align_t);
constexpr std::size_t largestPooled = 512;
constexpr std::size_t slabBytes = 64 * 1024;
constexpr std::size_t classCount = largestPooled / granule;

// The link is stored in the freed slot itself, so the list needs no memory of its own.
struct FreeSlot {
    FreeSlot* next;
};

// One size class: slots carved from slabs in address order, freed ones reused first.
class SizeClass {
public:
    void* take(std::size_t slotSize) {
        if (free_ != nullptr) {
            FreeSlot* slot = free_;
            free_ = slot->next;
            return slot;
        }
        // Both pointers start null, so the first request also gets a slab here.
        if (next_ == end_) {
            std::byte* slab = static_cast<std::byte*>(::operator new(slabBytes));
            slabs_.push_back(slab);
            next_ = slab;
            // Rounded down to whole slots: 48-byte slots fit 1365 times, ending at byte 65520 and
            // leaving the last 16 bytes unused.
            end_ = slab + slabBytes / slotSize * slotSize;
        }
        void* slot = next_;
        next_ += slotSize;
        return slot;
    }
    void give(void* memory) noexcept { free_ = ::new (memory) FreeSlot{free_}; }

private:
    FreeSlot* free_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::vector<std::byte*> slabs_; // kept for the life of the program
};

std::size_t classOf(std::size_t size) {
    // With a granule of 16, sizes 1 to 16 give class 0, 17 gives 1 and 512 gives 31. Zero would
    // wrap around, so callers keep it out.
    return (size + granule - 1) / granule - 1;
}

std::array<SizeClass, classCount>& sizeClasses() {
    static std::array<SizeClass, classCount> classes;
    return classes;
}

} // namespace

void* allocateComponent(std::size_t size) {
    if (!SNOWBOUND_POOL_COMPONENTS || size == 0 || size > largestPooled) {
        return ::operator new(size);
    }
    const std::size_t index = classOf(size);
    // The slot has the full size of its class: 40 bytes fall in class 2 and get 48.
    return sizeClasses()[index].take((index + 1) * granule);
}

void freeComponent(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
    // This test must match the one in allocateComponent, and size must be the size asked for
    // there, or memory would go back to the wrong place.
    if (!SNOWBOUND_POOL_COMPONENTS || size == 0 || size > largestPooled) {
        ::operator delete(memory);
        return;
    }
    sizeClasses()[classOf(size)].give(memory);
}

} // namespace eng::detail
