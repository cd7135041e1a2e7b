/*
 * Turns campaigns into JSON lines and back, and sums the collected ones into a table by mission.
 * read splits a stream into lines, parseLine checks each non-blank one through a LineReader, and
 * add files the result under its seed; print and everyMissionWon then work on what has been added.
 * The two maps share their keys: one holds the campaign, the other where it came from, for the
 * message when a seed turns up twice. Both are sorted by seed, so the table does not depend on the
 * order in which campaigns arrive.
 */
#include "app/FleetReport.h"

#include "app/Printable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <istream>
#include <ostream>

namespace app {
namespace {

using Json = nlohmann::json;

constexpr std::size_t lostSeedsShown = 10;

// Turns a missing or unfit field of one parsed line into a BadLine that names the line. It holds a
// reference to the JSON and a view of the origin, so both must outlive it.
class LineReader {
public:
    LineReader(const Json& json, std::string_view origin, std::size_t lineNumber)
        : json_(json), origin_(origin), lineNumber_(lineNumber) {}

    // Returns a reference into object, valid as long as the parsed line is. kind is not a plain
    // type test: number_float stands for any number, so 3 passes as seconds, while number_unsigned
    // takes whole numbers without a sign or fraction, so -1 and 2.0 are refused. Other kinds must
    // match exactly.
    const Json& field(const Json& object, const char* name, Json::value_t kind,
                      const char* what) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            fail(fmt::format("missing \"{}\" ({})", name, what));
        }
        const bool fits = kind == Json::value_t::number_float      ? found->is_number()
                          : kind == Json::value_t::number_unsigned ? found->is_number_unsigned()
                                                                   : found->type() == kind;
        if (!fits) {
            fail(fmt::format("\"{}\" must be {}", name, what));
        }
        return *found;
    }
    double seconds(const Json& object, const char* name) const {
        const double value =
            field(object, name, Json::value_t::number_float, "a number of seconds, 0 or more")
                .get<double>();
        // Put as a negated test so that a NaN, which fails such comparisons, would be refused as
        // well.
        if (!(value >= 0.0)) {
            fail(fmt::format("\"{}\" must be a number of seconds, 0 or more, found {}", name,
                             value));
        }
        return value;
    }
    [[noreturn]] void fail(const std::string& problem) const {
        throw FleetReport::BadLine(
            fmt::format("{}:{}: {}", printable(origin_), lineNumber_, problem));
    }
    const Json& json() const { return json_; }

private:
    const Json& json_;
    std::string_view origin_;
    std::size_t lineNumber_;
};

FleetMission missionFrom(const LineReader& reader, const Json& m) {
    if (!m.is_object()) {
        reader.fail("each of \"missions\" must be an object");
    }
    FleetMission mission;
    mission.level =
        reader.field(m, "level", Json::value_t::number_unsigned, "a level number").get<int>();
    mission.won = reader.field(m, "won", Json::value_t::boolean, "true or false").get<bool>();
    mission.simulated = reader.seconds(m, "simulated");
    mission.wall = reader.seconds(m, "wall");
    return mission;
}

// A mission that no campaign reached has a count of 0 and shows 0.0 instead of dividing by zero.
double mean(double sum, std::size_t count) {
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// Twelve seeds give the first ten and then "and 2 more"; no seeds give "-".
std::string seedList(const std::vector<std::uint64_t>& seeds) {
    std::string list;
    for (std::size_t i = 0; i < std::min(seeds.size(), lostSeedsShown); ++i) {
        list += (i == 0 ? "" : " ") + std::to_string(seeds[i]);
    }
    if (seeds.size() > lostSeedsShown) {
        list += fmt::format(" and {} more", seeds.size() - lostSeedsShown);
    }
    return list.empty() ? "-" : list;
}

} // namespace

// ordered_json keeps the fields in the order they are set here. The indent of -1 puts everything
// on one line and a line break inside problem is escaped, which the one-campaign-per-line format
// depends on.
std::string FleetReport::jsonLine(const FleetCampaign& campaign) {
    nlohmann::ordered_json line = {{"seed", campaign.seed}};
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    for (const FleetMission& m : campaign.missions) {
        missions.push_back(
            {{"level", m.level}, {"won", m.won}, {"simulated", m.simulated}, {"wall", m.wall}});
    }
    line["missions"] = std::move(missions);
    line["simulated"] = campaign.simulated;
    line["wall"] = campaign.wall;
    line["cpu"] = campaign.cpu;
    line["exit"] = campaign.exitCode;
    if (!campaign.problem.empty()) {
        line["problem"] = campaign.problem;
    }
    // Replacing bad UTF-8 keeps a problem text from a damaged store printable.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

FleetCampaign FleetReport::parseLine(std::string_view line, std::string_view origin,
                                     std::size_t lineNumber) {
    // With exceptions switched off, a syntax error yields a discarded value, which the test below
    // turns into a BadLine.
    const Json json = Json::parse(line, nullptr, false);
    const LineReader reader(json, origin, lineNumber);
    if (json.is_discarded() || !json.is_object()) {
        reader.fail("not a JSON object (one campaign per line)");
    }
    FleetCampaign campaign;
    campaign.seed = reader.field(json, "seed", Json::value_t::number_unsigned, "a whole number")
                        .get<std::uint64_t>();
    for (const Json& m :
         reader.field(json, "missions", Json::value_t::array, "a list of missions")) {
        campaign.missions.push_back(missionFrom(reader, m));
    }
    campaign.simulated = reader.seconds(json, "simulated");
    campaign.wall = reader.seconds(json, "wall");
    campaign.cpu = reader.seconds(json, "cpu");
    campaign.exitCode =
        reader.field(json, "exit", Json::value_t::number_unsigned, "an exit status").get<int>();
    // Optional, because jsonLine leaves it out when it is empty.
    if (const auto problem = json.find("problem"); problem != json.end()) {
        if (!problem->is_string()) {
            reader.fail("\"problem\" must be a text");
        }
        campaign.problem = problem->get<std::string>();
    }
    return campaign;
}

void FleetReport::add(FleetCampaign campaign, std::string_view from) {
    const std::uint64_t seed = campaign.seed;
    // Tested before either map changes, so a refused seed leaves the report as it was, with the
    // first campaign kept.
    if (const auto seen = origins_.find(seed); seen != origins_.end()) {
        throw BadLine(fmt::format("{}: seed {} was already reported by {}", printable(from), seed,
                                  printable(seen->second)));
    }
    origins_.emplace(seed, std::string(from));
    campaigns_.emplace(seed, std::move(campaign));
}

void FleetReport::read(std::istream& in, std::string_view origin) {
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        add(parseLine(line, origin, number), fmt::format("{}:{}", origin, number));
    }
}

bool FleetReport::everyMissionWon(int missionsPerCampaign) const {
    return std::all_of(campaigns_.begin(), campaigns_.end(), [&](const auto& entry) {
        const FleetCampaign& c = entry.second;
        // The count matters because a campaign that stopped early may have won all the missions it
        // lists.
        return c.exitCode == 0 && static_cast<int>(c.missions.size()) == missionsPerCampaign &&
               std::all_of(c.missions.begin(), c.missions.end(),
                           [](const FleetMission& m) { return m.won; });
    });
}

// Rows stand for positions in the campaign, not level numbers, and missions beyond
// missionsPerCampaign get no row. That count must not be negative, since it becomes an unsigned
// size.
void FleetReport::print(std::ostream& out, int missionsPerCampaign) const {
    struct Row {
        int level = -1;
        std::size_t wins = 0;
        std::size_t played = 0;
        double simulated = 0.0;
        double wall = 0.0;
        std::vector<std::uint64_t> lost; // lost it, or never reached it
    };
    std::vector<Row> rows(static_cast<std::size_t>(missionsPerCampaign));
    double wall = 0.0;
    double cpu = 0.0;
    double simulated = 0.0;
    std::size_t allWon = 0;
    for (const auto& [seed, campaign] : campaigns_) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Row& row = rows[i];
            // A campaign that lost its second mission lists two, so from the third row on its seed
            // counts as not reached.
            if (i >= campaign.missions.size()) {
                row.lost.push_back(seed);
                continue;
            }
            const FleetMission& m = campaign.missions[i];
            // The first campaign in seed order that played this position gives the row its level;
            // -1 means none has yet.
            row.level = row.level < 0 ? m.level : row.level;
            ++row.played;
            row.wins += m.won ? 1 : 0;
            row.simulated += m.simulated;
            row.wall += m.wall;
            if (!m.won) {
                row.lost.push_back(seed);
            }
        }
        wall += campaign.wall;
        cpu += campaign.cpu;
        simulated += campaign.simulated;
        allWon += campaign.exitCode == 0 &&
                          static_cast<int>(campaign.missions.size()) == missionsPerCampaign
                      ? 1
                      : 0;
    }
    const std::size_t runs = campaigns_.size();
    out << fmt::format("-- fleet: {} campaigns, {} won every mission\n", runs, allWon);
    out << "-- mission  level   wins/runs   sim s   wall ms  lost or not reached\n";
    // Wins are set against all runs, but times are averaged over the campaigns that played the
    // mission: with 4 runs of which 3 reached it and 2 won, the row shows 2/4 and the mean of 3
    // times.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        out << fmt::format("-- {:>7}  {:>5}  {:>10}  {:>6.1f}  {:>8.2f}  {}\n", i + 1,
                           r.level < 0 ? std::string("?") : std::to_string(r.level),
                           fmt::format("{}/{}", r.wins, runs), mean(r.simulated, r.played),
                           1000.0 * mean(r.wall, r.played), seedList(r.lost));
    }
    out << fmt::format("-- per campaign: {:.1f} simulated s, {:.3f} wall s, {:.3f} CPU s\n",
                       mean(simulated, runs), mean(wall, runs), mean(cpu, runs));
    for (const auto& [seed, campaign] : campaigns_) {
        if (!campaign.problem.empty()) {
            out << fmt::format("-- seed {}: {}\n", seed, printable(campaign.problem));
        }
    }
    out << std::flush;
}

} // namespace app
