#pragma once
// The outcome of many jittered campaigns, one per seed, and the table that
// sums them up per mission. Each campaign travels as one JSON line (its seed,
// each mission played and the time it took), so runs made by separate
// processes, or on separate machines, merge by concatenating their lines.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct FleetMission {
    int level = -1;
    bool won = false;
    double simulated = 0.0; // simulated seconds the mission took
    double wall = 0.0;      // real seconds it took
};

struct FleetCampaign {
    std::uint64_t seed = 0;
    std::vector<FleetMission> missions; // in the order played; a lost one ends the list
    double simulated = 0.0;             // the whole campaign, menus included
    double wall = 0.0;
    double cpu = 0.0; // CPU seconds of the process that played it
    int exitCode = 0;
    std::string problem; // why the campaign stopped early, when it did
};

class FleetReport {
public:
    class BadLine : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static std::string jsonLine(const FleetCampaign& campaign);
    // `origin` and `lineNumber` only name the line in the error.
    static FleetCampaign parseLine(std::string_view line, std::string_view origin,
                                   std::size_t lineNumber);

    // Adds a campaign; a seed already present is refused (two runs of one
    // seed would count the same playthrough twice).
    void add(FleetCampaign campaign, std::string_view from = {});
    // Reads every non-blank line of a JSON-lines stream.
    void read(std::istream& in, std::string_view origin);

    // Wins over runs per mission, the mean times and the seeds that fell short.
    void print(std::ostream& out, int missionsPerCampaign) const;
    bool everyMissionWon(int missionsPerCampaign) const;
    std::size_t campaigns() const { return campaigns_.size(); }

private:
    std::map<std::uint64_t, FleetCampaign> campaigns_;
    std::map<std::uint64_t, std::string> origins_;
};

} // namespace app
