// The pointer's lock state and visibility: kept across scene loads, every
// lock state set recorded in order (the newest few hundred), and cleared by
// resetStatics().
#include "tests/engine/support/SceneTest.h"

#include "engine/input/Cursor.h"

#include <gmock/gmock.h>

#include <cstddef>

namespace engine_tests {
namespace {

using eng::Cursor;
using eng::CursorLockMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The cursor is static state shared by all tests, and the tests here count on finding it at its
// defaults.
class CursorTest : public SceneTest {};

TEST_F(CursorTest, StartsFreeAndVisibleAndResetPutsItBack) {
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_THAT(Cursor::lockHistory(), IsEmpty());

    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setLockState(CursorLockMode::Confined);
    Cursor::setVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
    EXPECT_FALSE(Cursor::visible());
    // The history holds the lock states that were set, not the initial None, and setVisible adds
    // nothing to it.
    EXPECT_THAT(Cursor::lockHistory(),
                ElementsAre(CursorLockMode::Locked, CursorLockMode::Confined));

    eng::resetStatics();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_THAT(Cursor::lockHistory(), IsEmpty());
}

TEST_F(CursorTest, ASceneLoadLeavesItAsItWas) {
    eng::SceneRegistry scenes;
    scenes.add("Locking", [](eng::Scene& s) {
        Probe& p = probe(s.createObject("Locker"), "locker");
        // Set from a hook inside the running scene, so the values belong to a scene that is then
        // replaced.
        p.then["start"] = [](Probe&) {
            Cursor::setLockState(CursorLockMode::Locked);
            Cursor::setVisible(false);
        };
    });
    // An empty scene: whatever the cursor holds afterwards was carried over, not set again.
    scenes.add("Next", [](eng::Scene&) {});
    start(scenes, "Locking", withoutPhysics());
    engine().frame();
    engine().loadScene("Next");
    // The frame after the request lets the new scene take over; the name check confirms the switch
    // took place before the cursor is looked at.
    engine().frame();
    EXPECT_EQ(scene().name(), "Next");
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    // Exactly one entry, so the load did not record a lock state of its own.
    EXPECT_THAT(Cursor::lockHistory(), ElementsAre(CursorLockMode::Locked));
}

TEST_F(CursorTest, TheHistoryKeepsTheNewestEntriesInOrder) {
    const CursorLockMode cycle[] = {CursorLockMode::None, CursorLockMode::Locked,
                                    CursorLockMode::Confined};
    // Four more than fit, so the first four must drop out. Four is no multiple of the cycle's
    // three, so keeping the wrong entries would shift the pattern and show.
    const std::size_t sets = Cursor::historyLimit + 4;
    for (std::size_t i = 0; i < sets; ++i) {
        Cursor::setLockState(cycle[i % 3]);
    }
    const auto& history = Cursor::lockHistory();
    // The loop below runs to the history's own size, so a short history would pass unnoticed
    // without this check.
    ASSERT_EQ(history.size(), Cursor::historyLimit);
    for (std::size_t i = 0; i < history.size(); ++i) {
        // Entry i came from set number i + 4: the oldest one kept, history[0], is cycle[4 % 3],
        // which is Locked.
        EXPECT_EQ(history[i], cycle[(i + 4) % 3]) << i;
    }
    // The last set had index sets - 1. The current state follows it even though the history was
    // trimmed.
    EXPECT_EQ(Cursor::lockState(), cycle[(sets - 1) % 3]);
}

} // namespace
} // namespace engine_tests
