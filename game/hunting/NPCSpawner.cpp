/*
 * Brings creatures into play one after another, taken from the object pool or copied from a
 * template. update() waits for spawnDue(), picks what comes next and hands over to Spawn(), which
 * fetches the creature, places it, sets up its hit points and AI, and starts it. The flag `check`
 * is the gate between rounds: update() closes it, and it opens again when nothing could be
 * fetched, when the creature has no AI, or when UnregisterSpawnedNPC() reports it gone. Npcs holds
 * the creatures in play and must agree with that last call.
 */
#include "game/hunting/NPCSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/time/Time.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/dinodestroy.h"
#include "kits/fpskit/ObjectPool.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {
// Far enough in the past for the first creature to come without a wait: with a spawnDelay of 30
// the threshold is -994, which a clock starting at 0 has already passed.
constexpr float FirstSpawnTime = -1024.0f;
constexpr std::string_view PlayerTag = "Player";

std::string vectorText(eng::Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// Whether the spawn routine took the creature out of play again: it stands
// off the mesh, or has been switched off or is going.
bool takenOut(const eng::GameObject& creature, const kits::fpskit::AI& ai) {
    if (!creature.activeInHierarchy() || creature.destroyPending()) {
        return true;
    }
    const eng::NavMeshAgent* agent = ai.agent.get();
    // An AI without an agent counts as taken out too, as it has nothing to walk with.
    return agent == nullptr || !agent->isOnNavMesh();
}
} // namespace

std::string NPCSpawner::location() const {
    return eng::Component::location();
}

void NPCSpawner::start() {
    spawnTime = FirstSpawnTime;
    // Checked only here. An empty list for the mode in use keeps spawnDue() false from then on.
    canSpawn_ = checkConfiguration();
}

// The list the mode picks from and the spawn points, as the scene gave them.
bool NPCSpawner::checkConfiguration() {
    bool usable = true;
    if (UsePool && DinoID.empty()) {
        eng::Debug::logError(location() +
                             ": DinoID is empty; no creature can be taken from the pool");
        usable = false;
    }
    if (!UsePool && NPCs.empty()) {
        eng::Debug::logError(location() + ": NPCs is empty; no creature template to copy");
        usable = false;
    }
    // Too few or unset points are reported but do not stop the spawning: moveToSpawnPoint() then
    // leaves the creature where it is.
    if (trans.size() < static_cast<std::size_t>(spawnPointCount)) {
        eng::Debug::logError(location() + ": trans has " + std::to_string(trans.size()) +
                             " spawn points, " + std::to_string(spawnPointCount) + " are needed");
    }
    // Only these first entries are looked at, because moveToSpawnPoint() draws from the same
    // range.
    const std::size_t points = std::min(trans.size(), static_cast<std::size_t>(spawnPointCount));
    for (std::size_t i = 0; i < points; ++i) {
        if (!trans[i]) {
            eng::Debug::logError(location() + ": trans[" + std::to_string(i) + "] is not set");
        }
    }
    return usable;
}

bool NPCSpawner::spawnDue() const {
    return canSpawn_ && !pauseSpawning &&
           Npcs.size() < static_cast<std::size_t>(std::max(maxActiveNpcs, 0)) &&
           (unlimitedSpawning || spawnedNpcAmt < NpcsToSpawn) && check &&
           eng::Time::time() > spawnTime + spawnDelay;
}

void NPCSpawner::update() {
    if (!spawnDue()) {
        return;
    }
    pickNext();
    // Closed before the call is scheduled, so that a later update cannot queue a second spawn or
    // change the pick that Spawn() is about to use.
    check = false;
    invoke<&NPCSpawner::On>(0.0f);
}

// Only the list of the mode in use is drawn from.
void NPCSpawner::pickNext() {
    if (UsePool) {
        DinoObjID = DinoID[static_cast<std::size_t>(
            eng::Random::range(0, static_cast<int>(DinoID.size())))];
    } else {
        NPCPrefab =
            NPCs[static_cast<std::size_t>(eng::Random::range(0, static_cast<int>(NPCs.size())))];
    }
}

void NPCSpawner::On() {
    Spawn();
}

// Fetches, places and prepares the creature before its AI starts, so spawnNpc() already runs at
// the final position with its settings in place.
void NPCSpawner::Spawn() {
    eng::GameObject* creature = takeCreature();
    if (creature == nullptr) {
        // Nothing came: try again once the delay has passed.
        spawnTime = eng::Time::time();
        check = true;
        return;
    }
    NPCInstance = creature;
    moveToSpawnPoint(*creature);
    prepare(*creature);
    auto* ai = creature->getComponent<kits::fpskit::AI>();
    const bool inPlay = ai != nullptr && startCreature(*ai);
    spawnTime = eng::Time::time();
    // Counts every creature fetched, including one without AI or one taken out at once, and is not
    // lowered on removal. NpcsToSpawn therefore limits the total, not the number alive.
    ++spawnedNpcAmt;
    // Only a creature that stayed in play is sent off; `ai` is not null whenever inPlay is true.
    if (inPlay && huntPlayer) {
        if (eng::GameObject* player = eng::GameObject::findWithTag(PlayerTag)) {
            ai->goToPosition(player->transform().position(), true);
        } else {
            eng::Debug::logError(location() + ": no object tagged \"Player\" to send '" +
                                 creature->path() + "' after");
        }
    }
}

eng::GameObject* NPCSpawner::takeCreature() {
    return UsePool ? takeFromPool() : copyTemplate();
}

eng::GameObject* NPCSpawner::takeFromPool() {
    kits::fpskit::ObjectPool* pool = kits::fpskit::ObjectPool::instance.get();
    if (pool == nullptr) {
        eng::Debug::logError(location() + ": no object pool to take pool index " +
                             std::to_string(DinoObjID) + " from");
        return nullptr;
    }
    eng::GameObject* creature =
        pool->spawn(DinoObjID, transform().position(), eng::Quat(1, 0, 0, 0));
    if (creature == nullptr) {
        return nullptr; // the pool has logged why
    }
    creature->setParent(&gameObject());
    // A local position of 0 under the spawner is the spawner's own position. The parent is needed
    // only for this step and is dropped below.
    creature->transform().setLocalPosition(eng::Vec3(0.0f));
    if (auto* damage = creature->getComponent<CharacterDamage>()) {
        damage->Instantiated = false;
    }
    creature->setParent(nullptr);
    return creature;
}

eng::GameObject* NPCSpawner::copyTemplate() {
    try {
        eng::GameObject& creature =
            eng::instantiate(NPCPrefab, transform().position(), transform().rotation());
        if (auto* damage = creature.getComponent<CharacterDamage>()) {
            damage->Instantiated = true;
        }
        return &creature;
    } catch (const std::out_of_range&) {
        eng::Debug::logError(location() + ": NPCPrefab '" + NPCPrefab +
                             "' is not in the template store");
        return nullptr;
    }
}

void NPCSpawner::moveToSpawnPoint(eng::GameObject& creature) {
    const int points =
        static_cast<int>(std::min(trans.size(), static_cast<std::size_t>(spawnPointCount)));
    if (points == 0) {
        return; // reported at start: the creature stays at the spawner
    }
    // The upper bound is exclusive: with 8 entries in trans and a spawnPointCount of 5, r is 0 to
    // 4.
    const int r = eng::Random::range(0, points);
    if (eng::GameObject* point = trans[static_cast<std::size_t>(r)].get()) {
        creature.transform().setPosition(point->transform().position());
        return;
    }
    eng::Debug::logError(location() + ": trans[" + std::to_string(r) + "] is missing; '" +
                         creature.path() + "' stays at the spawner");
}

// Hit points and pool link, then the AI's part in this spawner.
void NPCSpawner::prepare(eng::GameObject& creature) {
    if (auto* damage = creature.getComponent<CharacterDamage>()) {
        damage->hitPoints = spawnHitPoints;
        damage->poolID = DinoObjID;
    } else {
        eng::Debug::logError(location() + ": '" + creature.path() + "' has no CharacterDamage");
    }
    auto* ai = creature.getComponent<kits::fpskit::AI>();
    if (ai == nullptr) {
        eng::Debug::logError(location() + ": '" + creature.path() +
                             "' has no AI; the spawner goes on without it");
        // A creature without AI is not listed and will not be unregistered through one, so the
        // gate has to be opened here or spawning would stop.
        check = true;
        return;
    }
    // Listed before startCreature() runs, so that a removal during spawnNpc() finds the entry.
    Npcs.emplace_back(ai);
    ai->spawner = this;
    ai->spawned = true;
    ai->waypointGroup = waypointGroup;
    ai->standWatch = false;
    ai->walkOnPatrol = false;
    ai->huntPlayer = false;
    ai->firstWaypoint = firstWaypoint;
}

// A creature the routine takes out again must leave this spawner's list, or
// the spawner would wait for it for ever; the pool's removal does that
// itself, so only one still listed is let go here.
bool NPCSpawner::startCreature(kits::fpskit::AI& ai) {
    ai.spawnNpc();
    if (!takenOut(ai.gameObject(), ai)) {
        return true;
    }
    // Skipping one that is already off the list keeps the wave manager from counting the same
    // removal twice.
    if (isListed(ai)) {
        UnregisterSpawnedNPC(ai);
    }
    return false;
}

bool NPCSpawner::isListed(const kits::fpskit::AI& ai) const {
    return std::any_of(Npcs.begin(), Npcs.end(),
                       [&ai](const eng::Ref<kits::fpskit::AI>& npc) { return npc.get() == &ai; });
}

// Opens the gate and tells an active wave manager, whether or not the creature was still listed.
// spawnTime stays as it was, so the delay runs from the last spawn and not from the removal: with
// a delay of 30, a creature spawned at 100 and removed at 112 is followed by the next one after
// 130.
void NPCSpawner::UnregisterSpawnedNPC(kits::fpskit::AI& npc) {
    check = true;
    const auto found =
        std::find_if(Npcs.begin(), Npcs.end(),
                     [&npc](const eng::Ref<kits::fpskit::AI>& n) { return n.get() == &npc; });
    if (found != Npcs.end()) {
        Npcs.erase(found);
    }
    if (kits::fpskit::WaveManager* waves = WaveManager.get();
        waves != nullptr && waves->isActiveAndEnabled()) {
        waves->countRemovedNpc();
    }
}

// Looks at the latest creature only, since NPCInstance is overwritten by each spawn.
void NPCSpawner::checkposition() {
    eng::GameObject* creature = NPCInstance.get();
    if (creature == nullptr) {
        return;
    }
    auto* distance = creature->getComponent<dinodestroy>();
    if (distance != nullptr && distance->repeatfunctionnew()) {
        invoke<&NPCSpawner::setposition>(setpositionDelay);
    }
}

void NPCSpawner::setposition() {
    // Read again instead of passed along, because the creature may be gone or replaced by the time
    // the delay is over.
    eng::GameObject* creature = NPCInstance.get();
    if (creature == nullptr) {
        return;
    }
    // Only logs, and moves nothing: the spawner's world position and name, then the creature's
    // name and its local position.
    eng::Debug::log(std::string(newPositionText) + vectorText(transform().position()) + " " +
                    gameObject().name + " " + creature->name + " " +
                    vectorText(creature->transform().localPosition()));
}

const eng::Operations& NPCSpawner::operations() const {
    using Self = NPCSpawner;
    static const eng::Operations table{
        eng::operation<&Self::On>(),
        eng::operation<&Self::Spawn>(),
        eng::operation<&Self::checkposition>(),
        eng::operation<&Self::setposition>(),
    };
    return table;
}
