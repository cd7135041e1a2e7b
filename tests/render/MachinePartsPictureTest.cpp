// Pictures of the excavator at the loading level, taken from the player's
// view (app::screenshotView) as `--screenshot` takes them: its boom, arm and
// bucket show in their own colours where their transforms put them, and a
// swing of the cab, dragged as a player drags it, carries them across the
// picture.
#include "app/ScreenshotView.h"
#include "content/BuildOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "tests/render/support/Offscreen.h"
#include "tests/render/support/PictureSpot.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

using eng::gl::Picture;

using PartsPicturePoint = render_testing::PictureSpot;

constexpr std::array<const char*, 3> partsPictureArm{"Excavator/Cab/Boom", "Excavator/Cab/Boom/Arm",
                                                     "Excavator/Cab/Boom/Arm/Bucket"};

// Whether a pixel shows a colour as the renderer lights it: the same hue
// (channels in the same proportions), anywhere from the shade to full sun.
bool partsPictureShows(Picture::Pixel pixel, eng::Color colour) {
    const float brightest = std::max({colour.r, colour.g, colour.b});
    const float seen = static_cast<float>(std::max({pixel.r, pixel.g, pixel.b}));
    if (seen < 0.35f * brightest * 255.0f || seen > brightest * 255.0f + 8.0f) {
        return false;
    }
    const float gap = std::abs(static_cast<float>(pixel.r) / seen - colour.r / brightest) +
                      std::abs(static_cast<float>(pixel.g) / seen - colour.g / brightest) +
                      std::abs(static_cast<float>(pixel.b) / seen - colour.b / brightest);
    return gap < 0.2f;
}

class MachinePartsPicture : public render_testing::OffscreenEngineTest<320, 180> {
protected:
    void SetUp() override {
        OffscreenEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        GlobalScripts::CurrLevelIndex = 2; // loading: the excavator in its operating mode
        start(content::buildOrder(), "Snow_GP");
        seconds(0.6);
        click("Canvas/PlayButton");
        seconds(0.5);
    }
    // The cab's drag, held for a number of frames and let go.
    void swing(float value, int count) {
        kits::controls::OnScreenControls::setAxis("Mouse X", value);
        frames(count);
        kits::controls::OnScreenControls::setAxis("Mouse X", 0.0f);
        frames(1);
    }
    Picture take() { return renderer().draw(engine(), app::screenshotView(engine())); }
    // Where a part of the digging arm is, by the transforms alone: halfway
    // from its joint to the next, the bucket at its own joint.
    eng::Vec3 middleOf(std::size_t part) {
        const eng::Vec3 joint = object(partsPictureArm[part]).transform().position();
        if (part + 1 == partsPictureArm.size()) {
            return joint;
        }
        return (joint + object(partsPictureArm[part + 1]).transform().position()) * 0.5f;
    }
    eng::Color colourOf(const eng::GameObject& part) {
        return part.getComponent<eng::MeshRenderer>()->drawnMaterial()->color;
    }
    std::optional<PartsPicturePoint> seen(eng::Vec3 world) {
        return render_testing::spotOf(app::screenshotView(engine()), world, pictureWidth,
                                      pictureHeight);
    }
    // Where each part of the digging arm shows, after checking its colour is there.
    std::array<PartsPicturePoint, 3> armSeenIn(const Picture& picture) {
        std::array<PartsPicturePoint, 3> points{};
        for (std::size_t i = 0; i < partsPictureArm.size(); ++i) {
            const eng::GameObject& part = object(partsPictureArm[i]);
            const std::optional<PartsPicturePoint> at = seen(middleOf(i));
            if (!at) {
                ADD_FAILURE() << part.name << " is out of the player's view";
                continue;
            }
            const Picture::Pixel pixel = picture.at(at->x, at->y);
            EXPECT_TRUE(partsPictureShows(pixel, colourOf(part)))
                << part.name << " at " << at->x << ", " << at->y << " shows " << int(pixel.r)
                << ", " << int(pixel.g) << ", " << int(pixel.b);
            points[i] = *at;
        }
        return points;
    }
};

TEST_F(MachinePartsPicture, TheDiggingArmShowsInItsColoursWhereItsPartsAre) {
    swing(1.0f, 41); // the arm comes out from behind the cab, clear of the truck
    armSeenIn(take());
}

TEST_F(MachinePartsPicture, ACabSwingCarriesTheDiggingArmAcrossThePicture) {
    swing(1.0f, 41);
    const std::array<PartsPicturePoint, 3> before = armSeenIn(take());
    swing(1.0f, 10);
    const Picture after = take();
    const std::array<PartsPicturePoint, 3> moved = armSeenIn(after);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const eng::GameObject& part = object(partsPictureArm[i]);
        EXPECT_GT(std::abs(moved[i].x - before[i].x) + std::abs(moved[i].y - before[i].y), 3)
            << part.name << " stayed at " << before[i].x << ", " << before[i].y;
    }
    const eng::GameObject& bucket = object(partsPictureArm.back());
    EXPECT_FALSE(partsPictureShows(after.at(before.back().x, before.back().y), colourOf(bucket)))
        << "the bucket is still where it was";
}

} // namespace
