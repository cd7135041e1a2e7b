/*
 * Fetches a picture by web request, decodes it into a texture and shows it as a sprite on a
 * panel's image. The routine waits once, for the request, and a failed request or decoding ends it
 * before the panel is touched.
 */
#include "game/ads/PictureLoad.h"

#include "engine/app/WebRequest.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>
#include <span>

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

void showOn(eng::GameObject& panel, const std::shared_ptr<eng::Texture2D>& texture) {
    eng::Image* image = panel.getComponent<eng::Image>();
    if (image == nullptr) {
        return;
    }
    image->setEnabled(true);
    // Measured after loadImage() has given the texture the picture's size: 256 x 128 pixels make a
    // sprite of 2 x 1 units.
    const eng::Rect whole{0, 0, static_cast<float>(texture->width()),
                          static_cast<float>(texture->height())};
    image->sprite =
        eng::Sprite::create(texture, whole, eng::Vec2(0.5f, 0.5f), PictureLoad::PixelsPerUnit);
}

} // namespace

// The parameters are values, since references to a caller's strings could dangle once the routine
// is suspended.
eng::Routine loadPicture(std::string reader, std::string address, eng::Ref<eng::GameObject> panel,
                         std::function<void()> whenLoaded) {
    auto texture =
        std::make_shared<eng::Texture2D>(PictureLoad::StartSize, PictureLoad::StartSize, false);
    const std::shared_ptr<eng::WebRequest> request = eng::WebRequest::get(address);
    co_await *request;
    if (request->failed()) {
        eng::Debug::log(std::string(FileNotFound) + request->error());
        co_return;
    }
    if (!texture->loadImage(bytesOf(request->data()))) {
        eng::Debug::logError(reader + ": " + address +
                             " is no JPEG or PNG picture; its panel keeps its look");
        co_return;
    }
    showOn(*panel, texture);
    if (whenLoaded) {
        whenLoaded();
    }
}
