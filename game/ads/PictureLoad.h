#pragma once
// The picture load the consent, splash and privacy screens share, a routine
// the screen starts on itself: a 512 x 512 texture without mip maps, the
// request of `address`, then the picture in the texture (at its own size) and
// the image of `panel` enabled with a sprite of the whole texture, pivot at
// the centre and 128 pixels per unit; then `whenLoaded`, if given.
//
// A failed request prints "filenotfound" followed by the error text; bytes
// that are no picture are an error naming `reader` and the address. Either
// way the panel keeps its look and `whenLoaded` is not called. A panel
// without an image only gets `whenLoaded`.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view FileNotFound = "filenotfound";

namespace PictureLoad {
inline constexpr int StartSize = 512;
inline constexpr float PixelsPerUnit = 128.0f;
} // namespace PictureLoad

eng::Routine loadPicture(std::string reader, std::string address, eng::Ref<eng::GameObject> panel,
                         std::function<void()> whenLoaded = {});
