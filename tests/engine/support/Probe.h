#pragma once
// A behaviour that notes every hook and named operation it receives in the
// journal ("label.hook"), then runs whatever extra work the test attached to
// that hook. Copies (templates) keep the label and the attached work.
#include "engine/core/Behaviour.h"
#include "tests/engine/support/Journal.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine_tests {

class Probe : public eng::BehaviourOf<Probe> {
public:
    explicit Probe(std::string name = "probe") : label(std::move(name)) {}

    std::string label;
    // Extra work after a hook or operation is noted: then["update"] = [](Probe& p) {...}.
    std::map<std::string, std::function<void(Probe&)>, std::less<>> then;
    int total = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationQuit() override { note("onApplicationQuit"); }

    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    void Say(std::string text) { note("Say " + text); }
    void Add(int amount) {
        total += amount;
        note("Add " + std::to_string(amount));
    }

    const eng::Operations& operations() const override {
        static const eng::Operations ops{
            eng::operation<&Probe::Ping>(), eng::operation<&Probe::Pong>(),
            eng::operation<&Probe::Say>(), eng::operation<&Probe::Add>()};
        return ops;
    }

    void note(std::string_view hook) {
        Journal::note(label + "." + std::string(hook));
        if (auto it = then.find(hook); it != then.end()) {
            // A copy: the work may change `then` or destroy nothing but itself.
            const std::function<void(Probe&)> work = it->second;
            work(*this);
        }
    }
};

} // namespace engine_tests
