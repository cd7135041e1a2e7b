#pragma once
// Plays a script into a running engine. Between frames the runner hands it the
// unscaled time; every step whose time has come and that has not run yet is
// applied then, in file order.
//
// Two kinds of step close the loop: an axis held until a condition on the
// scene holds (a rig's angle, an object shown or hidden), and a click that
// waits for its button to be live. Each goes on over several frames, within
// its bound in seconds, and the steps after it in the file wait until it is
// done: the hold let go, the button pressed. A bound that passes is refused
// with a warning naming the step and how things stood, and the script goes on.
//
// Two kinds of step cannot be carried out. One the script got wrong (a path or
// target that does not exist, an operation the object lacks, arguments that do
// not fit, a push that nobody receives, a GUI click on a label no button of
// its frame carried) throws BadStep, and the run stops there. One a player could not do either
// (pressing a button that is hidden, disabled or locked) is refused with a warning and the run goes
// on, unless the player is strict, which makes it a BadStep too.
//
// An axis step nothing reads is refused the same way: from the frame it is
// applied until a later step sets the same axis (or the run ends), some
// behaviour must read that axis from an input the step put it on
// (AxisRouting); otherwise the step's value was lost unseen. A step that
// lets an axis go (value 0) loses nothing and is never refused.
//
// An `axis` or `button` step naming an input the scene never reads at all (a
// misspelt name, a control of another mode) is refused the same way, with the
// names the scene does read (SceneInputs). The scene is the one the step
// lands in: the one loaded after the frame that follows it. A step refused
// for its name is not refused again for its value going unread.
#include "app/Aimer.h"
#include "app/AxisRouting.h"
#include "app/SceneCondition.h"
#include "app/ScriptStep.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Behaviour;
class Button;
class Engine;
class Scene;
} // namespace eng

namespace app {

class ScriptPlayer {
public:
    // A step the run cannot go on from; the message names the step's index and
    // time and what is wrong.
    class BadStep : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    ScriptPlayer(std::vector<ScriptStep> steps, eng::Engine& engine, std::ostream& warnings,
                 bool strict = false);

    // Applies the steps due at `unscaledSeconds` since the run began; throws
    // BadStep at the first step that cannot be carried out, leaving the later
    // ones unapplied.
    void applyDue(double unscaledSeconds);
    // Warns about each step that the run ended before: the first
    // `unappliedNamed` by name, the rest in one count.
    void reportUnapplied(double endedAt);
    static constexpr std::size_t unappliedNamed = 20;
    // Refuses each axis step still held that nothing has read; throws
    // BadStep for the first of them when strict.
    void reportUnreadAxes(double endedAt);

private:
    struct Pending {
        ScriptStep step;
        bool applied = false;
        bool done = false;    // a closed-loop step goes on after it is applied
        bool holding = false; // an axis held until a condition: the hold is on
        double since = 0.0;   // when it was applied, unscaled seconds
    };
    void start(Pending& pending, double now);
    void goOn(Pending& pending, double now);
    void goOnHolding(Pending& pending, const AxisAction& axis, double now);
    void goOnWaiting(Pending& pending, const ClickAction& click, double now);
    ConditionReading readNow(const ScriptStep& step, const Condition& condition);
    void letGo(const ScriptStep& step, const AxisAction& axis, double now);
    void holdAxis(const ScriptStep& step, const AxisAction& axis, std::string_view previousUntil);
    bool buttonLive(const std::string& path) const;
    void press(const ScriptStep& step, const std::string& path, std::string_view waited);
    void apply(const ScriptStep& step);
    void act(const ScriptStep& step, const ClickAction& click);
    void act(const ScriptStep& step, const CallAction& call);
    void act(const ScriptStep& step, const KeyAction& key);
    void act(const ScriptStep& step, const AxisAction& axis);
    void act(const ScriptStep& step, const QuitAction& quit);
    void act(const ScriptStep& step, const PushAction& push);
    void act(const ScriptStep& step, const TouchAction& touch);
    void act(const ScriptStep& step, const AimAction& aim);
    void act(const ScriptStep& step, const ShootAction& shoot);
    void act(const ScriptStep& step, const ButtonAction& button);
    void act(const ScriptStep& step, const PointerAction& pointer);
    void act(const ScriptStep& step, const GuiAction& gui);
    void checkGuiClick();
    struct HeldAxis {
        ScriptStep step;
        AxisRouting::Held held;
        std::string scene;
        bool nameRefused = false; // refused already: no scene reads the name
    };
    void checkAxisRead(const HeldAxis& axis, std::string_view until);
    void checkNames();
    bool checkName(const ScriptStep& step);
    bool nameCheckPending(const ScriptStep& step) const;
    eng::Button& buttonAt(const ScriptStep& step, const std::string& path);
    eng::Behaviour& callTarget(const ScriptStep& step, const CallAction& call);
    eng::Behaviour& behaviourOnObject(const ScriptStep& step, const CallAction& call);
    eng::Behaviour& behaviourOfClass(const ScriptStep& step, const CallAction& call);
    void checkArguments(const ScriptStep& step, const eng::Behaviour& target,
                        const CallAction& call);
    eng::Scene& loadedScene(const ScriptStep& step);
    [[noreturn]] void fail(const ScriptStep& step, std::string_view problem);
    void refuse(const ScriptStep& step, std::string_view problem);
    void warn(const ScriptStep& step, std::string_view problem);

    std::vector<Pending> steps_;
    eng::Engine& engine_;
    std::ostream& warnings_;
    bool strict_;
    Aimer aimer_;
    std::optional<ScriptStep> guiClick_; // a GUI click waiting for its frame
    AxisRouting axes_;
    std::map<std::string, HeldAxis, std::less<>> heldAxes_; // the last step of each axis
    std::vector<ScriptStep> namesToCheck_; // axis and button steps applied before the last frame
};

} // namespace app
