#pragma once
// Plays a script into a running engine. Between frames the runner hands it the
// unscaled time; every step whose time has come and that has not run yet is
// applied then, in file order. A step the scene cannot take (a button that is
// hidden, a behaviour that is gone) is refused with a warning, as a player
// could not do it either, and the run goes on.
#include "app/ScriptStep.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace eng {
class Behaviour;
class Engine;
} // namespace eng

namespace app {

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptStep> steps, eng::Engine& engine, std::ostream& warnings);

    // Applies the steps due at `unscaledSeconds` since the run began.
    void applyDue(double unscaledSeconds);
    // Warns about each step that the run ended before.
    void reportUnapplied(double endedAt);

private:
    void apply(const ScriptStep& step);
    void act(const ScriptStep& step, const ClickAction& click);
    void act(const ScriptStep& step, const CallAction& call);
    void act(const ScriptStep& step, const KeyAction& key);
    void act(const ScriptStep& step, const QuitAction& quit);
    void act(const ScriptStep& step, const PushAction& push);
    eng::Behaviour* findCallTarget(const ScriptStep& step, const CallAction& call);
    void warn(const ScriptStep& step, std::string_view problem);

    struct Pending {
        ScriptStep step;
        bool applied = false;
    };
    std::vector<Pending> steps_;
    eng::Engine& engine_;
    std::ostream& warnings_;
};

} // namespace app
