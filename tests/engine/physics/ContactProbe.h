#pragma once
// A behaviour that notes every contact hook it receives in the journal, as
// "label.hook Other" (the other collider's object name), and keeps the last
// collision it was told of.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "tests/engine/support/Journal.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine_tests {

class ContactProbe : public eng::BehaviourOf<ContactProbe> {
public:
    explicit ContactProbe(std::string name = "probe") : label(std::move(name)) {}

    std::string label;
    eng::Collision last;
    int collisions = 0;
    // Extra work after a hook is noted: then = [](ContactProbe&, std::string_view hook) {...}.
    std::function<void(ContactProbe&, std::string_view)> then;

    void onTriggerEnter(eng::Collider& other) override { note("onTriggerEnter", other); }
    void onTriggerStay(eng::Collider& other) override { note("onTriggerStay", other); }
    void onTriggerExit(eng::Collider& other) override { note("onTriggerExit", other); }
    void onCollisionEnter(eng::Collision& c) override { noteCollision("onCollisionEnter", c); }
    void onCollisionStay(eng::Collision& c) override { noteCollision("onCollisionStay", c); }
    void onCollisionExit(eng::Collision& c) override { noteCollision("onCollisionExit", c); }

private:
    void noteCollision(std::string_view hook, eng::Collision& c) {
        last = c;
        ++collisions;
        note(hook, c.collider());
    }
    void note(std::string_view hook, eng::Collider& other) {
        Journal::note(label + "." + std::string(hook) + " " + other.gameObject().name);
        if (then) {
            then(*this, hook);
        }
    }
};

} // namespace engine_tests
