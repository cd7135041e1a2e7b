/*
 * Exercises the static Messaging class: its dependency check, its message and token subscriptions,
 * and what a statics reset does to them. Deliveries are made by calling Messaging directly, so the
 * subscribed handlers run inside the test body and leave entries in the fixture's calls_, which
 * the tests compare as one ordered log. The dependency check depends on whether an engine runs:
 * without one it answers inside the call, with one at the next frame. Only the test that needs the
 * second case starts an engine.
 */
#include "kits/push_sdk/Messaging.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kits::push_sdk::DependencyStatus;
using kits::push_sdk::Message;
using kits::push_sdk::Messaging;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MessagingTest : public testing_support::EngineTest {
protected:
    void startEmptyScene() {
        eng::SceneRegistry scenes;
        scenes.add("Empty", [](eng::Scene&) {});
        // This runs frame 1, so the body of a test that calls this helper begins with one frame
        // already counted.
        start(std::move(scenes)).runFrames(1);
    }
    // Subscribes a message handler that notes `name` in calls_.
    Messaging::Subscription noteMessages(std::string name) {
        // The handler keeps its own copy of the name, because it runs long after this function has
        // returned. It writes through this, so a subscription must not be delivered to once the
        // fixture is gone.
        return Messaging::onMessageReceived(
            [this, name](const Message& m) { calls_.push_back(name + ":" + m.from); });
    }
    // One log shared by message and token handlers, so it shows the order across both kinds.
    std::vector<std::string> calls_;
};

TEST_F(MessagingTest, WithoutAnEngineTheCheckAnswersAtOnceAvailableByDefault) {
    // Left empty until the callback runs, which tells "not answered yet" apart from any status.
    std::optional<DependencyStatus> answer;
    Messaging::checkAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    EXPECT_EQ(answer, DependencyStatus::Available);
}

TEST_F(MessagingTest, WithAnEngineTheCheckAnswersAtTheNextFrame) {
    startEmptyScene();
    Messaging::setDependencyStatus(DependencyStatus::UnavailableUpdating);
    std::optional<DependencyStatus> answer;
    // Declared before the check because the callback writes to it by reference during the later
    // frame.
    std::uint64_t answeredAt = 0;
    Messaging::checkAndFixDependenciesAsync([&](DependencyStatus s) {
        answer = s;
        answeredAt = engine().frameCount();
    });
    // The status is the one configured when asked.
    Messaging::setDependencyStatus(DependencyStatus::Available);
    EXPECT_FALSE(answer.has_value());
    engine().runFrames(1);
    EXPECT_EQ(answer, DependencyStatus::UnavailableUpdating);
    // startEmptyScene ran frame 1, so the next frame is number 2.
    EXPECT_EQ(answeredAt, 2u);
}

TEST_F(MessagingTest, ResetForgetsTheConfiguredStatus) {
    Messaging::setDependencyStatus(DependencyStatus::UnavailableMissing);
    // No engine is started here, so the answer below comes back inside the call and no frame is
    // needed.
    eng::resetStatics();
    std::optional<DependencyStatus> answer;
    Messaging::checkAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    EXPECT_EQ(answer, DependencyStatus::Available);
}

TEST_F(MessagingTest, MessagesReachEverySubscriberInSubscriptionOrder) {
    noteMessages("a");
    // Only this id is kept, since b is the one removed between the two deliveries.
    const auto b = noteMessages("b");
    noteMessages("c");
    Messaging::onTokenReceived([&](const std::string& t) { calls_.push_back("token:" + t); });
    EXPECT_EQ(Messaging::subscriberCount(), 4u);
    EXPECT_EQ(Messaging::messageSubscriberCount(), 3u);
    EXPECT_EQ(Messaging::tokenSubscriberCount(), 1u);

    Messaging::deliverMessage(Message{"first", {}, false});
    Messaging::unsubscribe(b);
    Messaging::deliverMessage(Message{"second", {}, false});
    Messaging::deliverToken("t1");

    EXPECT_THAT(calls_,
                ElementsAre("a:first", "b:first", "c:first", "a:second", "c:second", "token:t1"));
    EXPECT_EQ(Messaging::subscriberCount(), 3u);
}

TEST_F(MessagingTest, UnknownOrRepeatedUnsubscribesAreIgnored) {
    const auto a = noteMessages("a");
    Messaging::unsubscribe(a);
    Messaging::unsubscribe(a);
    // An id that was not handed out here; it is ignored just like the repeated one.
    Messaging::unsubscribe(12345);
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
}

TEST_F(MessagingTest, AHandlerMayChangeTheSubscriptionsDuringADelivery) {
    // The first handler needs c's id, but c must subscribe after it. The optional is captured by
    // reference and filled in before the first delivery reads it.
    std::optional<Messaging::Subscription> c;
    Messaging::onMessageReceived([&](const Message&) {
        calls_.push_back("a");
        Messaging::unsubscribe(*c); // a later subscriber: it misses this delivery
        noteMessages("late");       // a new one: it waits for the next delivery
    });
    c = noteMessages("c");
    Messaging::deliverMessage(Message{"x", {}, false});
    EXPECT_THAT(calls_, ElementsAre("a"));
    calls_.clear();
    // The first handler runs again: removing c a second time has no effect, and it adds another
    // "late" that has to wait in turn. Only the "late" from the first delivery hears this message,
    // so "late:y" appears once.
    Messaging::deliverMessage(Message{"y", {}, false});
    EXPECT_THAT(calls_, ElementsAre("a", "late:y"));
}

TEST_F(MessagingTest, ResetDropsSubscribersAndOldIdsNeverMatchNewOnes) {
    const auto old = noteMessages("old");
    eng::resetStatics();
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    noteMessages("new");
    // If ids were numbered afresh after a reset, the old id could equal the new one and this call
    // would remove "new".
    Messaging::unsubscribe(old);
    Messaging::deliverMessage(Message{"x", {}, false});
    EXPECT_THAT(calls_, ElementsAre("new:x"));
}

TEST_F(MessagingTest, DeliveriesWithNoSubscriberDoNothing) {
    EXPECT_NO_THROW(Messaging::deliverMessage(Message{"x", {{"k", "v"}}, true}));
    EXPECT_NO_THROW(Messaging::deliverToken("t"));
    EXPECT_THAT(calls_, IsEmpty());
}

TEST_F(MessagingTest, OnlyAMessageSubscriberWithAHandlerCountsAsAListener) {
    EXPECT_FALSE(Messaging::hasMessageListeners());
    Messaging::onTokenReceived([](const std::string&) {});
    // An empty handler can be subscribed, but it does not make the listener check true.
    Messaging::onMessageReceived(nullptr);
    EXPECT_FALSE(Messaging::hasMessageListeners()) << "neither would receive a message";

    const auto listener = noteMessages("a");
    EXPECT_TRUE(Messaging::hasMessageListeners());
    Messaging::unsubscribe(listener);
    EXPECT_FALSE(Messaging::hasMessageListeners());
}

TEST(DependencyStatusTest, EveryStatusHasItsReadableName) {
    const std::vector<std::pair<DependencyStatus, std::string_view>> names = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const auto& [status, name] : names) {
        EXPECT_EQ(kits::push_sdk::toString(status), name);
    }
}

} // namespace
