// Lookups by type find a component of that class or of any class derived from
// it, through classes that name themselves in their line and classes that do
// not, and through interfaces a component implements.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine_tests {
namespace {

// An in-between class that does not name itself in the line.
class LookupPlainBase : public eng::Behaviour {};
// The line from this class to Behaviour runs through LookupPlainBase, which is passed as the
// second argument of ComponentOf and has no such entry of its own. A lookup must match at both
// levels, so a search that knew only self-naming classes would miss the middle one.
class LookupLeaf : public eng::ComponentOf<LookupLeaf, LookupPlainBase> {};

// It derives from no engine class; only LookupWithInterface ties it to a component.
class LookupInterface {
public:
    virtual ~LookupInterface() = default;
    virtual int lookupAnswer() const = 0;
};
class LookupWithInterface : public eng::BehaviourOf<LookupWithInterface>, public LookupInterface {
public:
    int lookupAnswer() const override { return 42; }
};

// Holder: RigidBody, BoxCollider, LookupLeaf, LookupWithInterface; its
// child Inner: nothing; Inner's child Deep: a SphereCollider.
class ComponentLookup : public SceneTest {
protected:
    // The order of the added components is part of the test: RigidBody comes first, so it is the
    // expected answer for Component and Behaviour, which several components on Holder match.
    void SetUp() override {
        load([](eng::Scene& s) {
            eng::GameObject& holder = s.createObject("Holder");
            holder.addComponent<eng::RigidBody>().isKinematic = true;
            holder.addComponent<eng::BoxCollider>();
            holder.addComponent<LookupLeaf>();
            holder.addComponent<LookupWithInterface>();
            // Inner stays without components so that a search up from Deep or down from Inner has
            // to pass an object that offers nothing.
            eng::GameObject& inner = s.createObject("Inner", &holder);
            s.createObject("Deep", &inner).addComponent<eng::SphereCollider>();
        });
    }
};

// A missing component becomes the text "none", so hits and misses compare the same way and a
// failure prints the class that was found.
std::string lookupFoundName(const eng::Component* c) {
    return c != nullptr ? std::string(c->typeName()) : "none";
}

struct LookupCase {
    std::string name;
    // Each row wraps its own lookup, because the type searched for is a template argument and
    // cannot be stored as a value.
    std::function<const eng::Component*(const eng::GameObject&)> find;
    std::string expected;
};

class ComponentLookupByType : public ComponentLookup,
                              public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ComponentLookupByType, FindsTheFirstOfTheClassOrBelowIt) {
    EXPECT_EQ(lookupFoundName(GetParam().find(object("Holder"))), GetParam().expected);
}

// The spelled-out return type lets the result for every T convert to one common pointer type.
template <class T> LookupCase lookupOnHolder(std::string name, std::string expected) {
    return {std::move(name),
            [](const eng::GameObject& o) -> const eng::Component* { return o.getComponent<T>(); },
            std::move(expected)};
}

// The last argument uses each row's name as the test's suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Classes, ComponentLookupByType,
    ::testing::Values(lookupOnHolder<eng::Component>("Component", "RigidBody"),
                      lookupOnHolder<eng::Behaviour>("Behaviour", "RigidBody"),
                      lookupOnHolder<eng::Collider>("Collider", "BoxCollider"),
                      lookupOnHolder<eng::BoxCollider>("TheClassItself", "BoxCollider"),
                      lookupOnHolder<eng::SphereCollider>("ASiblingClass", "none"),
                      lookupOnHolder<eng::CharacterController>("AClassBelowAnother", "none"),
                      lookupOnHolder<LookupPlainBase>("AClassNotNamingItself", "LookupLeaf"),
                      lookupOnHolder<LookupLeaf>("AClassBelowOneNotNamingItself", "LookupLeaf"),
                      LookupCase{"AnInterface",
                                 [](const eng::GameObject& o) -> const eng::Component* {
                                     for (LookupInterface* i : o.getComponents<LookupInterface>()) {
                                         EXPECT_EQ(i->lookupAnswer(), 42);
                                         // LookupInterface and Component are unrelated, so only a
                                         // runtime cast through the whole object can get from one
                                         // to the other.
                                         return dynamic_cast<const eng::Component*>(i);
                                     }
                                     return nullptr;
                                 },
                                 "LookupWithInterface"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ComponentLookup, ParentsChildrenAndTheSceneAreSearchedByBaseClassToo) {
    eng::GameObject& deep = object("Holder/Inner/Deep");
    // The search starts at the object itself: Deep's own SphereCollider wins over the BoxCollider
    // further up on Holder.
    EXPECT_EQ(lookupFoundName(deep.getComponentInParent<eng::Collider>()), "SphereCollider");
    EXPECT_EQ(lookupFoundName(deep.getComponentInParent<eng::RigidBody>()), "RigidBody");
    EXPECT_EQ(lookupFoundName(object("Holder/Inner").getComponentInChildren<eng::Collider>()),
              "SphereCollider");
    // All four components added to Holder count as behaviours, the collider and the rigid body
    // included.
    EXPECT_EQ(object("Holder").getComponents<eng::Behaviour>().size(), 4u);
    EXPECT_EQ(lookupFoundName(eng::findObjectOfType<eng::SphereCollider>()), "SphereCollider");
    EXPECT_EQ(lookupFoundName(eng::findObjectOfType<LookupPlainBase>()), "LookupLeaf");
}

} // namespace
} // namespace engine_tests
