#pragma once
// Where components live. Components of one size share slabs, handed out in
// order, so the behaviours a frame walks lie close together in memory instead
// of scattered between their objects, names and lists. The engine runs on one
// thread; so does this.
#include <cstddef>

namespace eng::detail {

void* allocateComponent(std::size_t size);
void freeComponent(void* memory, std::size_t size) noexcept;

} // namespace eng::detail
