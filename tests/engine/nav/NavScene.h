#pragma once
// A level to walk in: a flat terrain 40 m square with its corner at the
// origin, a wall across the middle (x 19..21, z 10..30, 3 m high) and the
// surface that builds the mesh, made first so the mesh is there for every
// other start. Agents are added by each test's own builder.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "tests/engine/support/SceneTest.h"

#include <functional>
#include <string>

namespace engine_tests {

inline constexpr float levelSide = 40.0f;
inline const eng::Vec3 wallCenter{20.0f, 1.5f, 20.0f};
inline const eng::Vec3 wallSize{2.0f, 3.0f, 20.0f};

inline eng::GameObject& flatGround(eng::Scene& s) {
    eng::GameObject& ground = s.createObject("Ground");
    auto& terrain = ground.addComponent<eng::Terrain>();
    terrain.terrainData = eng::TerrainAssets::getOrCreate(
        "NavGround", 33, eng::Vec3(levelSide, 10, levelSide), 8, 1, 0.0f);
    return ground;
}

inline eng::GameObject& wall(eng::Scene& s) {
    eng::GameObject& o = s.createObject("Wall");
    o.transform().setPosition(wallCenter);
    o.addComponent<eng::BoxCollider>().size = wallSize;
    return o;
}

inline eng::NavMeshAgent& agentAt(eng::Scene& s, std::string name, eng::Vec3 position) {
    eng::GameObject& o = s.createObject(std::move(name));
    o.transform().setPosition(position);
    return o.addComponent<eng::NavMeshAgent>();
}

// Whether a point lies over the wall's footprint.
inline bool overWall(eng::Vec3 p) {
    return std::abs(p.x - wallCenter.x) < wallSize.x * 0.5f &&
           std::abs(p.z - wallCenter.z) < wallSize.z * 0.5f;
}

class NavScene : public SceneTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    eng::Engine& loadLevel(Build more = {}, eng::NavMeshBuildSettings settings = {}) {
        return load([more, settings](eng::Scene& s) {
            s.createObject("Navigation").addComponent<eng::NavMeshSurface>().settings = settings;
            flatGround(s);
            wall(s);
            if (more) {
                more(s);
            }
        });
    }
    eng::NavMeshAgent& agent(const std::string& path) {
        return *object(path).getComponent<eng::NavMeshAgent>();
    }
    eng::Vec3 at(const std::string& path) { return object(path).transform().position(); }
    // Frames until `done` holds or `most` frames have run; true when it held.
    bool runUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
};

} // namespace engine_tests
