/*
 * Pins down how fleet campaigns are stored, merged and summed up. A campaign becomes one JSON
 * line, is parsed back, and is added to a report that refuses a repeated seed and prints a table
 * by mission. The helper fills campaigns with fixed figures, so expected text can be written out
 * in full; a change of wording, spacing or rounding in the report shows up as a failed comparison.
 */
#include "app/FleetReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Outcomes become levels 0, 1, 2 and so on. The exit code is 0 for exactly three outcomes with the
// last one won, else 3; the size test comes first, so back() is not reached on an empty list.
app::FleetCampaign fleetCampaign(std::uint64_t seed, std::vector<bool> outcomes) {
    app::FleetCampaign campaign;
    campaign.seed = seed;
    int level = 0;
    for (const bool won : outcomes) {
        campaign.missions.push_back({level++, won, 20.0, 0.02});
    }
    campaign.simulated = 100.0;
    campaign.wall = 0.1;
    campaign.cpu = 0.25;
    campaign.exitCode = outcomes.size() == 3 && outcomes.back() ? 0 : 3;
    return campaign;
}

TEST(FleetReport, ACampaignSurvivesItsJsonLine) {
    // The largest 64-bit seed: a double cannot hold it exactly, so a round trip through floating
    // point would change it.
    app::FleetCampaign campaign = fleetCampaign(18446744073709551615ull, {true, false});
    // The quotes and the newline must be escaped, since a raw newline would split the campaign
    // over two lines.
    campaign.problem = "lost \"level 1\"\n";
    const std::string line = app::FleetReport::jsonLine(campaign);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const app::FleetCampaign back = app::FleetReport::parseLine(line, "f", 1);
    EXPECT_EQ(back.seed, campaign.seed);
    ASSERT_EQ(back.missions.size(), 2u);
    EXPECT_FALSE(back.missions[1].won);
    EXPECT_EQ(back.missions[1].level, 1);
    EXPECT_DOUBLE_EQ(back.cpu, 0.25);
    EXPECT_EQ(back.exitCode, 3);
    EXPECT_EQ(back.problem, campaign.problem);
}

TEST(FleetReport, RefusesALineThatIsNotACampaign) {
    // Some lines break several rules, so the messages also fix the order of the checks: a missing
    // seed is named before the missing totals, and so is a wrong "won".
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"[1]", "runs.jsonl:7: not a JSON object (one campaign per line)"},
        {"{\"seed\": 1", "runs.jsonl:7: not a JSON object (one campaign per line)"},
        {"{\"missions\": []}", "runs.jsonl:7: missing \"seed\" (a whole number)"},
        {"{\"seed\": -1, \"missions\": []}", "runs.jsonl:7: \"seed\" must be a whole number"},
        {"{\"seed\": 1, \"missions\": [{\"level\": 0, \"won\": 1, \"simulated\": 1, \"wall\": 1}]}",
         "runs.jsonl:7: \"won\" must be true or false"},
        {"{\"seed\": 1, \"missions\": [], \"simulated\": -2, \"wall\": 0, \"cpu\": 0, \"exit\": 0}",
         "runs.jsonl:7: \"simulated\" must be a number of seconds, 0 or more, found -2"},
        {"{\"seed\": 1, \"missions\": [3], \"simulated\": 0, \"wall\": 0, \"cpu\": 0, \"exit\": 0}",
         "runs.jsonl:7: each of \"missions\" must be an object"},
    };
    for (const auto& c : cases) {
        try {
            app::FleetReport::parseLine(c.line, "runs.jsonl", 7);
            // Without this, a line that parsed would throw nothing and the case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.line;
        } catch (const app::FleetReport::BadLine& error) {
            EXPECT_STREQ(error.what(), c.message) << c.line;
        }
    }
}

// Lines from two machines merge; a seed run twice would count one
// playthrough twice and is refused, naming both lines.
TEST(FleetReport, MergesStreamsAndRefusesASeedReportedTwice) {
    app::FleetReport report;
    std::istringstream first(app::FleetReport::jsonLine(fleetCampaign(1, {true, true, true})) +
                             "\n\n" + app::FleetReport::jsonLine(fleetCampaign(2, {true, false})) +
                             "\n");
    report.read(first, "a.jsonl");
    std::istringstream second(app::FleetReport::jsonLine(fleetCampaign(3, {true, true, true})));
    report.read(second, "b.jsonl");
    EXPECT_EQ(report.campaigns(), 3u);
    // The outcomes differ from the first campaign with seed 2, so the seed alone makes a repeat.
    std::istringstream again(app::FleetReport::jsonLine(fleetCampaign(2, {true, true, true})));
    try {
        report.read(again, "c.jsonl");
        ADD_FAILURE() << "a repeated seed was accepted";
    } catch (const app::FleetReport::BadLine& error) {
        EXPECT_STREQ(error.what(), "c.jsonl:1: seed 2 was already reported by a.jsonl:3");
    }
}

TEST(FleetReport, TableCountsEveryCampaignAsARunOfEveryMission) {
    app::FleetReport report;
    report.add(fleetCampaign(5, {true, true, true}));
    report.add(fleetCampaign(9, {true, false}));
    EXPECT_FALSE(report.everyMissionWon(3));
    std::ostringstream out;
    report.print(out, 3);
    // Seed 9 lost level 1 and never reached level 2, yet mission 3 counts it as a run, giving 1/2.
    // The mean of 20.0 s there covers just the campaign that played it; over both it would be
    // 10.0.
    EXPECT_EQ(out.str(), "-- fleet: 2 campaigns, 1 won every mission\n"
                         "-- mission  level   wins/runs   sim s   wall ms  lost or not reached\n"
                         "--       1      0         2/2    20.0     20.00  -\n"
                         "--       2      1         1/2    20.0     20.00  9\n"
                         "--       3      2         1/2    20.0     20.00  9\n"
                         "-- per campaign: 100.0 simulated s, 0.100 wall s, 0.250 CPU s\n");
}

TEST(FleetReport, EveryMissionWonNeedsEveryCampaignWhole) {
    app::FleetReport report;
    report.add(fleetCampaign(1, {true, true, true}));
    EXPECT_TRUE(report.everyMissionWon(3));
    // The same campaign has no fourth mission, and a mission not reached counts as not won.
    EXPECT_FALSE(report.everyMissionWon(4));
}

} // namespace
