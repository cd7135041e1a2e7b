// Operations are named once, from their member pointers, and typed timed calls
// run them through the same scheduler as calls by name.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Operations.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Follows an operation from its member pointer to the timed call that runs it. Name, arity and
// argument checks are tested without a scene, on an overload set, a one-float member and inherited
// members. The timed cases then place calls on a live probe and count them in Journal, so each
// loads its probe first.
class Overloaded : public eng::BehaviourOf<Overloaded> {
public:
    void OnSuccessAfter() {}
    void OnSuccessAfter(bool) {}
    void OnFailAfter(float) {}
    void with_underscores_2() {}
};

// Ping reached through this class still belongs to Probe, while Extra is no member of a plain
// Probe, which is what the refusal case needs.
class Derived : public Probe {
public:
    void Extra() {}
};

TEST(OperationNames, AreTheMembersOwnNamesOverloadsAndInheritedMembersIncluded) {
    using Self = Overloaded;
    // The cast picks one overload, since the bare member name would be ambiguous as a template
    // argument. Both overloads share one name.
    EXPECT_EQ(eng::operationName<static_cast<void (Self::*)()>(&Self::OnSuccessAfter)>(),
              "OnSuccessAfter");
    EXPECT_EQ(eng::operationName<static_cast<void (Self::*)(bool)>(&Self::OnSuccessAfter)>(),
              "OnSuccessAfter");
    EXPECT_EQ(eng::operationName<&Self::OnFailAfter>(), "OnFailAfter");
    EXPECT_EQ(eng::operationName<&Self::with_underscores_2>(), "with_underscores_2");
    EXPECT_EQ(eng::operationName<&Derived::Ping>(), "Ping");
    EXPECT_EQ(eng::operationName<&Derived::Extra>(), "Extra");

    const eng::Operation withFlag =
        eng::operation<static_cast<void (Self::*)(bool)>(&Self::OnSuccessAfter)>();
    EXPECT_EQ(withFlag.arity, 1u);
}

TEST(OperationArguments, AreCheckedAgainstTheMembersParameters) {
    const eng::Operation failAfter = eng::operation<&Overloaded::OnFailAfter>();
    const struct {
        std::vector<eng::Value> args;
        std::string problem;
    } cases[] = {
        {{5.0f}, ""},
        {{5}, ""}, // a whole number is a number
        {{}, "takes 1 argument, not 0"},
        {{1.0f, 2.0f}, "takes 1 argument, not 2"},
        {{std::string("5")}, "expected a number"},
        {{true}, "expected a number"},
    };
    for (const auto& c : cases) {
        // An empty text means the arguments fit. Nothing is converted to make them fit: the string
        // "5" is not parsed, and true is refused although C++ itself would turn it into a float.
        EXPECT_EQ(failAfter.checkArguments(c.args), c.problem) << testing::PrintToString(c.args);
    }
}

class TypedTimedCalls : public SceneTest {
protected:
    Probe& loadProbe() {
        load([](eng::Scene& s) { probe(s.createObject("P"), "p"); }, withoutPhysics());
        // Cleared after loading, so later counts leave out whatever start-up wrote.
        Journal::clear();
        return *object("P").getComponent<Probe>();
    }
};

TEST_F(TypedTimedCalls, RunInScaledTimeAndCanBeAskedAboutAndCancelled) {
    Probe& p = loadProbe();
    p.invoke<&Probe::Ping>(0.1f);
    p.invokeRepeating<&Probe::Pong>(0.05f, 0.05f);
    EXPECT_TRUE(p.isInvoking<&Probe::Ping>());
    EXPECT_TRUE(p.isInvoking("Ping")) << "the same call, asked by name";

    // Delays count scaled time, so 20 frames at scale 0 bring the 0.1 s call no nearer.
    eng::Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(Journal::count("p.Ping"), 0u) << "nothing runs while time stands still";

    eng::Time::setTimeScale(1.0f);
    frames(7); // 7/60 s > 0.1 s
    EXPECT_EQ(Journal::count("p.Ping"), 1u);
    EXPECT_FALSE(p.isInvoking<&Probe::Ping>());
    // Pong falls due at 0.05 s and 0.1 s, both within the 0.117 s that have run.
    EXPECT_GE(Journal::count("p.Pong"), 2u);

    p.cancelInvoke<&Probe::Pong>();
    // Emptied after the cancel, so a single further Pong would show up.
    Journal::clear();
    frames(10);
    EXPECT_EQ(Journal::count("p.Pong"), 0u);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(TypedTimedCalls, OfAnotherClassesMemberAreRefused) {
    Probe& p = loadProbe();
    p.invoke<&Derived::Extra>(0.0f);
    // No frame has run, so the call was turned away when placed and not dropped when due.
    EXPECT_FALSE(p.isInvoking("Extra"));
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("\"Extra\" is not one of its operations")));
}

} // namespace
} // namespace engine_tests
