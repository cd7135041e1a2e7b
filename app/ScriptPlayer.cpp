#include "app/ScriptPlayer.h"

#include "app/Printable.h"

#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <exception>
#include <string>
#include <vector>

namespace app {
namespace {

// Times compare with a little slack: frame times are sums of float steps.
constexpr double timeSlack = 1e-9;

bool offers(const eng::Behaviour& behaviour, const CallAction& call) {
    return behaviour.operations().find(call.operation, call.args.size()) != nullptr;
}

// "1 argument" or "0 or 1 arguments", from the operation table.
std::string aritiesOf(const eng::Behaviour& behaviour, std::string_view operation) {
    std::vector<std::size_t> arities;
    for (const eng::Operation& op : behaviour.operations().all()) {
        if (op.name == operation) {
            arities.push_back(op.arity);
        }
    }
    const bool single = arities.size() == 1 && arities.front() == 1;
    return fmt::format("{}{}", fmt::join(arities, " or "), single ? " argument" : " arguments");
}

std::string describeRefusal(const eng::Behaviour& behaviour, const CallAction& call) {
    if (!behaviour.operations().has(call.operation)) {
        return std::string(behaviour.typeName()) + " has no operation " + printable(call.operation);
    }
    return fmt::format("{}.{} takes {}, not {}", behaviour.typeName(), printable(call.operation),
                       aritiesOf(behaviour, call.operation), call.args.size());
}

} // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, eng::Engine& engine,
                           std::ostream& warnings)
    : engine_(engine), warnings_(warnings) {
    steps_.reserve(steps.size());
    for (ScriptStep& step : steps) {
        steps_.push_back(Pending{std::move(step)});
    }
}

void ScriptPlayer::applyDue(double unscaledSeconds) {
    for (Pending& pending : steps_) {
        if (!pending.applied && pending.step.at <= unscaledSeconds + timeSlack) {
            pending.applied = true;
            apply(pending.step);
        }
    }
}

void ScriptPlayer::reportUnapplied(double endedAt) {
    for (const Pending& pending : steps_) {
        if (!pending.applied) {
            warn(pending.step, fmt::format("not applied: the run ended at {:.3f} s", endedAt));
        }
    }
}

void ScriptPlayer::apply(const ScriptStep& step) {
    std::visit([&](const auto& action) { act(step, action); }, step.action);
}

void ScriptPlayer::act(const ScriptStep& step, const ClickAction& click) {
    const std::string path = printable(click.path);
    eng::Scene* scene = engine_.activeScene();
    eng::GameObject* object = scene != nullptr ? scene->findByPath(click.path) : nullptr;
    eng::Button* button = object != nullptr ? object->getComponent<eng::Button>() : nullptr;
    if (scene == nullptr) {
        warn(step, "no scene is loaded");
    } else if (object == nullptr) {
        warn(step, "no object at " + path);
    } else if (button == nullptr) {
        warn(step, path + " has no button");
    } else if (!object->activeInHierarchy()) {
        warn(step, "button " + path + " is not active");
    } else if (!button->enabled()) {
        warn(step, "button " + path + " is disabled");
    } else if (!button->interactable) {
        warn(step, "button " + path + " is not interactable");
    } else if (!button->click()) {
        warn(step, "button " + path + " could not be clicked");
    }
}

void ScriptPlayer::act(const ScriptStep& step, const CallAction& call) {
    eng::Behaviour* target = findCallTarget(step, call);
    if (target == nullptr) {
        return;
    }
    const std::string name = std::string(target->typeName()) + "." + printable(call.operation);
    try {
        target->call(call.operation, call.args);
    } catch (const eng::BadArgument& error) {
        warn(step, name + ": bad argument: " + error.what());
    } catch (const std::exception& error) {
        warn(step, name + " failed: " + error.what());
    }
}

// An object path first, then the first behaviour of that class in scene order.
eng::Behaviour* ScriptPlayer::findCallTarget(const ScriptStep& step, const CallAction& call) {
    eng::Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        warn(step, "no scene is loaded");
        return nullptr;
    }
    if (eng::GameObject* object = scene->findByPath(call.target)) {
        const auto behaviours = object->getComponents<eng::Behaviour>();
        for (eng::Behaviour* b : behaviours) {
            if (offers(*b, call)) {
                return b;
            }
        }
        for (eng::Behaviour* b : behaviours) {
            if (b->operations().has(call.operation)) {
                warn(step, describeRefusal(*b, call));
                return nullptr;
            }
        }
        warn(step, "no behaviour on " + printable(call.target) + " has an operation " +
                       printable(call.operation));
        return nullptr;
    }
    for (eng::Behaviour* b : scene->behavioursInOrder()) {
        if (b->typeName() == call.target && !b->destroyPending()) {
            if (!offers(*b, call)) {
                warn(step, describeRefusal(*b, call));
                return nullptr;
            }
            return b;
        }
    }
    warn(step, "no object or behaviour " + printable(call.target) + " in scene " + scene->name());
    return nullptr;
}

void ScriptPlayer::act(const ScriptStep&, const KeyAction& key) {
    if (key.down) {
        engine_.input().pressKey(key.key);
    } else {
        engine_.input().releaseKey(key.key);
    }
}

void ScriptPlayer::act(const ScriptStep&, const QuitAction&) {
    eng::Application::quit();
}

void ScriptPlayer::act(const ScriptStep& step, const PushAction& push) {
    try {
        kits::push_sdk::Messaging::deliverMessage(push.message);
    } catch (const std::exception& error) {
        warn(step, std::string("the push message could not be delivered: ") + error.what());
    }
}

void ScriptPlayer::warn(const ScriptStep& step, std::string_view problem) {
    warnings_ << fmt::format("warning: step {} (at {}): {}\n", step.index, step.at, problem)
              << std::flush;
}

} // namespace app
