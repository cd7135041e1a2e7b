#pragma once
// A hunting level for the creature and bullet-camera tests: an object pool
// (deer at index 1, their corpses at 9), the objective tracker counting kills
// (a Kill objective of KillTargets reports), and the player (tagged "Player",
// with its capsule, first-person controller, bullet-time and a rifle) at the
// origin facing +z. The test's builder adds the rest; templates are added
// before the first frame. Frames are 1/64 s of real time, so times add up
// exactly.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/DestroyObject1.h"
#include "game/state/GlobalScripts.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/Gun.h"
#include "kits/fpskit/NpcSpawnerLink.h"
#include "kits/fpskit/ObjectPool.h"
#include "kits/fpskit/PlayerTime.h"
#include "kits/fpskit/RemoveBody.h"
#include "kits/fpskit/WeaponHandler.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace creature_tests {

// A spawner as a creature knows it: it notes whom it is told about.
class SpawnerProbe : public kits::fpskit::NpcSpawnerLink {
public:
    std::vector<kits::fpskit::AI*> told;
    void UnregisterSpawnedNPC(kits::fpskit::AI& ai) override { told.push_back(&ai); }
};

class CreatureSceneTest : public testing_support::EngineTest {
public:
    using Build = std::function<void(eng::Scene&)>;
    using TemplateBuild = eng::TemplateStore::Builder;
    static constexpr float Step = 1.0f / 64.0f;
    static constexpr int DeerIndex = 1;
    static constexpr int CorpseIndex = DeerIndex + 8;
    static constexpr int KillTargets = 50;
    static constexpr int CreatureLayer = 13;

    // A deer: one body (it dies by corpse swap), a health bar, an AI with its
    // agent, a "Hips" child posed apart from its root.
    static TemplateBuild deer() {
        return [](eng::GameObject& root) {
            root.layer = CreatureLayer;
            auto& box = root.addComponent<eng::BoxCollider>();
            box.size = {1.0f, 1.5f, 2.0f};
            auto& body = root.addComponent<eng::RigidBody>();
            body.isKinematic = true;
            root.addComponent<eng::NavMeshAgent>();
            root.addComponent<kits::fpskit::AI>();
            auto& damage = root.addComponent<CharacterDamage>();
            damage.poolID = DeerIndex;
            damage.deadReplacement = "DeerCorpse";
            damage.dieSound.name = "deer_die";
            eng::GameObject& bar = root.scene().createObject("Bar", &root);
            damage.Healthbar = &bar;
            eng::GameObject& hips = root.scene().createObject("Hips", &root);
            hips.transform().setLocalPosition({0.0f, 1.0f, 0.2f});
            hips.transform().setLocalEulerAngles({10.0f, 0.0f, 0.0f});
        };
    }
    // A corpse with a "Hips" bone holding a "Chest" bone and a "Leg" bone,
    // each a free body without gravity (so a push reads as its velocity).
    static TemplateBuild corpse(bool withRecycler) {
        return [withRecycler](eng::GameObject& root) {
            if (withRecycler) {
                root.addComponent<DestroyObject1>().timetodistroy = 600.0f;
            }
            eng::GameObject& hips = root.scene().createObject("Hips", &root);
            for (const char* name : {"Chest", "Leg"}) {
                eng::GameObject& bone = root.scene().createObject(name, &hips);
                bone.transform().setLocalPosition({0.0f, 0.0f, name[0] == 'C' ? 0.5f : -0.5f});
                auto& rb = bone.addComponent<eng::RigidBody>();
                rb.useGravity = false;
                bone.addComponent<eng::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
            }
        };
    }

protected:
    // Lands the level with `build`'s objects and the templates on its first
    // frame, and starts counting kills.
    void open(Build build = {}, std::vector<std::pair<std::string, TemplateBuild>> extra = {}) {
        GlobalScripts::CurrLevelIndex = 0;
        eng::EngineSettings settings;
        settings.realStep = Step;
        start(eng::SceneRegistry().add("Woods",
                                       [build](eng::Scene& scene) {
                                           level(scene);
                                           if (build) {
                                               build(scene);
                                           }
                                       }),
              "Woods", settings);
        engine().templates().add("Deer", deer());
        engine().templates().add("DeerCorpse", corpse(true));
        for (auto& [name, made] : extra) {
            engine().templates().add(name, made);
        }
        engine().frame();
        ObjectiveHandler::instance->InitObjeiveMech();
    }
    void frame() { engine().frame(); }

    int kills() const { return KillTargets - ObjectiveHandler::instance->Enemies; }
    kits::fpskit::ObjectPool& pool() { return *kits::fpskit::ObjectPool::instance; }
    eng::GameObject& player() { return object("Player"); }
    kits::fpskit::Gun& rifle() { return *object("Player/Rifle").getComponent<kits::fpskit::Gun>(); }

    eng::GameObject* spawnDeer(eng::Vec3 at = {0.0f, 0.0f, 20.0f}) {
        return pool().spawn(DeerIndex, at, eng::Quat(1, 0, 0, 0));
    }
    static CharacterDamage& damageOf(eng::GameObject& creature) {
        return *creature.getComponent<CharacterDamage>();
    }
    static float barX(eng::GameObject& creature) {
        return creature.transform().find("Bar")->localScale().x;
    }

    // A shot by the player from the origin.
    static void shoot(CharacterDamage& target, float damage, eng::Transform* attacker,
                      eng::RigidBody* hitBody = nullptr, eng::Vec3 dir = {0.0f, 0.0f, 1.0f},
                      eng::Vec3 from = eng::Vec3(0.0f)) {
        target.ApplyDamage(damage, dir, from, attacker, true, false, hitBody, 20.0f);
    }

    bool logged(eng::LogLevel level, const std::string& part) const {
        for (const std::string& text : log().texts(level)) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::size_t errorCount() const { return log().texts(eng::LogLevel::Error).size(); }
    int count(eng::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const std::string& t : log().texts(level)) {
            n += t == text ? 1 : 0;
        }
        return n;
    }

private:
    static void level(eng::Scene& scene) {
        auto& poolObject = scene.createObject("Pool");
        poolObject.addComponent<kits::fpskit::ObjectPool>().templates = {
            {DeerIndex, "Deer"}, {CorpseIndex, "DeerCorpse"}};
        eng::GameObject& tracker = scene.createObject("Objectives");
        auto& objectives = tracker.addComponent<ObjectiveHandler>();
        eng::GameObject& targets = scene.createObject("Targets");
        Objective kill{ObjectiveTypes::Kill, {}};
        for (int i = 0; i < KillTargets; ++i) {
            kill.AsociatedObjects.push_back(
                {false, &scene.createObject("Target" + std::to_string(i), &targets)});
        }
        objectives.AllObjectives.push_back(Level{{kill}});

        eng::GameObject& walker = scene.createObject("Player");
        walker.tag = "Player";
        walker.addComponent<eng::CharacterController>().height = 2.0f;
        walker.addComponent<kits::fpskit::FirstPersonController>();
        walker.addComponent<kits::fpskit::PlayerTime>();
        scene.createObject("Rifle", &walker).addComponent<kits::fpskit::Gun>();
        walker.addComponent<kits::fpskit::WeaponHandler>();
    }
};

} // namespace creature_tests
