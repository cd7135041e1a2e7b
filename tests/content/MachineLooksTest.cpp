// The shapes the snow machines' parts show in pictures, as "Snow_GP" builds
// them from machines.json's looks: every moving part has one in its own
// colour, a reaching part is as long as the data makes it, the colliders are
// the ones they were without the shapes, and a broken look stops the scene
// with the file and field named.
#include "content/BuildOrder.h"
#include "content/DataFile.h"
#include "content/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GlobalScripts.h"
#include "tests/content/DataCopy.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr float looksTolerance = 0.001f;

class MachineLooksTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        content::DataFolder::use({});
        testing_support::EngineTest::TearDown();
    }
    void build() {
        GlobalScripts::CurrLevelIndex = 2;
        start(content::buildOrder(), "Snow_GP");
        frames(1);
    }
    // The part's shape, along the axis from its pivot to its next joint.
    static eng::Bounds shapeOf(const eng::GameObject& part) {
        const auto* filter = part.getComponent<eng::MeshFilter>();
        return filter != nullptr && filter->sharedMesh ? filter->sharedMesh->bounds()
                                                       : eng::Bounds{};
    }
};

TEST_F(MachineLooksTest, EveryMovingPartShowsInTheColourItsLookGives) {
    build();
    const content::DataField looks = content::DataFile::load("machines.json").root()["looks"];
    const struct {
        const char* path;
        const char* look;
    } parts[] = {
        {"Excavator/Cab", "Cab"},
        {"Excavator/Cab/Boom", "Boom"},
        {"Excavator/Cab/Boom/Arm", "Arm"},
        {"Excavator/Cab/Boom/Arm/Bucket", "Bucket"},
        {"Excavator/LeftTrack", "Track"},
        {"Excavator/RightTrack", "Track"},
        {"Truck", "Truck"},
        {"Truck/BedFrame/Bed", "Bed"},
        {"Truck/Ram", "Ram"},
        {"Wheel Loader/LoaderMount/LoaderArm", "LoaderArm"},
        {"Wheel Loader/LoaderMount/LoaderArm/LoaderBucket", "LoaderBucket"},
    };
    for (const auto& [path, look] : parts) {
        SCOPED_TRACE(path);
        const eng::GameObject& part = object(path);
        const auto* filter = part.getComponent<eng::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_TRUE(filter->sharedMesh);
        EXPECT_GT(filter->sharedMesh->triangleCount(), 0);
        const auto* renderer = part.getComponent<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->drawnMaterial(), nullptr);
        const eng::Color colour = renderer->drawnMaterial()->color;
        const content::DataField given = looks[look]["colour"];
        EXPECT_FLOAT_EQ(colour.r, given[0].number(0, 1));
        EXPECT_FLOAT_EQ(colour.g, given[1].number(0, 1));
        EXPECT_FLOAT_EQ(colour.b, given[2].number(0, 1));
    }
}

// A reaching part's box runs from its own joint to the next, the boom and
// the arm as long as the data's digging arm makes them; the loader's arm,
// slanting down to its bucket, likewise.
TEST_F(MachineLooksTest, AReachingPartSpansFromItsJointToTheNext) {
    build();
    const struct {
        const char* part;
        const char* next;
    } spans[] = {
        {"Excavator/Cab/Boom", "Excavator/Cab/Boom/Arm"},
        {"Excavator/Cab/Boom/Arm", "Excavator/Cab/Boom/Arm/Bucket"},
        {"Wheel Loader/LoaderMount/LoaderArm", "Wheel Loader/LoaderMount/LoaderArm/LoaderBucket"},
    };
    for (const auto& [part, next] : spans) {
        SCOPED_TRACE(part);
        const eng::Vec3 joint = object(next).transform().localPosition();
        const eng::Bounds shape = shapeOf(object(part));
        EXPECT_NEAR(glm::length(shape.center - joint * 0.5f), 0.0f, looksTolerance);
        // The box reaches both joints: the pivot and the next lie on its surface or inside.
        for (const eng::Vec3 end : {eng::Vec3(0.0f), joint}) {
            const eng::Vec3 off = glm::abs(end - shape.center) - shape.extents;
            EXPECT_LE(std::max({off.x, off.y, off.z}), looksTolerance);
        }
    }
    const content::DataField reach =
        content::DataFile::load("machines.json").root()["excavatorArm"];
    EXPECT_NEAR(shapeOf(object("Excavator/Cab/Boom")).size().z, reach["boom"].number(0, 50),
                looksTolerance);
    EXPECT_NEAR(shapeOf(object("Excavator/Cab/Boom/Arm")).size().z, reach["arm"].number(0, 50),
                looksTolerance);
}

// A box collider added beside a mesh would fit itself to the mesh if left at
// its first size; the bucket's sensor and the bed's floor keep theirs.
TEST_F(MachineLooksTest, TheShapesLeaveTheCollidersAsTheyWere) {
    build();
    const struct {
        const char* path;
        eng::Vec3 size;
        bool trigger;
    } boxes[] = {
        {"Excavator/Cab/Boom/Arm/Bucket", {1.5f, 1.0f, 1.0f}, true},
        {"Truck/BedFrame/Bed", {2.8f, 0.5f, 5.0f}, false},
        {"Truck", {3.0f, 3.5f, 8.0f}, false},
    };
    for (const auto& [path, size, trigger] : boxes) {
        SCOPED_TRACE(path);
        const auto* box = object(path).getComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(glm::length(box->size - size), 0.0f, looksTolerance);
        EXPECT_EQ(box->isTrigger, trigger);
    }
    for (const char* part : {"Excavator/Cab", "Excavator/Cab/Boom", "Excavator/Cab/Boom/Arm",
                             "Wheel Loader/LoaderMount/LoaderArm"}) {
        EXPECT_EQ(object(part).getComponent<eng::Collider>(), nullptr) << part;
    }
}

TEST_F(MachineLooksTest, ABrokenLookStopsTheSceneNamingTheFileAndField) {
    const struct {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    } cases[] = {
        {"a part without its look", [](nlohmann::json& j) { j["looks"].erase("Bucket"); },
         "looks.Bucket: missing"},
        {"a colour past 1", [](nlohmann::json& j) { j["looks"]["Cab"]["colour"][1] = 2; },
         "looks.Cab.colour[1]"},
        {"a colour of two numbers",
         [](nlohmann::json& j) {
             j["looks"]["Cab"]["colour"] = {0.5, 0.5};
         },
         "expected three numbers [r, g, b]"},
        {"a flat box",
         [](nlohmann::json& j) {
             j["looks"]["Bed"]["boxes"][0]["size"] = {2.8, 0, 5};
         },
         "looks.Bed.boxes[0].size: every side of a box must be longer than 0"},
        {"no boxes",
         [](nlohmann::json& j) { j["looks"]["Bed"]["boxes"] = nlohmann::json::array(); },
         "a look needs at least one box"},
        {"a reaching part given a box and no thickness",
         [](nlohmann::json& j) {
             j["looks"]["Boom"] = {{"colour", {1, 0, 0}},
                                   {"boxes", {{{"size", {1, 1, 1}}, {"offset", {0, 0, 0}}}}}};
         },
         "looks.Boom.thickness: missing"},
        {"a thickness of three numbers",
         [](nlohmann::json& j) {
             j["looks"]["Arm"]["thickness"] = {0.4, 0.5, 3.5};
         },
         "looks.Arm.thickness: expected two numbers [across, up]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const content_testing::DataCopy data;
        data.change("machines.json", c.change);
        content::DataFolder::use(data.folder());
        build();
        EXPECT_THAT(log().texts(eng::LogLevel::Error),
                    Contains(AllOf(HasSubstr("scene \"Snow_GP\" failed to build"),
                                   HasSubstr("machines.json"), HasSubstr(c.message))));
        eng::Debug::sink().clear();
    }
}

} // namespace
