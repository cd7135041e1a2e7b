// The timed recycler on corpses, through real scenes and engine frames: a
// pooled corpse goes back to its pool index 6 s after each enable and its ID
// goes back to 0; one with ID 0 is destroyed 2 s after that; a sound request
// is played by the first recycler to update; and the request is process
// state that the statics reset clears.
#include "game/hunting/DestroyObject1.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TemplateStore.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "kits/fpskit/ObjectPool.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::fpskit::ObjectPool;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing_support::step;
// The pool's template list and a corpse's ID must agree on this index. It cannot be 0, since an ID
// of 0 marks a corpse that does not go back to the pool.
constexpr int corpseIndex = 9;

class DestroyObject1Test : public testing_support::EngineTest {
protected:
    void load(bool withPool = true) {
        eng::SceneRegistry scenes;
        scenes.add("Woods", [withPool](eng::Scene& s) {
            if (withPool) {
                s.createObject("Pool").addComponent<ObjectPool>().templates = {
                    {corpseIndex, "DeerCorpse"}};
            }
            for (const char* name : {"CorpseA", "CorpseB"}) {
                eng::GameObject& corpse = s.createObject(name);
                // Switched off at the start, so that a source found on later shows which recycler
                // took the sound request.
                corpse.addComponent<eng::AudioSource>().setEnabled(false);
                // Long enough that the scene's own two corpses never reach their timed recycle
                // during a test; the pooled template keeps the default delay.
                corpse.addComponent<DestroyObject1>().timetodistroy = 1000.0f;
            }
        });
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        engine().templates().add("DeerCorpse", [](eng::GameObject& root) {
            root.addComponent<eng::AudioSource>();
            root.addComponent<DestroyObject1>();
        });
        frames(1);
    }
    // A corpse from the pool, marked to go back there, as a death leaves it.
    eng::GameObject& corpseFromPool() {
        eng::GameObject* corpse =
            ObjectPool::instance->spawn(corpseIndex, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
        // Set after spawn() has already enabled the corpse, which works because the recycler looks
        // at the ID when its delay runs out and not when it is enabled.
        corpse->getComponent<DestroyObject1>()->ID = corpseIndex;
        return *corpse;
    }
    // Whole frames are run, so the clock can pass `time` by up to one frame; the tests therefore
    // check 0.1 s before and after each deadline.
    void runTo(float time) {
        while (eng::Time::time() < time) {
            frames(1);
        }
    }
    static bool audioOn(const eng::GameObject& o) {
        return o.getComponent<eng::AudioSource>()->enabled();
    }
};

TEST_F(DestroyObject1Test, APooledCorpseGoesBackSixSecondsAfterItsEnableWithItsIdCleared) {
    load();
    EXPECT_EQ(log().count("Enabled"), 2u) << "the scene's two";
    // Taken before the spawn but within the same frame, so it equals the moment the corpse is
    // enabled and its delay begins.
    const float enabledAt = eng::Time::time();
    eng::GameObject& corpse = corpseFromPool();
    const auto& recycler = *corpse.getComponent<DestroyObject1>();
    EXPECT_EQ(log().count("Enabled"), 3u);
    runTo(enabledAt + 5.9f);
    EXPECT_TRUE(corpse.activeInHierarchy());
    EXPECT_TRUE(audioOn(corpse));
    runTo(enabledAt + 6.1f);
    EXPECT_FALSE(corpse.activeInHierarchy());
    EXPECT_TRUE(ObjectPool::instance->isKept(corpse));
    EXPECT_EQ(recycler.ID, 0);
    EXPECT_FALSE(audioOn(corpse)) << "its sound is switched off";
    EXPECT_TRUE(log().contains("Recycled   " + corpse.name));
    EXPECT_EQ(ObjectPool::instance->counts(corpseIndex).recycled, 1);
}

TEST_F(DestroyObject1Test, ACorpseTakenAgainWithoutANewIdIsDestroyedEightSecondsAfterItsEnable) {
    load();
    eng::GameObject& first = corpseFromPool();
    seconds(6.1);
    ASSERT_TRUE(ObjectPool::instance->isKept(first));

    const float enabledAt = eng::Time::time();
    // The first recycle set the ID to 0 and this spawn does not set it again. At 6 s the recycler
    // therefore logs the 0 and leaves the corpse active, and destroys it 2 s later, at 8 s.
    eng::GameObject* again =
        ObjectPool::instance->spawn(corpseIndex, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    ASSERT_EQ(again, &first) << "the kept one is woken";
    // `first` and `again` must not be used once the corpse is destroyed; the Ref can still be
    // asked whether it is there.
    eng::Ref<eng::GameObject> corpse = again;
    runTo(enabledAt + 6.1f);
    ASSERT_TRUE(corpse);
    EXPECT_TRUE(corpse->activeInHierarchy()) << "not pooled: it is not put away";
    EXPECT_TRUE(log().contains("0  " + corpse->name));
    runTo(enabledAt + 7.9f);
    EXPECT_TRUE(corpse);
    runTo(enabledAt + 8.1f);
    EXPECT_FALSE(corpse);
}

TEST_F(DestroyObject1Test, EachEnableSchedulesItsOwnRecycle) {
    load();
    eng::GameObject& corpse = corpseFromPool();
    seconds(3.0);
    // Switching off does not cancel the pending call. The enable at 0 s recycles at 6 s, and the
    // one here at 3 s adds another recycle at 9 s.
    corpse.setActive(false);
    corpse.setActive(true);
    EXPECT_EQ(log().count("Enabled"), 4u) << "the scene's two, then the corpse's two";
    seconds(3.1);
    EXPECT_TRUE(ObjectPool::instance->isKept(corpse)) << "the first call still runs";
    ObjectPool::instance->spawn(corpseIndex, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    // The recycle at 6 s cleared the ID, so it has to be set again, or the call at 9 s would take
    // the destroying path. The new spawn's own call is not due until about 12 s, so the return
    // seen at 9.1 s belongs to the second enable.
    corpse.getComponent<DestroyObject1>()->ID = corpseIndex;
    seconds(3.0);
    EXPECT_TRUE(ObjectPool::instance->isKept(corpse)) << "and so does the second";
}

TEST_F(DestroyObject1Test, TheFirstRecyclerToUpdatePlaysTheRequestedSound) {
    load();
    EXPECT_FALSE(DestroyObject1::Playcheck);
    DestroyObject1::Playcheck = true;
    frames(1);
    EXPECT_FALSE(DestroyObject1::Playcheck);
    // The request is one flag shared by all recyclers. CorpseA, created first, updates first and
    // lowers it, so CorpseB finds nothing to play.
    EXPECT_TRUE(audioOn(object("CorpseA")));
    EXPECT_FALSE(audioOn(object("CorpseB")));
    frames(5);
    EXPECT_FALSE(audioOn(object("CorpseB"))) << "one request, one sound";
}

TEST_F(DestroyObject1Test, TheSoundRequestIsClearedByTheStaticsReset) {
    // No scene is loaded, because the flag is static and belongs to no object.
    DestroyObject1::Playcheck = true;
    eng::resetStatics();
    EXPECT_FALSE(DestroyObject1::Playcheck);
}

TEST_F(DestroyObject1Test, WithoutAPoolAPooledCorpseIsReportedAndDestroyedInstead) {
    load(false);
    eng::Ref<eng::GameObject> corpse = object("CorpseA");
    auto& recycler = *corpse->getComponent<DestroyObject1>();
    recycler.ID = corpseIndex;
    // Called directly, as the scene corpse's own delay is 1000 s. With no pool to return to, it
    // reports the index, clears the ID and destroys the corpse 2 s later, which 1.9 s and 2.1 s
    // bracket.
    recycler.Recycle();
    EXPECT_THAT(log().texts(eng::LogLevel::Error),
                ElementsAre(HasSubstr("DestroyObject1 on 'CorpseA': no object pool to take it "
                                      "back into pool index 9")));
    EXPECT_EQ(recycler.ID, 0);
    seconds(1.9);
    EXPECT_TRUE(corpse);
    seconds(0.2);
    EXPECT_FALSE(corpse);
}

} // namespace
