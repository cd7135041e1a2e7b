#pragma once
// A huntable creature's hit points and death. Every hit goes through
// ApplyDamage: a badly hurt creature turns on its attacker; a killing hit
// swaps a creature without ragdoll bones for a posed corpse (Die) or lets a
// boned one fall (RagDollDie), and reports one kill per life to the level's
// objective tracker. A pooled creature goes back to its pool index; its
// corpse comes from pool index poolID + 8.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/Damageable.h"
#include "kits/fpskit/OffMeshHandler.h"
#include "kits/fpskit/RemoveBody.h"

#include <functional>
#include <string>
#include <vector>

class CharacterDamage : public eng::BehaviourOf<CharacterDamage>,
                        public kits::fpskit::Damageable,
                        public kits::fpskit::OffMeshHandler {
public:
    // Cleared when a creature without ragdoll bones dies; the bullet-follow
    // camera reads it after a shot and sets it back.
    static inline bool alive = true;
    // True while the bullet-follow camera runs; mutes death sounds.
    static inline bool actioncam = false;

    // Raised once when the creature dies.
    std::vector<std::function<void()>> onDie;

    float hitPoints = 100.0f;
    float attackForce = 2.75f;
    std::string gunItem; // template of the dropped gun, in the template store
    eng::Ref<eng::Transform> gunObj;
    eng::Vec3 gunItemRotation{0.0f, 180.0f, 180.0f};
    bool ragdollActive = false;
    std::string deadReplacement; // corpse template, in the template store
    eng::AudioClip dieSound;
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;
    float sloMoDeathChance = 0.0f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    int poolID = 0; // 0 or less: not pooled
    eng::Ref<eng::GameObject> Healthbar;
    bool Instantiated = false;

    static constexpr float fullBarHitPoints = 225.0f;
    static constexpr float fullBarScale = 0.6f;
    static constexpr float alertFraction = 0.65f;
    static constexpr float backstabFactor = 32.0f;
    static constexpr int corpsePoolOffset = 8;
    static constexpr int creatureLayer = 13;

    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos,
                     eng::Transform* attacker, bool isPlayer, bool isExplosion,
                     eng::RigidBody* hitBody, float bodyForce) override;
    void Die();
    void RagDollDie(eng::RigidBody* hitBody, float bodyForce);
    eng::Routine ApplyForce(eng::Ref<eng::RigidBody> body, float force);
    static void CopyTransformsRecurse(eng::Transform& src, eng::Transform& dst);
    void removeoffobj();
    void checktrue();

    // The kit's spawn routine found the creature off the navigation mesh.
    void removeOffMesh(kits::fpskit::AI& ai) override;

    void onEnable() override;
    void update() override;

    const eng::Operations& operations() const override;

    // For tests and dumps.
    float initialHits() const { return initialHitPoints; }
    bool killPending() const { return check; }
    bool ragdollPosed() const { return ragdollState; }
    const std::vector<eng::Ref<eng::RigidBody>>& allBodies() const { return bodies; }
    eng::GameObject* corpse() const { return temp.get(); }
    eng::GameObject* droppedGun() const { return gunInst.get(); }
    kits::fpskit::AI* ai() const { return AIComponent.get(); }

private:
    void alert(eng::Transform* attacker, bool isPlayer, bool isExplosion);
    void takeHit(float damage);
    bool backstab() const;
    void dieNow(bool isPlayer, eng::RigidBody* hitBody, float bodyForce);
    void unregisterAI();
    void stopAI();
    void setBarScale(eng::Vec3 scale);
    eng::GameObject* makeCorpse();
    void pushCorpse();
    void pushCorpseBodies();
    void handBodyToTimer();
    void recycleSelf();
    void startBulletTime(float seconds) const;
    void poseAnimated();
    void releaseRagdoll();
    void dropGun();

    eng::Ref<kits::fpskit::AI> AIComponent;
    eng::Ref<kits::fpskit::RemoveBody> RemoveBodyComponent;
    float initialHitPoints = 0.0f;
    eng::Ref<eng::GameObject> gunInst;
    std::vector<eng::Ref<eng::RigidBody>> bodies;
    bool ragdollState = false;
    eng::Ref<eng::Transform> dead;
    eng::Vec3 attackerPos2{0.0f};
    eng::Vec3 attackDir2{0.0f};
    eng::Ref<eng::Transform> myTransform;
    bool explosionCheck = false;
    int raymask = 1 << creatureLayer;
    bool check = true;
    eng::Ref<eng::GameObject> temp;
};
