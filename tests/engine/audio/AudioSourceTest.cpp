// Audio sources record what is asked of them, in scaled time, paused or not.
#include "tests/engine/support/SceneTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using Kind = eng::AudioSource::Kind;
using ::testing::ElementsAre;

// Checks the event list an audio source keeps in place of sound: one-shots, plays and stops, each
// with its clip and scaled time. The tests share a scene with two sources, one that stays quiet
// until asked and one that plays on awake and loops. Loading runs a frame, so the second source
// already has a play on record when a test begins.
class Audio : public SceneTest {
protected:
    void loadSources() {
        load([](eng::Scene& s) {
            eng::AudioSource& sfx = s.createObject("Sfx").addComponent<eng::AudioSource>();
            sfx.clip.name = "engine_loop";
            eng::GameObject& noise = s.createObject("Noise");
            eng::AudioSource& loop = noise.addComponent<eng::AudioSource>();
            loop.clip.name = "wind";
            // Set after the component was added and still in time: the source is playing when load
            // returns.
            loop.playOnAwake = true;
            loop.loop = true;
        });
    }
    eng::AudioSource& source(const char* path) {
        return *object(path).getComponent<eng::AudioSource>();
    }
    // Reduces the events to their kinds, in order, for tests that do not care about clips or
    // times.
    static std::vector<Kind> kinds(const eng::AudioSource& s) {
        std::vector<Kind> out;
        for (const auto& e : s.events()) {
            out.push_back(e.kind);
        }
        return out;
    }
};

TEST_F(Audio, RecordsOneShotsPlayAndStopWithTheirTime) {
    loadSources();
    eng::AudioSource& sfx = source("Sfx");
    sfx.playOneShot({"click"});
    engine().frame();
    // From here no scaled time passes, but requests are still recorded, stamped with the time
    // reached so far.
    eng::Time::setTimeScale(0.0f);
    sfx.playOneShot({"click"}); // sounds still play while paused
    sfx.play();
    EXPECT_TRUE(sfx.isPlaying());
    sfx.stop();
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_THAT(sfx.oneShots(), ElementsAre("click", "click"));
    EXPECT_THAT(kinds(sfx), ElementsAre(Kind::OneShot, Kind::OneShot, Kind::Play, Kind::Stop));
    ASSERT_EQ(sfx.events().size(), 4u);
    // A play uses the source's own clip, while a one-shot uses the clip passed to it.
    EXPECT_EQ(sfx.events()[2].clip, "engine_loop");
    // Loading ran one frame of 1/60 s before the first click, and the frame between the clicks
    // makes it 2/60 for the second.
    EXPECT_NEAR(sfx.events()[0].time, 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(sfx.events()[1].time, 2.0 / 60.0, 1e-6);
}

TEST_F(Audio, KeepsABoundedHistoryOfTheNewestRequests) {
    loadSources();
    eng::AudioSource& sfx = source("Sfx");
    for (int i = 0; i < 1000; ++i) {
        // Even requests use the long name and odd ones "knock", so the last request, 999, is a
        // knock.
        sfx.playOneShot({i % 2 == 0 ? "a-clip-name-longer-than-small-strings" : "knock"});
    }
    EXPECT_LE(sfx.events().size(), eng::AudioSource::historyLimit);
    EXPECT_EQ(sfx.events().back().clip, "knock") << "the newest request is kept";
    // The oldest kept entry is an even request; its long name must survive intact while older
    // entries are dropped.
    EXPECT_EQ(sfx.events().front().clip, "a-clip-name-longer-than-small-strings");
}

TEST_F(Audio, ACopyHasTheSettingsButNotTheHistory) {
    loadSources();
    // Gives the original an event its copy could inherit by mistake.
    source("Noise").playOneShot({"gust"});
    eng::GameObject& copy = scene().instantiate(object("Noise"));
    const auto& copied = *copy.getComponent<eng::AudioSource>();
    EXPECT_EQ(copied.clip.name, "wind");
    EXPECT_TRUE(copied.loop);
    EXPECT_THAT(kinds(copied), ElementsAre(Kind::Play)) << "only its own play on awake";
}

TEST_F(Audio, APlayOnAwakeSourcePlaysWhenActivatedOrEnabledAndStopsWhenDeactivated) {
    loadSources();
    eng::AudioSource& loop = source("Noise");
    EXPECT_TRUE(loop.isPlaying());
    object("Noise").setActive(false);
    EXPECT_FALSE(loop.isPlaying());
    object("Noise").setActive(true);
    EXPECT_TRUE(loop.isPlaying());
    loop.setEnabled(false);
    EXPECT_FALSE(loop.isPlaying());
    loop.setEnabled(true);
    EXPECT_TRUE(loop.isPlaying());
    // The three plays come from loading, reactivating and re-enabling. Going silent through
    // setActive or setEnabled adds no Stop event, unlike a call to stop().
    EXPECT_THAT(kinds(loop), ElementsAre(Kind::Play, Kind::Play, Kind::Play));
    EXPECT_FALSE(source("Sfx").isPlaying()) << "without play-on-awake nothing starts";
}

} // namespace
} // namespace engine_tests
