// The positional sound player: a play is recorded with its clip, point and
// settings (by default volume 1, blend 1, pitch 1, distances 1 to 500) at the
// game time it was asked; bad requests are refused with an error naming
// the clip and point; the record is bounded and emptied by resetStatics().
#include "kits/fpskit/PositionalSound.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using kits::fpskit::PlayedSound;
using kits::fpskit::PositionalSound;
using kits::fpskit::SoundSettings;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Requests go through the static PositionalSound::playClipAt(), and the tests read back what it
// left in two places: the list from played() for accepted sounds and the error log for refused
// ones. The fixture starts an empty scene because the sounds need no object, just a running clock
// to stamp them. Both the record and the log build up over calls, so a test that counts entries
// has to account for those made before.
class PositionalSoundTest : public testing_support::EngineTest {
protected:
    // The base SetUp() comes first, before the engine is started. Four frames of 0.25 s move the
    // game clock off zero, so a recorded time can be told apart from one that was never filled in.
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Woods", [](eng::Scene&) {});
        eng::EngineSettings settings;
        settings.realStep = 0.25f;
        start(std::move(scenes), {}, settings);
        frames(4);
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(PositionalSoundTest, APlayIsRecordedWithTheDeathCrySettings) {
    // No settings are passed, so the values checked below are the defaults of SoundSettings.
    PositionalSound::playClipAt(eng::AudioClip{"DeerDie"}, {1.0f, 2.0f, 3.0f});
    ASSERT_EQ(PositionalSound::played().size(), 1u);
    const PlayedSound& sound = PositionalSound::played().front();
    EXPECT_EQ(sound.clip, "DeerDie");
    EXPECT_EQ(sound.position, eng::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(sound.settings.volume, 1.0f);
    EXPECT_EQ(sound.settings.spatialBlend, 1.0f);
    EXPECT_EQ(sound.settings.pitch, 1.0f);
    EXPECT_EQ(sound.settings.minDistance, 1.0f);
    EXPECT_EQ(sound.settings.maxDistance, 500.0f);
    // No frame runs between the play and this check, so the stamp must equal the current game
    // time.
    EXPECT_DOUBLE_EQ(sound.time, eng::Time::timeAsDouble());
    EXPECT_GT(sound.time, 0.0);
}

TEST_F(PositionalSoundTest, BadRequestsAreRefusedNamingTheClipAndPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* clip;
        eng::Vec3 at;
        SoundSettings settings;
        const char* fault;
    };
    SoundSettings noVolume;
    noVolume.volume = nan;
    SoundSettings crossed;
    // The maximum stays at its default of 500, so raising the minimum to 600 is enough to cross
    // the two.
    crossed.minDistance = 600.0f;
    const std::vector<Case> cases{
        {"", {1.0f, 0.0f, 0.0f}, {}, "no clip is assigned"},
        {"Cry", {nan, 0.0f, 0.0f}, {}, "the position or a setting is not a finite number"},
        {"Cry", {0.0f, 0.0f, 0.0f}, noVolume, "the position or a setting is not a finite number"},
        {"Cry", {0.0f, 0.0f, 0.0f}, crossed, "the minimum distance is above the maximum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clears the errors of the case before, as the check below demands exactly one entry.
        eng::Debug::sink().clear();
        PositionalSound::playClipAt(eng::AudioClip{c.clip}, c.at, c.settings);
        // Both parts must be in the same message: the prefix with the clip name and the point, and
        // the reason for this case.
        EXPECT_THAT(errors(), ElementsAre(AllOf(HasSubstr("PositionalSound: clip '" +
                                                          std::string(c.clip) + "' at ("),
                                                HasSubstr(c.fault))));
    }
    // Checked after the loop, so it covers the four requests together: a refused sound leaves no
    // trace in the record.
    EXPECT_THAT(PositionalSound::played(), IsEmpty());
}

TEST_F(PositionalSoundTest, TheRecordKeepsTheNewestPlaysAndIsEmptiedByAReset) {
    // Taken as an int so the loop counter and the sum limit + 2 below stay signed.
    const auto limit = static_cast<int>(PositionalSound::historyLimit);
    // Three plays more than fit. They are numbered from Cry0, so Cry0, Cry1 and Cry2 drop out,
    // Cry3 becomes the oldest kept, and the last one made is limit + 2.
    for (int i = 0; i < limit + 3; ++i) {
        PositionalSound::playClipAt(eng::AudioClip{"Cry" + std::to_string(i)}, eng::Vec3(0.0f));
    }
    ASSERT_EQ(PositionalSound::played().size(), PositionalSound::historyLimit);
    EXPECT_EQ(PositionalSound::played().front().clip, "Cry3");
    EXPECT_EQ(PositionalSound::played().back().clip, "Cry" + std::to_string(limit + 2));
    eng::resetStatics();
    EXPECT_THAT(PositionalSound::played(), IsEmpty());
}

} // namespace
