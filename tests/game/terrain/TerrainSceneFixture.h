#pragma once
// Terrains for the deformation tests: square maps whose sample spacing is one
// metre (33 samples over 33 m), so a terrain-relative point (x, z) lies over
// sample (int(x), int(z)), with a 33 x 33 alphamap of four layers.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "tests/game/flow/LevelSceneFixture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TerrainSceneTest : public LevelSceneTest {
protected:
    static constexpr int Resolution = 33;
    static constexpr int Layers = 4;
    static constexpr float HeightRange = 10.0f;

    using HeightAt = std::function<float(int x, int z)>;

    static HeightAt flat(float height) {
        return [height](int, int) {
            return height;
        };
    }
    // Rises with x, so a block's centre sample tells where the block was read.
    static HeightAt rampX() {
        return [](int x, int) {
            return 0.3f + 0.01f * static_cast<float>(x);
        };
    }

    // Terrain data with `heights`, every cell painted with layer 0 only.
    static std::shared_ptr<eng::TerrainData> makeData(const HeightAt& heights) {
        auto data = std::make_shared<eng::TerrainData>(
            Resolution, eng::Vec3(Resolution, HeightRange, Resolution), Resolution, Layers);
        std::vector<float> values;
        for (int z = 0; z < Resolution; ++z) {
            for (int x = 0; x < Resolution; ++x) {
                values.push_back(heights(x, z));
            }
        }
        data->setHeights(0, 0, Resolution, Resolution, values);
        std::vector<float> weights(static_cast<std::size_t>(Resolution * Resolution * Layers),
                                   0.0f);
        for (std::size_t cell = 0; cell < weights.size(); cell += Layers) {
            weights[cell] = 1.0f;
        }
        data->setAlphamaps(0, 0, Resolution, Resolution, weights);
        return data;
    }

    // A terrain object at `position`, with a box volume tagged "Terrain"
    // covering the map and a 2 m margin around it for the triggers to touch.
    static eng::Terrain& terrainObject(eng::Scene& scene, const std::string& name,
                                       std::shared_ptr<eng::TerrainData> data,
                                       eng::Vec3 position = {}) {
        eng::GameObject& object = scene.createObject(name);
        object.tag = "Terrain";
        object.transform().setPosition(position);
        auto& terrain = object.addComponent<eng::Terrain>();
        terrain.terrainData = std::move(data);
        auto& volume = object.addComponent<eng::BoxCollider>();
        volume.size = {Resolution + 4.0f, 2.0f, Resolution + 4.0f};
        volume.center = {Resolution * 0.5f, 0.0f, Resolution * 0.5f};
        return terrain;
    }

    // An object with a small kinematic trigger volume at `position`.
    static eng::GameObject& triggerObject(eng::Scene& scene, const std::string& name,
                                          eng::Vec3 position) {
        eng::GameObject& object = scene.createObject(name);
        object.transform().setPosition(position);
        auto& volume = object.addComponent<eng::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {0.2f, 0.2f, 0.2f};
        auto& body = object.addComponent<eng::RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        return object;
    }

    static std::vector<float> heights(const eng::TerrainData& data) {
        const auto all = data.allHeights();
        return {all.begin(), all.end()};
    }
    static std::vector<float> weights(const eng::TerrainData& data) {
        const auto all = data.allAlphamaps();
        return {all.begin(), all.end()};
    }
    static bool sameBits(const std::vector<float>& a, std::span<const float> b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    }
    static float at(const std::vector<float>& map, int x, int z) {
        return map[static_cast<std::size_t>(z * Resolution + x)];
    }
};

} // namespace testing_support
