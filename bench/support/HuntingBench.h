#pragma once
// What the hunting benches share: the engine's schedule of fixed steps for
// runs without the frame, the deer's patrols handed on as their minds would
// hand them on (outside the timing), and the reporter's medians under the
// names these benches use.
#include "bench/support/RatioReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalScripts.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/WaypointGroup.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

// "GamePlay" at `level`, past its Play button, its level timer switched off
// so that a long run never times out.
class PlayedHunt {
public:
    explicit PlayedHunt(int level) {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = level;
        engine_ =
            std::make_unique<eng::Engine>(content::buildOrder(), eng::EngineSettings{}, &prefs_);
        engine_->loadScene("GamePlay");
        engine_->runFrames(60);
        scene().findByPath("Canvas/PlayButton")->getComponent<eng::Button>()->click();
        scene().findByPath("LevelTimer")->setActive(false);
    }

    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return *engine_->activeScene(); }
    eng::PhysicsWorld& physics() { return engine_->physics(); }
    float frameTime() const { return engine_->settings().realStep * engine_->time().timeScale; }

private:
    eng::Preferences prefs_;
    std::unique_ptr<eng::Engine> engine_;
};

// The engine's schedule of fixed steps: how many fall in each frame.
class StepClock {
public:
    explicit StepClock(eng::Engine& engine)
        : frame_(engine.settings().realStep * engine.time().timeScale),
          step_(engine.time().fixedDeltaTime), most_(engine.settings().maxPhysicsStepsPerFrame) {}

    int stepsThisFrame() {
        lag_ += frame_;
        int steps = 0;
        while (steps < most_ && lag_ + 1e-9 >= step_) {
            lag_ -= step_;
            ++steps;
        }
        return steps;
    }
    float step() const { return step_; }

private:
    double lag_ = 0.0;
    float frame_;
    float step_;
    int most_;
};

// A deer on its navigation agent, patrolling its route.
struct PatrolDeer {
    kits::fpskit::AI* ai = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    kits::fpskit::WaypointGroup* route = nullptr;
    std::size_t waypoint = 0; // where a run without the frame sends it next
};

// After some frames of the engine's own: each agent's next point where its
// mind would send it.
inline void takePatrolsFromMinds(std::vector<PatrolDeer>& herd) {
    for (PatrolDeer& d : herd) {
        d.waypoint = d.ai->waypointIndex();
    }
}

// For runs without the frame: an agent that has reached its point is sent on
// to the next one of its patrol, as its mind would send it.
inline void retargetPatrols(std::vector<PatrolDeer>& herd) {
    for (PatrolDeer& d : herd) {
        if (d.agent->pathPending()) {
            continue;
        }
        if (!d.agent->hasPath() || d.agent->remainingDistance() <= d.ai->arriveDistance) {
            d.waypoint = d.route->next(d.waypoint);
            d.agent->setDestination(d.route->point(d.waypoint));
        }
    }
}

inline float meanSpeed(const std::vector<PatrolDeer>& herd) {
    float sum = 0.0f;
    for (const PatrolDeer& d : herd) {
        sum += glm::length(d.agent->velocity());
    }
    return herd.empty() ? 0.0f : sum / static_cast<float>(herd.size());
}

// The hunting benches' names for the reporter's medians.
class MedianReporter : public RatioReporter {
protected:
    // Real time per iteration, unless the benchmark failed.
    std::optional<double> median(const std::string& name) const { return seconds(name); }

    double medianCounter(const std::string& name, const std::string& counterName,
                         double otherwise) const {
        return counter(name, counterName).value_or(otherwise);
    }
};

} // namespace bench_support
