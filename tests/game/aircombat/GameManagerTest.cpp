/*
 * Kills named planes in a running air-combat scene and checks what the game manager counts and
 * what the HUD then shows. A kill's effect depends on who is passed as the killer, and text on the
 * HUD follows only after a frame has run.
 */
#include "game/aircombat/BattleCenter.h"
#include "tests/game/aircombat/AirCombatSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::AirCombatTest;

enum class Killer { Player, Enemy, Nobody };

struct KillCase {
    Killer killer;
    int score;
    int killed;
};

class KillTest : public AirCombatTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, OnlyThePlayersKillsScore) {
    startPlaying();
    // Stays null for Nobody, which stands for a death without a killer.
    eng::GameObject* killer = nullptr;
    if (GetParam().killer == Killer::Player) {
        killer = &player();
    } else if (GetParam().killer == Killer::Enemy) {
        killer = &object("Enemy 2");
    }
    kill("Enemy 1", killer);
    // One kill by the player is worth 250 points; a kill by another enemy changes neither number.
    EXPECT_EQ(game().Score, GetParam().score);
    EXPECT_EQ(game().Killed, GetParam().killed);
}

INSTANTIATE_TEST_SUITE_P(Killers, KillTest,
                         ::testing::Values(KillCase{Killer::Player, 250, 1},
                                           KillCase{Killer::Enemy, 0, 0},
                                           KillCase{Killer::Nobody, 0, 0}));

TEST_F(AirCombatTest, TheKillCounterShowsKillsOfTheTotal) {
    startPlaying();
    kill("Enemy 1", &player());
    frames(1);
    EXPECT_EQ(text("killedtext").text, "1/10");
}

TEST_F(AirCombatTest, PlayersDeathIsTheGameOver) {
    startPlaying();
    EXPECT_EQ(kits::flightkit::FlightRules::current(), &game());
    kill("Player", nullptr);
    EXPECT_EQ(hud().Mode, GameUI::GameOverMode);
}

TEST_F(AirCombatTest, KillsWithoutAGameManagerWarnOnce) {
    Setup setup;
    setup.gameManager = false;
    startPlaying(setup);
    kill("Enemy 1", &player());
    kill("Enemy 2", &player());
    // Two kills but one warning, so the missing manager is not reported per kill.
    EXPECT_EQ(warningsNaming("no GameManager"), 1);
}

TEST_F(AirCombatTest, GameOverWithoutAHudChangesNothing) {
    startPlaying();
    object("HUD").setActive(false);
    game().GameOver();
    // The inactive HUD keeps its mode, so the call passes over it without an error.
    EXPECT_EQ(hud().Mode, GameUI::PlayMode);
}

TEST(BattleCenter, HasAFixedFloorWhenMade) {
    EXPECT_TRUE(BattleCenter{}.FixedFloor);
}

} // namespace
