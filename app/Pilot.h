#pragma once
// The autoplay pilot: plays the snow campaign through the real screens, one
// frame at a time, as a player would. It agrees to the ads on a first run,
// presses Play in the main menu and the snow missions entry of the mode list,
// turns the level list's carousel to the newest unlocked card, chooses it and
// its line-up's Play, waits out the loading bar, replays the mission's
// recorded inputs from its arrival in "Snow_GP", lets go of them when the
// outcome dialog shows and presses Next on the success dialog.
//
// The newest unlocked card comes from the saved "Tank1", so a run on a store
// with progress resumes at the first card not yet won.
//
// Every wait is bounded in simulated seconds: a scene that does not move on
// within its bound, a card still the newest after it was won, or a campaign
// past its overall bound ends the run, with a reason naming the scene and
// what the pilot was waiting for.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class Scene;
} // namespace eng

namespace app {

class ScriptPlayer;
struct ScriptStep;

struct PlayedMission {
    int number = 0; // the card's place in the campaign, from 1
    int level = -1;
    std::string statement;
    bool won = false;
    double seconds = 0.0; // simulated seconds from choosing the card to the outcome dialog
    double wall = 0.0;    // real seconds over the same span
    int tank1 = 0;        // "Tank1" after the mission
};

class Pilot {
public:
    // The longest the pilot stays in one menu screen, in one mission (longer
    // than any level's own time limit, so the game's failure dialog comes
    // first), and in the whole campaign; simulated seconds.
    static constexpr double menuBound = 60.0;
    static constexpr double missionBound = 900.0;
    static constexpr double campaignBound = 3600.0;

    // `cardLevels`: the level each card of the snow level list chooses, in
    // unlock order.
    // `jitter`: when set, each recording is played by the hand of that seed
    // mixed with the mission's level.
    Pilot(eng::Engine& engine, std::vector<int> cardLevels, std::ostream& out,
          std::ostream& warnings, std::optional<std::uint64_t> jitter = {});
    ~Pilot();
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    // Acts before a frame at `now` (simulated seconds since the start); false
    // once the run is over.
    bool before(double now);

    const std::vector<PlayedMission>& missions() const { return missions_; }
    // Whether the pilot has ended the run: the campaign won, a mission lost,
    // or given up.
    bool over() const { return over_; }
    // Whether this run won the campaign's last card and lost none.
    bool wonCampaign() const;
    // Why the pilot gave up; empty when it did not.
    const std::string& gaveUp() const { return gaveUp_; }
    // The last lines the game logged in the scene it gave up in, formatted.
    const std::vector<std::string>& lastLogLines() const { return lastLogLines_; }

private:
    struct Visit {
        const eng::Scene* scene = nullptr;
        std::string name;
        double since = 0.0;
        std::size_t logFrom = 0; // the log's size on arrival
        std::string waitingFor;  // what the pilot waits for now
    };

    void enter(const eng::Scene& scene);
    void act(const std::string& scene);
    void checkBounds();
    void giveUp(std::string reason);
    void waitFor(std::string what) { visit_.waitingFor = std::move(what); }

    eng::GameObject* find(const std::string& path) const;
    bool active(const std::string& path) const;
    bool press(const std::string& path);

    void agreeToAds();
    void chooseMission();
    void chooseNewestCard();
    void playMission();
    void arrive();
    void finish(bool won);
    void letGoOfInputs();

    int cardCount() const { return static_cast<int>(cardLevels_.size()); }
    std::string missionName(int card) const;

    eng::Engine& engine_;
    std::vector<int> cardLevels_;
    std::ostream& out_;
    std::ostream& warnings_;
    double now_ = 0.0;
    std::size_t logSeen_ = 0; // the log's size at the last frame the pilot saw
    double nextPressAt_ = 0.0;
    double startedAt_ = 0.0;
    std::chrono::steady_clock::time_point startedWall_;
    std::optional<std::uint64_t> jitter_;
    double endedAt_ = 0.0;
    int chosenCard_ = -1;
    int lastWonCard_ = -1;
    bool finished_ = false;
    bool over_ = false;
    Visit visit_;
    std::vector<ScriptStep> recording_;
    std::unique_ptr<ScriptPlayer> player_;
    PlayedMission mission_;
    std::vector<PlayedMission> missions_;
    std::string gaveUp_;
    std::vector<std::string> lastLogLines_;
};

} // namespace app
