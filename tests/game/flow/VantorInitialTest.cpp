/*
 * Delivers push messages and tokens to a VantorInitial behaviour and checks what it logs, which
 * analytics events it sends and which links it opens. Loading the scene asks for the SDK's
 * dependency status; an available answer, one frame later, subscribes the token and message
 * events, and from then on a delivered message is handled within the call. Subscriptions live in
 * Messaging, outside the scene, so the counts show whether a destroyed behaviour has let go. The
 * final test covers isWebAddress on its own.
 */
#include "game/flow/VantorInitial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "game/flow/WebAddress.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/push_sdk/Messaging.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kits::analytics_sdk::Analytics;
using kits::push_sdk::DependencyStatus;
using kits::push_sdk::Message;
using kits::push_sdk::Messaging;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Both parts are turned into strings because the prefixes and names come as string views, which
// cannot be joined directly.
std::string line(std::string_view prefix, std::string_view rest) {
    return std::string(prefix) + std::string(rest);
}

// One value of each sort: a web address, a script address and a bare path, of which only the first
// may be opened. The order matters, since the expected lines follow it. The final `true` marks the
// notification as opened.
const Message linkMessage{
    "news@snowbound",
    {{"url", "https://example.com/x"}, {"bad", "javascript:alert(1)"}, {"rel", "/path"}},
    true};

// A "Push" scene whose "PushManager" object carries the behaviour, and an
// empty "Other" scene to load over it.
class VantorInitialTest : public testing_support::EngineTest {
protected:
    void startPushScene() {
        eng::SceneRegistry scenes;
        scenes.add("Push", [](eng::Scene& scene) {
            scene.createObject("PushManager").addComponent<VantorInitial>();
        });
        scenes.add("Other", [](eng::Scene&) {});
        start(std::move(scenes));
    }
    // Frame 1 builds the scene and asks; frame 2 brings the answer.
    void startAndAnswer() {
        startPushScene();
        engine().runFrames(2);
        // One token subscription and one message subscription.
        ASSERT_EQ(Messaging::subscriberCount(), 2u);
        // Drops the start-up line, so tests can compare the whole log with what their own message
        // caused.
        eng::Debug::sink().clear();
    }
    VantorInitial& vantor() { return *object("PushManager").getComponent<VantorInitial>(); }
    const std::vector<std::string>& openedUrls() { return engine().application().openedUrls; }
    // The behaviour writes its ordinary reports at error level too, the ready line among them, so
    // these lines are not all failures.
    std::vector<std::string> errorLines() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(VantorInitialTest, TheDependencyAnswerArrivesAFrameLaterAndSubscribesBothEvents) {
    startPushScene();
    engine().runFrames(1);
    // The first frame only asks; nothing may be subscribed before the answer.
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    EXPECT_FALSE(log().contains(VantorInitial::readyLine));

    engine().runFrames(1);
    EXPECT_EQ(Messaging::tokenSubscriberCount(), 1u);
    EXPECT_EQ(Messaging::messageSubscriberCount(), 1u);
    EXPECT_THAT(errorLines(), ElementsAre(VantorInitial::readyLine));
    EXPECT_EQ(log().entries().back().frame, 2u);

    // More frames must bring neither a second subscription nor a second ready line.
    engine().runFrames(5);
    EXPECT_EQ(Messaging::subscriberCount(), 2u);
    EXPECT_EQ(log().count(VantorInitial::readyLine), 1u);
}

TEST_F(VantorInitialTest, AnUnavailableSdkLogsItsStatusAndSubscribesNothing) {
    for (DependencyStatus status :
         {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableDisabled,
          DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableOther}) {
        const std::string name(kits::push_sdk::toString(status));
        SCOPED_TRACE(name);
        // Each status gets a fresh run. The reset comes before the status is set, so nothing
        // carries over from the previous round.
        eng::resetStatics();
        eng::Debug::sink().clear();
        Messaging::setDependencyStatus(status);
        startPushScene();
        engine().runFrames(3);

        EXPECT_EQ(Messaging::subscriberCount(), 0u);
        EXPECT_THAT(errorLines(), ElementsAre(line(VantorInitial::unresolvedLinePrefix, name),
                                              VantorInitial::unusableLine));
        // With nobody subscribed, even an opened message with a valid link has no effect.
        Messaging::deliverMessage(linkMessage);
        EXPECT_THAT(openedUrls(), IsEmpty());
        EXPECT_THAT(Analytics::events(), IsEmpty());
    }
}

TEST_F(VantorInitialTest, AnOpenedMessageOpensOnlyItsWebAddresses) {
    startAndAnswer();
    Messaging::deliverMessage(linkMessage);

    EXPECT_THAT(openedUrls(), ElementsAre("https://example.com/x"));
    // One event for the opening and one click per value, including the two values that are
    // refused.
    EXPECT_THAT(Analytics::events(),
                ElementsAre("Open_Notification_Opened", "Open_Click", "Open_Click", "Open_Click"));
    const std::string data = "Received a new message Data Value: ";
    // The sender comes first, then all data in one line, then each value, followed directly by its
    // refusal if it is not a web address.
    EXPECT_THAT(
        errorLines(),
        ElementsAre("Received a new message from: news@snowbound",
                    data + "{url: https://example.com/x, bad: javascript:alert(1), rel: /path}",
                    data + "https://example.com/x", data + "javascript:alert(1)",
                    line(VantorInitial::notWebAddressPrefix, "javascript:alert(1)"), data + "/path",
                    line(VantorInitial::notWebAddressPrefix, "/path")));
    // The analytics echo lines sit between, in order, at the ordinary level.
    EXPECT_THAT(log().texts(eng::LogLevel::Info),
                ElementsAre("level  Notification_Opened", "Analytics: Open_Notification_Opened",
                            "level  Click", "Analytics: Open_Click", "level  Click",
                            "Analytics: Open_Click", "level  Click", "Analytics: Open_Click"));
    // Third in the full log: the opening is sent to analytics after the sender and data lines and
    // before any value is handled.
    EXPECT_EQ(log().texts()[2], "level  Notification_Opened");
}

TEST_F(VantorInitialTest, AReceivedButUnopenedMessageOpensNothing) {
    startAndAnswer();
    Message message = linkMessage;
    // Only the flag differs from linkMessage. The values are still logged, but there are no clicks
    // and no refusals, because no link is tried.
    message.notificationOpened = false;
    Messaging::deliverMessage(message);

    EXPECT_THAT(openedUrls(), IsEmpty());
    EXPECT_THAT(Analytics::events(), ElementsAre("Open_Notification_Received"));
    const std::string data = "Received a new message Data Value: ";
    EXPECT_THAT(errorLines(), ElementsAre("Received a new message from: news@snowbound",
                                          data + "{url: https://example.com/x, bad: "
                                                 "javascript:alert(1), rel: /path}",
                                          data + "https://example.com/x",
                                          data + "javascript:alert(1)", data + "/path"));
}

TEST_F(VantorInitialTest, AMessageWithoutDataIsReportedAsEmpty) {
    startAndAnswer();
    // Empty sender and data still give both lines, with "{}" for the data. With no values to go
    // through, no click is sent.
    Messaging::deliverMessage(Message{"", {}, true});
    EXPECT_THAT(errorLines(), ElementsAre("Received a new message from: ",
                                          "Received a new message Data Value: {}"));
    EXPECT_THAT(Analytics::events(), ElementsAre("Open_Notification_Opened"));
}

// A failure in the first steps is reported; the values are still handled.
TEST_F(VantorInitialTest, AFailureWhileReportingStillHandlesTheValues) {
    startAndAnswer();
    // The listener throws as the sender line is written, which cuts off the remaining first steps:
    // no data summary and no opening event. The values are handled separately and still give three
    // clicks and the link.
    eng::Debug::sink().setListener([](const eng::LogEntry& entry) {
        if (entry.text.starts_with(VantorInitial::fromLinePrefix)) {
            throw std::runtime_error("log unavailable");
        }
    });
    Messaging::deliverMessage(linkMessage);

    EXPECT_THAT(errorLines(),
                Contains(line(VantorInitial::handlingFailedPrefix, "log unavailable")));
    EXPECT_THAT(errorLines(), Not(Contains(HasSubstr("{url:"))));
    EXPECT_THAT(Analytics::events(), ElementsAre("Open_Click", "Open_Click", "Open_Click"));
    EXPECT_THAT(openedUrls(), ElementsAre("https://example.com/x"));
}

TEST_F(VantorInitialTest, AFailingAnalyticsSdkStopsNeitherLinesNorLinks) {
    startAndAnswer();
    Analytics::setFailure("offline");
    Messaging::deliverMessage(linkMessage);
    EXPECT_THAT(openedUrls(), ElementsAre("https://example.com/x"));
    // The opening and the three clicks are each attempted and fail on their own.
    EXPECT_EQ(log().count("Analytics: Error in Analytics: offline"), 4u);
    // As many as with working analytics: sender, summary, three values and two refusals.
    EXPECT_EQ(errorLines().size(), 7u);
}

TEST_F(VantorInitialTest, SenderTextCannotForgeLogLines) {
    startAndAnswer();
    // Line breaks, tabs and control characters in the sender, a key and a value must come out as
    // visible escapes; a raw newline would let the second half pass for a line of its own.
    Messaging::deliverMessage(Message{"evil\nAnalytics: Open_Fake\x01", {{"k\r", "v\tw"}}, false});
    EXPECT_THAT(errorLines(),
                ElementsAre("Received a new message from: evil\\nAnalytics: Open_Fake\\x01",
                            "Received a new message Data Value: {k\\r: v\\tw}",
                            "Received a new message Data Value: v\\tw"));
}

TEST_F(VantorInitialTest, TheTokenIsNeverLogged) {
    startAndAnswer();
    const std::string token = "dQw4w9WgXcQ:APA91bSecretRegistrationToken";
    Messaging::deliverToken(token);
    // Receiving a token leaves one fixed line that does not contain it.
    EXPECT_THAT(log().texts(), ElementsAre(VantorInitial::tokenLine));
    for (const eng::LogEntry& entry : log().entries()) {
        EXPECT_THAT(entry.text, Not(HasSubstr(token)));
        // Also catches a token that was shortened or logged in part.
        EXPECT_THAT(entry.text, Not(HasSubstr("APA91b")));
    }
    EXPECT_THAT(Analytics::events(), IsEmpty());
}

TEST_F(VantorInitialTest, DestroyingTheObjectUnsubscribesAtTheEndOfTheFrame) {
    startAndAnswer();
    eng::destroy(object("PushManager"));
    // Destruction is deferred, so the subscriptions last until the frame ends.
    EXPECT_EQ(Messaging::subscriberCount(), 2u); // still usable until the frame ends
    engine().runFrames(1);
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    Messaging::deliverMessage(linkMessage);
    // The log was emptied after start-up, so this covers everything since, including the message
    // just delivered.
    EXPECT_THAT(log().entries(), IsEmpty());
    EXPECT_THAT(openedUrls(), IsEmpty());
}

TEST_F(VantorInitialTest, LoadingAnotherSceneUnsubscribes) {
    startAndAnswer();
    engine().loadScene("Other");
    // The load takes effect while this frame runs, and the old behaviour goes with its scene.
    engine().runFrames(1);
    EXPECT_EQ(scene().name(), "Other");
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    Messaging::deliverMessage(linkMessage);
    EXPECT_THAT(Analytics::events(), IsEmpty());
}

// The question is still open when its scene disappears, so the late answer must not reach the
// destroyed behaviour.
TEST_F(VantorInitialTest, AnAnswerArrivingAfterTheSceneIsGoneSubscribesNothing) {
    startPushScene();
    engine().runFrames(1); // asked
    engine().loadScene("Other");
    engine().runFrames(2); // the old scene goes before the answer's turn
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    EXPECT_FALSE(log().contains(VantorInitial::readyLine));
}

// Unlike the scene change above, the scene stays loaded here and only the object goes while its
// question is open.
TEST_F(VantorInitialTest, AnAnswerForABehaviourBeingDestroyedSubscribesNothing) {
    startPushScene();
    engine().runFrames(1);
    eng::destroy(object("PushManager"));
    engine().runFrames(2);
    EXPECT_EQ(Messaging::subscriberCount(), 0u);
    EXPECT_FALSE(log().contains(VantorInitial::readyLine));
}

// A copy made from a listening object listens on its own: destroying the copy
// leaves the original's subscriptions in place.
TEST_F(VantorInitialTest, ACopyHasItsOwnSubscriptions) {
    startAndAnswer();
    eng::GameObject& copy = scene().instantiate(object("PushManager"));
    copy.name = "PushCopy";
    // The copy goes through the same two steps, asking and then being answered, and adds two
    // subscriptions to the original two.
    engine().runFrames(2);
    EXPECT_EQ(Messaging::subscriberCount(), 4u);

    eng::destroy(copy);
    engine().runFrames(1);
    EXPECT_EQ(Messaging::subscriberCount(), 2u);
    EXPECT_TRUE(vantor().subscribed());
    Messaging::deliverMessage(linkMessage);
    // Exactly one opening: a subscription left over from the copy would open the link twice.
    EXPECT_THAT(openedUrls(), ElementsAre("https://example.com/x"));
}

TEST(WebAddressTest, OnlyAbsoluteHttpAndHttpsAddressesWithAHostPass) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/x", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Path?q=1#top", true},
        {"HtTp://example.com:8080/", true},
        {"https://user:pw@example.com/", true},
        {"https://[::1]:443/", true},
        {"https://example.com?x", true},
        {"https://example.com#frag", true},
        {"javascript:alert(1)", false},
        {"/path", false},
        {"example.com", false},
        {"//example.com/x", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"httpx://example.com", false},
        {"https:example.com", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user@/", false},
        {"https://example.com:80a/", false},
        {"https://[]/", false},
        {"https://[::1/", false},
        {"https://example.com\\@evil.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {" https://example.com/", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        // The quotes make leading and trailing spaces visible in a failure message.
        EXPECT_EQ(isWebAddress(text), expected) << '"' << text << '"';
    }
}

} // namespace
