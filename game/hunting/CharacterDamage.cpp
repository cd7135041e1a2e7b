/*
 * Takes a hit from ApplyDamage through to the creature's removal. Damage runs through alert,
 * takeHit and, once hit points reach zero, dieNow, which picks a path by the number of rigid
 * bodies found at enable. Die puts a posed corpse in the creature's place within the same call.
 * RagDollDie only sets ragdollActive and starts a delayed push; update later frees the bones. The
 * attack's direction, origin and explosion flag are kept in members because both paths read them
 * after ApplyDamage has stored them. onEnable must run before the first hit, as it gathers the
 * bodies and arms the kill report.
 */
#include "game/hunting/CharacterDamage.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateStore.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/hunting/DestroyObject1.h"
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/NpcRegistry.h"
#include "kits/fpskit/NpcSpawnerLink.h"
#include "kits/fpskit/ObjectPool.h"
#include "kits/fpskit/PlayerTime.h"
#include "kits/fpskit/PositionalSound.h"
#include "kits/fpskit/WeaponHandler.h"
#include "kits/fpskit/WeaponPickup.h"

#include <cstdio>
#include <exception>
#include <string_view>

using kits::fpskit::AI;

namespace {
constexpr std::string_view AliveFalse = "Alive False";
constexpr std::string_view EnemyKilled = "Enemy killedddddd";
constexpr std::string_view EnemyKilledRagdoll = "Enemy killedddddd222222222222";
constexpr std::string_view CheckTrue = "Check= true";
constexpr std::string_view LogGap = "     ";
constexpr std::string_view ChestName = "Chest";

constexpr float CastRadius = 0.2f;
constexpr float CastLength = 750.0f;
constexpr float CastPush = 10.0f;
constexpr float ChestPush = 10.0f;
constexpr float BlastDepth = 2.5f; // the blast centre lies this far below the attacker
constexpr float CorpseBlastMin = 4.5f;
constexpr float CorpseBlastMax = 7.5f;
constexpr float BoneBlastMin = 2.5f;
constexpr float BoneBlastMax = 4.5f;
constexpr float ForceDelay = 0.02f;
constexpr float DestroyDelay = 3.0f;
constexpr float EyeHeightOfCapsule = 0.25f;
constexpr float GunForwardShift = 0.45f;

// The initializer runs for its side effect of registering the reset. Both flags are shared by all
// creatures, so a leftover false in alive would read as a fresh kill, and a leftover true in
// actioncam would keep death sounds muted.
const bool registered = eng::Statics::registerReset([] {
    CharacterDamage::alive = true;
    CharacterDamage::actioncam = false;
});

std::string vectorText(eng::Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// Goes depth first, an object's own bodies before its children's. The object itself is included,
// so a creature with a single body on its root gives a list of one, which still counts as having
// no ragdoll.
void collectBodies(eng::GameObject& object, std::vector<eng::Ref<eng::RigidBody>>& out) {
    for (eng::RigidBody* body : object.getComponents<eng::RigidBody>()) {
        out.emplace_back(body);
    }
    for (eng::GameObject* child : object.children()) {
        collectBodies(*child, out);
    }
}

std::vector<eng::Ref<eng::RigidBody>> bodiesOf(eng::GameObject& object) {
    std::vector<eng::Ref<eng::RigidBody>> out;
    collectBodies(object, out);
    return out;
}

// Returns the first collider found, the object's own before its children's, or null when the whole
// subtree has none.
eng::Collider* colliderIn(eng::GameObject& object) {
    if (auto* own = object.getComponent<eng::Collider>()) {
        return own;
    }
    for (eng::GameObject* child : object.children()) {
        if (auto* found = colliderIn(*child)) {
            return found;
        }
    }
    return nullptr;
}

void impulse(eng::RigidBody& body, eng::Vec3 push) {
    body.addForce(push, eng::ForceMode::Impulse);
}

bool playerSwingsMelee() {
    const auto* weapons = kits::fpskit::WeaponHandler::playerHandler();
    return weapons != nullptr && weapons->currentMelee().swinging();
}
} // namespace

void CharacterDamage::onEnable() {
    // A creature without Instantiated starts each life with a full 225 points, whatever the last
    // life left it. With Instantiated the configured hitPoints stand, and initialHitPoints below
    // takes whichever value applies.
    if (!Instantiated) {
        hitPoints = fullBarHitPoints;
    }
    // Arms the kill report for this life; dieNow disarms it.
    check = true;
    raymask = 1 << creatureLayer;
    myTransform = &transform();
    RemoveBodyComponent = getComponent<kits::fpskit::RemoveBody>();
    // The removal timer must not run on a living creature. handBodyToTimer switches it on again
    // after death.
    if (removeBody && RemoveBodyComponent) {
        RemoveBodyComponent->setEnabled(false);
    }
    if (!AIComponent) {
        AIComponent = getComponent<AI>();
    }
    initialHitPoints = hitPoints;
    bodies = bodiesOf(gameObject());
    if (AI* mind = AIComponent.get()) {
        mind->huntPlayer = false;
    }
    setBarScale({fullBarScale, fullBarScale, 1.0f});
}

void CharacterDamage::setBarScale(eng::Vec3 scale) {
    if (eng::GameObject* bar = Healthbar.get()) {
        bar->transform().setLocalScale(scale);
    }
}

void CharacterDamage::ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos,
                                  eng::Transform* attacker, bool isPlayer, bool isExplosion,
                                  eng::RigidBody* hitBody, float bodyForce) {
    // A creature already at zero ignores further hits, so late bullets or blasts neither alert it
    // nor replace the stored attack data that the delayed ragdoll push still has to read.
    if (hitPoints <= 0.0f) {
        return;
    }
    // This comes before takeHit, so the ratio is judged on the hit points left by earlier hits.
    // With 225 at enable, a first hit of 90 sees 225/225 = 1 and gives no alert; the next sees
    // 135/225 = 0.6, below 0.65, and does.
    alert(attacker, isPlayer, isExplosion);
    takeHit(damage);
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    explosionCheck = isExplosion;
    if (AI* mind = AIComponent.get()) {
        mind->timeLastAttacked = eng::Time::time();
    }
    // The points are tested again here because takeHit can bring them to zero or below on either
    // of its branches. The check flag keeps a second death from being handled in the same life.
    if (hitPoints <= 0.0f && check) {
        dieNow(isPlayer, hitBody, bodyForce);
    }
}

// A badly hurt creature turns on whoever hurt it. Hit points at enable of 0
// give no ratio to judge by: no alert.
void CharacterDamage::alert(eng::Transform* attacker, bool isPlayer, bool isExplosion) {
    AI* mind = AIComponent.get();
    if (mind == nullptr || mind->damaged || mind->huntPlayer || attacker == nullptr ||
        isExplosion || !(initialHitPoints > 0.0f) ||
        !(hitPoints / initialHitPoints < alertFraction)) {
        return;
    }
    if (isPlayer) {
        if (mind->ignoreFriendlyFire) {
            return;
        }
        auto* player = kits::fpskit::FirstPersonController::player();
        // The target is the player's walker object when there is a player controller, with an eye
        // height of a quarter of the capsule: 0.5 for a capsule 2 units high. Without a controller
        // the attacker's own transform serves, with eye height 0.
        mind->target = player != nullptr ? &player->walkerObject().transform() : attacker;
        mind->targetEyeHeight =
            player != nullptr ? player->capsuleHeight() * EyeHeightOfCapsule : 0.0f;
        mind->playerAttacked = true;
        mind->targetAI = nullptr;
        // Once set, this flag makes alert return early, so later hits do not switch the target
        // while it stays set.
        mind->damaged = true;
        return;
    }
    // Another creature is a target only if it has an AI of a different faction. A hit from the
    // same faction, or from an object without an AI, changes nothing.
    AI* other = attacker->gameObject().getComponent<AI>();
    if (other != nullptr && other->factionNum != mind->factionNum) {
        mind->target = attacker;
        mind->targetAI = other;
        mind->targetEyeHeight = other->eyeHeight;
        mind->damaged = true;
    }
}

bool CharacterDamage::backstab() const {
    const AI* mind = AIComponent.get();
    return mind != nullptr && mind->playerIsBehind && playerSwingsMelee();
}

void CharacterDamage::takeHit(float damage) {
    // The test uses the plain damage, so a hit that would kill anyway skips the backstab bonus and
    // its slow motion. A backstab takes 32 times the damage: from 225 points, a hit of 5 takes 160
    // and leaves 65, while a hit of 10 takes 320 and leaves -95, which ApplyDamage then handles as
    // a death.
    if (hitPoints - damage > 0.0f) {
        if (backstab()) {
            hitPoints -= damage * backstabFactor;
            if (sloMoBackstab) {
                startBulletTime(sloMoBackstabTime);
            }
            return;
        }
        hitPoints -= damage;
        if (eng::GameObject* bar = Healthbar.get()) {
            // The bar shrinks along x by the hit's share of 225 points, not of the creature's own
            // starting points. A hit of 45 takes 45 / 225 * 0.6 = 0.12, so a full bar goes from
            // 0.6 to 0.48.
            const eng::Vec3 scale = bar->transform().localScale();
            bar->transform().setLocalScale(
                scale - eng::Vec3(damage / fullBarHitPoints * fullBarScale, 0.0f, 0.0f));
        }
        return;
    }
    hitPoints = 0.0f;
    setBarScale(eng::Vec3(0.0f));
}

void CharacterDamage::startBulletTime(float seconds) const {
    if (auto* player = kits::fpskit::PlayerTime::current()) {
        player->startBulletTime(seconds);
    } else {
        eng::Debug::logWarning(location() + ": no player to start bullet-time on");
    }
}

void CharacterDamage::dieNow(bool isPlayer, eng::RigidBody* hitBody, float bodyForce) {
    eng::Debug::log(AliveFalse);
    // Listeners run before the creature is recycled or turned into a ragdoll, so they still find
    // it in place. Empty entries are skipped.
    for (const auto& listener : onDie) {
        if (listener) {
            listener();
        }
    }
    if (AI* mind = AIComponent.get(); mind != nullptr && mind->vocalAudio) {
        mind->vocalAudio->stop();
    }
    eng::Debug::log(vectorText(attackerPos2) + std::string(LogGap));
    eng::Debug::log(vectorText(attackDir2) + std::string(LogGap));
    // The random number is drawn before isPlayer is tested, so a death not caused by the player
    // uses one up too.
    if (sloMoDeathChance >= eng::Random::value() && isPlayer) {
        startBulletTime(sloMoDeathTime);
    }
    if (bodies.size() <= 1) {
        // This is set only on the path without a ragdoll, which is why a boned creature's death
        // starts no bullet-follow flight.
        alive = false;
        eng::Debug::log(EnemyKilled);
        if (AI* mind = AIComponent.get(); mind != nullptr && mind->agent) {
            mind->agent->isStopped = true;
        }
        Die();
    } else if (!ragdollActive) {
        eng::Debug::log(EnemyKilledRagdoll);
        RagDollDie(hitBody, bodyForce);
    }
    // Disarmed before the kill is reported, so one life counts once with the tracker. onEnable or
    // checktrue arms it again.
    check = false;
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) {
        tracker->EnemyKilled();
    } else {
        eng::Debug::logError(location() + ": no objective tracker to report the kill to");
    }
}

void CharacterDamage::unregisterAI() {
    AI* mind = AIComponent.get();
    if (mind == nullptr) {
        return;
    }
    kits::fpskit::NpcRegistry::unregisterNpc(*mind);
    if (mind->spawned && mind->spawner != nullptr) {
        mind->spawner->UnregisterSpawnedNPC(*mind);
    }
}

void CharacterDamage::stopAI() {
    AI* mind = AIComponent.get();
    if (mind == nullptr) {
        return;
    }
    if (mind->agent) {
        mind->agent->isStopped = true;
    }
    mind->stopAllRoutines();
}

// Also listed in operations, so it can run without dieNow; no kill is then reported and the
// listeners are not raised.
void CharacterDamage::Die() {
    if (dieSound.assigned() && !actioncam) {
        kits::fpskit::PositionalSound::playClipAt(dieSound, transform().position(),
                                                  kits::fpskit::SoundSettings{});
    }
    // The AI leaves the registry and its spawner's list before the object is recycled or
    // destroyed, so that neither goes on counting a dead creature.
    unregisterAI();
    stopAI();
    // Without a corpse template the method ends here: the creature is silenced and stopped but
    // stays where it is, with no timer, destruction or recycling.
    if (deadReplacement.empty()) {
        return;
    }
    if (eng::GameObject* corpse = makeCorpse()) {
        temp = corpse;
        dead = &corpse->transform();
        // The corpse takes the creature's pose before it is pushed, so the impulse starts from the
        // position in which the creature died.
        CopyTransformsRecurse(transform(), corpse->transform());
        pushCorpse();
    }
    handBodyToTimer();
    if (Instantiated) {
        // Hidden at once so that it does not overlap the corpse; the object itself goes 3 seconds
        // later. A failed corpse does not stop this clearing away.
        gameObject().setActive(false);
        eng::destroy(gameObject(), DestroyDelay);
    } else {
        recycleSelf();
    }
}

// A copy of the corpse template (with Instantiated) or the pool's corpse at
// poolID + 8, which its recycler returns to that index. Without a pool index
// or a recycler on it there is no corpse: it could never be cleared away.
eng::GameObject* CharacterDamage::makeCorpse() {
    const eng::Vec3 at = transform().position();
    const eng::Quat facing = transform().rotation();
    // Zero is what DestroyObject1 takes as not pooled, so a copied corpse is destroyed at the end
    // of its time. A pooled one gets its own index instead: poolID 3 gives 11.
    int recycleTo = 0;
    eng::GameObject* corpse = nullptr;
    if (Instantiated) {
        try {
            corpse = &eng::instantiate(deadReplacement, at, facing);
        } catch (const std::exception& failure) {
            eng::Debug::logError(location() + ": cannot copy deadReplacement '" + deadReplacement +
                                 "': " + failure.what());
            return nullptr;
        }
    } else {
        if (poolID <= 0) {
            eng::Debug::logWarning(location() + ": poolID " + std::to_string(poolID) +
                                   " names no pool index; no corpse");
            return nullptr;
        }
        kits::fpskit::ObjectPool* pool = kits::fpskit::ObjectPool::instance.get();
        if (pool == nullptr) {
            eng::Debug::logWarning(location() + ": no object pool to take the corpse from");
            return nullptr;
        }
        recycleTo = poolID + corpsePoolOffset;
        corpse = pool->spawn(recycleTo, at, facing);
        if (corpse == nullptr) {
            return nullptr; // the pool has reported it
        }
    }
    auto* recycler = corpse->getComponent<DestroyObject1>();
    if (recycler == nullptr) {
        eng::Debug::logWarning(location() + ": the corpse '" + corpse->name +
                               "' has no DestroyObject1 to clear it away; no corpse");
        // The rejected corpse goes back the way it came: a copy is destroyed, a pooled one returns
        // to the index it was taken from.
        if (Instantiated) {
            eng::destroy(*corpse);
        } else {
            kits::fpskit::ObjectPool::instance->recycle(*corpse, recycleTo);
        }
        return nullptr;
    }
    // The recycler reads ID when its timer fires and clears it after returning the object to the
    // pool, so it has to be set at each spawn.
    recycler->ID = recycleTo;
    return corpse;
}

void CharacterDamage::pushCorpse() {
    eng::RaycastHit hit;
    // Follows the attack line with a sphere of radius 0.2, looking only at layer 13. When the cast
    // qualifies, just the body it struck is pushed; otherwise the choice falls to
    // pushCorpseBodies.
    if (eng::Physics::sphereCast(attackerPos2, CastRadius, attackDir2, hit, CastLength, raymask) &&
        hit.rigidbody != nullptr && attackDir2.x != 0.0f) {
        impulse(*hit.rigidbody, attackDir2 * CastPush);
        return;
    }
    pushCorpseBodies();
}

void CharacterDamage::pushCorpseBodies() {
    eng::GameObject* corpse = temp.get();
    if (corpse == nullptr) {
        return;
    }
    const eng::Vec3 here = transform().position();
    for (const eng::Ref<eng::RigidBody>& ref : bodiesOf(*corpse)) {
        eng::RigidBody& body = *ref;
        if (explosionCheck) {
            // The direction is worked out from the creature's position, so all bodies fly the same
            // way and differ only in strength. The lowered centre adds lift: an attacker 2.5 units
            // away at the same height gives a push 45 degrees upward.
            const eng::Vec3 away =
                eng::math::normalized(here - (attackerPos2 - BlastDepth * eng::Vec3(0, 1, 0)));
            impulse(body, away * eng::Random::range(CorpseBlastMin, CorpseBlastMax));
        } else if (body.gameObject().name == ChestName) {
            impulse(body, eng::math::normalized(here - attackerPos2) * ChestPush);
        }
    }
}

void CharacterDamage::handBodyToTimer() {
    kits::fpskit::RemoveBody* timer = RemoveBodyComponent.get();
    if (timer == nullptr) {
        return;
    }
    if (removeBody) {
        timer->setEnabled(true);
        timer->bodyStayTime = bodyStayTime;
    } else {
        timer->setEnabled(false);
    }
}

void CharacterDamage::recycleSelf() {
    // A creature without a pool index is left as it is.
    if (poolID <= 0) {
        return;
    }
    if (kits::fpskit::ObjectPool* pool = kits::fpskit::ObjectPool::instance.get()) {
        pool->recycle(gameObject(), poolID);
    } else {
        eng::Debug::logWarning(location() + ": no object pool to return the creature to");
    }
}

void CharacterDamage::CopyTransformsRecurse(eng::Transform& src, eng::Transform& dst) {
    // A parent is placed before its children, since moving it afterwards would carry along
    // children already placed.
    dst.setPosition(src.position());
    dst.setRotation(src.rotation());
    for (int i = 0; i < dst.childCount(); ++i) {
        eng::Transform& child = dst.getChild(i);
        for (int j = 0; j < src.childCount(); ++j) {
            eng::Transform& namesake = src.getChild(j);
            // Children are matched by name and the first namesake wins. A corpse part with no
            // namesake in the creature gets no pose of its own from it, and neither do the parts
            // below it.
            if (namesake.gameObject().name == child.gameObject().name) {
                CopyTransformsRecurse(namesake, child);
                break;
            }
        }
    }
}

void CharacterDamage::RagDollDie(eng::RigidBody* hitBody, float bodyForce) {
    unregisterAI();
    if (AI* mind = AIComponent.get()) {
        if (mind->animator) {
            mind->animator->setEnabled(false);
        }
        // From here update sees ragdollActive together with ragdollState and frees the bones,
        // once.
        ragdollActive = true;
        if (mind->npcAttack) {
            mind->npcAttack->disableWithFlash();
        }
        mind->stopAllRoutines();
        if (mind->agent) {
            mind->agent->setEnabled(false);
        }
        mind->setEnabled(false);
    } else {
        ragdollActive = true;
    }
    // Started on this component, so the AI's stopAllRoutines above does not reach it. The Ref lets
    // ApplyForce find out whether the struck body still exists after the wait.
    startRoutine(ApplyForce(eng::Ref<eng::RigidBody>(hitBody), bodyForce));
    handBodyToTimer();
}

// The force argument is the kit's; a bullet's push is attackForce.
eng::Routine CharacterDamage::ApplyForce(eng::Ref<eng::RigidBody> body, float /*force*/) {
    // An impulse does not move a kinematic body. The wait leaves update time to run
    // releaseRagdoll, which makes the bones dynamic.
    co_await eng::WaitForSeconds{ForceDelay};
    if (explosionCheck) {
        const eng::Vec3 here = transform().position();
        const eng::Vec3 away =
            eng::math::normalized(here - (attackerPos2 - BlastDepth * eng::Vec3(0, 1, 0)));
        for (const eng::Ref<eng::RigidBody>& bone : bodies) {
            if (eng::RigidBody* b = bone.get()) {
                impulse(*b, away * eng::Random::range(BoneBlastMin, BoneBlastMax));
            }
        }
        co_return;
    }
    // Without a struck body there is no push, and the ragdoll simply falls.
    if (eng::RigidBody* hit = body.get()) {
        impulse(*hit, attackDir2 * attackForce);
    }
}

void CharacterDamage::update() {
    if (bodies.size() <= 1) {
        return;
    }
    // ragdollActive is the wanted state, while ragdollState records that the animated pose has
    // been set up. Work is done only when the two are equal: both false poses the creature, both
    // true releases it. Each step then flips ragdollState, so it does not repeat on the next
    // frame.
    if (!ragdollActive && !ragdollState) {
        poseAnimated();
    } else if (ragdollActive && ragdollState) {
        releaseRagdoll();
    }
}

void CharacterDamage::poseAnimated() {
    for (const eng::Ref<eng::RigidBody>& bone : bodies) {
        if (eng::RigidBody* b = bone.get()) {
            // Kinematic bones follow the animator instead of gravity and collisions.
            b->isKinematic = true;
        }
    }
    if (AI* mind = AIComponent.get(); mind != nullptr && mind->animator) {
        mind->animator->setEnabled(true);
    }
    // Undoes an earlier dropGun: the gun in the hand shows again and the dropped copy is
    // destroyed.
    if (eng::Transform* gun = gunObj.get()) {
        gun->gameObject().setActive(true);
        if (eng::GameObject* dropped = gunInst.get()) {
            eng::destroy(*dropped);
        }
    }
    ragdollState = true;
}

void CharacterDamage::releaseRagdoll() {
    AI* mind = AIComponent.get();
    if (mind != nullptr && mind->animator) {
        // The animator has to be off before the bones turn dynamic, or it would go on writing its
        // pose over the fall.
        mind->animator->setEnabled(false);
    }
    auto* player = kits::fpskit::FirstPersonController::player();
    if (mind != nullptr && player != nullptr && player->walkerObject().activeInHierarchy()) {
        if (eng::CharacterController* capsule = player->capsule()) {
            // Keeps the falling limbs from colliding with the player's capsule, so a body cannot
            // block or shove the player.
            for (const eng::Ref<eng::Collider>& part : mind->colliders) {
                if (eng::Collider* c = part.get()) {
                    eng::Physics::ignoreCollision(*c, *capsule);
                }
            }
        }
    }
    for (const eng::Ref<eng::RigidBody>& bone : bodies) {
        if (eng::RigidBody* b = bone.get()) {
            b->isKinematic = false;
        }
    }
    if (gunObj) {
        dropGun();
    }
    ragdollState = false;
}

void CharacterDamage::dropGun() {
    eng::Transform& hand = *gunObj;
    // The gun in the hand is hidden even when there is no gunItem to drop in its place.
    hand.gameObject().setActive(false);
    if (gunItem.empty()) {
        return;
    }
    eng::GameObject* gun = nullptr;
    try {
        gun = &eng::instantiate(gunItem, hand.position(), hand.rotation());
    } catch (const std::exception& failure) {
        eng::Debug::logError(location() + ": cannot copy gunItem '" + gunItem +
                             "': " + failure.what());
        return;
    }
    gunInst = gun;
    if (AI* mind = AIComponent.get()) {
        // The copy appears where the hand is, overlapping the creature's own colliders; without
        // this the two would push each other apart.
        if (eng::Collider* gunCollider = colliderIn(*gun)) {
            for (const eng::Ref<eng::Collider>& part : mind->colliders) {
                if (eng::Collider* c = part.get()) {
                    eng::Physics::ignoreCollision(*c, *gunCollider);
                }
            }
        }
    }
    gun->transform().rotate(gunItemRotation);
    gun->transform().setPosition(gun->transform().position() +
                                 transform().forward() * GunForwardShift);
    // At zero or less, as with the default of -1, no removal is asked for and the gun stays.
    if (gunStayTime > 0.0f) {
        if (auto* pickup = gun->getComponent<kits::fpskit::WeaponPickup>()) {
            pickup->removeAfter(gunStayTime);
        }
    }
}

// Takes the creature out without a death: no corpse, no listeners and no kill report. stopAI comes
// first so that no AI routine goes on running on a recycled object.
void CharacterDamage::removeoffobj() {
    stopAI();
    unregisterAI();
    recycleSelf();
}

void CharacterDamage::removeOffMesh(AI& /*ai*/) {
    removeoffobj();
}

// Rearms the kill report but leaves hitPoints alone, so a creature at zero still ignores hits.
void CharacterDamage::checktrue() {
    check = true;
    if (AI* mind = AIComponent.get()) {
        mind->huntPlayer = false;
    }
    eng::Debug::log(CheckTrue);
}

const eng::Operations& CharacterDamage::operations() const {
    using Self = CharacterDamage;
    static const eng::Operations table{
        eng::operation<&Self::Die>(),
        eng::operation<&Self::removeoffobj>(),
        eng::operation<&Self::checktrue>(),
    };
    return table;
}
