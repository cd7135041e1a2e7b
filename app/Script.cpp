/*
 * Turns the JSON text of a script into typed steps, and refuses the whole script at the first
 * fault with an error that names the script and, where known, the step. Text goes through the
 * strict parser, then each array element through readStep, which reads the time, finds the one
 * action key, checks the remaining keys and calls that action's reader from a table. The readers
 * share a StepReader for fetching fields and failing. Nothing is run here: a step's meaning in the
 * scene is left to whoever plays it.
 */
#include "app/Script.h"

#include "app/Printable.h"
#include "game/state/BoundedFile.h"
#include "game/state/StrictJson.h"

#include "kits/controls/OnScreenControls.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace app {
namespace {

// Ordered, so that push data keeps the sender's key order.
using Json = nlohmann::ordered_json;

// Touch positions beyond any screen are refused.
constexpr double maxPixels = 100'000.0;

std::string inQuotes(std::string_view text) {
    return "\"" + printable(text) + "\"";
}

// Texts longer than this are cut short in messages.
constexpr std::size_t longestTextShown = 40;

// The value a message refuses, as the script wrote it: a number, true, false,
// null or a text (cut short past 40 characters); a list or an object by its
// kind.
std::string describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        // The length counts bytes. A text of 40 is shown whole; one of 41 is cut to its first 40
        // and followed by its full size.
        return text.size() <= longestTextShown
                   ? inQuotes(text)
                   : inQuotes(text.substr(0, longestTextShown)) + "... (a text of " +
                         std::to_string(text.size()) + " bytes)";
    }
    // Numbers, true, false and null are short, so their JSON form is shown as it is.
    default:
        return value.dump();
    }
}

// --- the document --------------------------------------------------------------

// A step nests four levels deep at most (the list, the step, a push, its
// data); deeper text is refused before it costs memory.
constexpr std::size_t maxNesting = 64;

std::string withoutExceptionTag(std::string_view what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    const auto end = what.find("] ");
    return std::string(what.starts_with('[') && end != std::string_view::npos ? what.substr(end + 2)
                                                                              : what);
}

// A key named twice is refused rather than one of its values dropped unseen.
std::string describe(const StrictJson::Error& error) {
    // No StepReader exists yet while the text is being parsed, so the step number has to come from
    // the error itself, when it has one.
    const std::string where =
        error.topElement() ? fmt::format("step {}: ", *error.topElement()) : "";
    // Every fault other than a repeated key is worded as too much nesting, so a new kind of fault
    // in StrictJson needs a branch of its own here.
    if (error.fault() == StrictJson::Error::Fault::KeyTwice) {
        return fmt::format("{}key {} appears twice in one object", where, inQuotes(error.key()));
    }
    return fmt::format("{}arrays and objects nest deeper than {} levels", where,
                       error.depthLimit());
}

// Both parsers' errors leave as Script::Error, so a caller of load or parse has one type to catch
// for a bad script.
Json parseJson(std::string_view text, std::string_view origin) {
    try {
        return StrictJson::parse<Json>(text, maxNesting);
    } catch (const StrictJson::Error& error) {
        throw Script::Error(fmt::format("script {}: {}", inQuotes(origin), describe(error)));
    } catch (const Json::exception& error) {
        throw Script::Error(fmt::format("script {} is not valid JSON: {}", inQuotes(origin),
                                        withoutExceptionTag(error.what())));
    }
}

// --- one step -----------------------------------------------------------------

// Reads the fields of one step; every failure names the step.
class StepReader {
public:
    // Keeps references to the step and the origin and copies neither, so both must outlive the
    // reader. The document held in parse does so for each step.
    StepReader(const Json& step, std::size_t index, std::string_view origin)
        : step_(step), index_(index), origin_(origin) {}

    // Throws in every case, and being marked noreturn it lets the readers go on without a return
    // after it. Once the time is known the message carries it, as in: step 3 (at 2.5): missing
    // "down".
    [[noreturn]] void fail(std::string_view problem) const {
        const std::string at = at_ ? fmt::format(" (at {})", *at_) : "";
        throw Script::Error(
            fmt::format("script {}: step {}{}: {}", inQuotes(origin_), index_, at, problem));
    }

    const Json& step() const { return step_; }
    std::size_t index() const { return index_; }

    double readAt() {
        const Json* at = find("at");
        if (at == nullptr) {
            fail("missing \"at\" (seconds since the run began)");
        }
        if (!at->is_number()) {
            fail("\"at\" must be a number of seconds, found " + describe(*at));
        }
        const double seconds = at->get<double>();
        if (!std::isfinite(seconds) || seconds < 0.0) {
            fail(fmt::format("\"at\" must be 0 or more seconds, found {}", at->dump()));
        }
        // Stored once the value has passed its checks; from here on, fail adds the time to its
        // messages.
        at_ = seconds;
        return seconds;
    }

    // Null means that the key is absent. A key written with the value null is found, and then
    // refused by the type check of whoever reads it.
    const Json* find(std::string_view key) const {
        const auto found = step_.find(key);
        return found == step_.end() ? nullptr : &*found;
    }
    const Json& require(std::string_view key) const {
        const Json* value = find(key);
        if (value == nullptr) {
            fail("missing " + inQuotes(key));
        }
        return *value;
    }
    // An empty text is refused as well as a missing one, so readers that use this can count on at
    // least one character.
    std::string text(std::string_view key) const {
        const Json& value = require(key);
        if (!value.is_string()) {
            fail(inQuotes(key) + " must be a text, found " + describe(value));
        }
        if (value.get_ref<const std::string&>().empty()) {
            fail(inQuotes(key) + " must not be empty");
        }
        return value.get<std::string>();
    }
    // Takes JSON true or false and nothing like them: 1 and "true" are refused.
    bool flag(std::string_view key) const {
        const Json& value = require(key);
        if (!value.is_boolean()) {
            fail(inQuotes(key) + " must be true or false, found " + describe(value));
        }
        return value.get<bool>();
    }

private:
    const Json& step_;
    std::size_t index_;
    std::string_view origin_;
    std::optional<double> at_;
};

// --- actions ------------------------------------------------------------------

eng::Value readArgument(const StepReader& reader, const Json& arg, std::size_t i) {
    // The lambda does not return, since fail throws; the casts that follow its calls therefore see
    // values in range.
    auto outOfRange = [&](std::string_view kind) {
        reader.fail(fmt::format("args[{}] is out of the range of {}: {}", i, kind, arg.dump()));
    };
    if (arg.is_boolean()) {
        return arg.get<bool>();
    }
    if (arg.is_string()) {
        return arg.get<std::string>();
    }
    // Tested before the general integer case, which is true for unsigned values too: a number
    // above the signed 64-bit range would turn negative there. Whole numbers become int and ones
    // with a fraction or exponent become float, so 3 and 3.0 give different argument types.
    // 3000000000 is refused, being above 2147483647.
    if (arg.is_number_unsigned()) {
        const auto n = arg.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            outOfRange("a whole number");
        }
        return static_cast<int>(n);
    }
    // Negative whole numbers arrive here, as the parser stores the others unsigned.
    if (arg.is_number_integer()) {
        const auto n = arg.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            outOfRange("a whole number");
        }
        return static_cast<int>(n);
    }
    if (arg.is_number_float()) {
        const auto x = arg.get<double>();
        // Converting a double beyond the range of float is undefined behaviour, so the size is
        // checked before the cast.
        if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) {
            outOfRange("a number");
        }
        return static_cast<float>(x);
    }
    // What is left is null, an array or an object.
    reader.fail(fmt::format("args[{}] must be true, false, a number or a text, found {}", i,
                            describe(arg)));
}

std::vector<eng::Value> readArguments(const StepReader& reader) {
    const Json* args = reader.find("args");
    // Leaving "args" out means the same as an empty list.
    if (args == nullptr) {
        return {};
    }
    if (!args->is_array()) {
        reader.fail("\"args\" must be an array, found " + describe(*args));
    }
    std::vector<eng::Value> values;
    values.reserve(args->size());
    for (std::size_t i = 0; i < args->size(); ++i) {
        values.push_back(readArgument(reader, (*args)[i], i));
    }
    return values;
}

// A bound in seconds: a number above 0.
double readSeconds(const StepReader& reader, std::string_view key, std::string_view what) {
    const Json& value = reader.require(key);
    // The type test must stay first: asking a text for a double would throw the JSON library's own
    // exception, and the message would lose its step.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0.0) {
        reader.fail(fmt::format("{} must be a number of seconds above 0 ({}), found {}",
                                inQuotes(key), what, describe(value)));
    }
    return value.get<double>();
}

ScriptAction readClick(const StepReader& reader) {
    ClickAction click{reader.text("click"), std::nullopt};
    // Without "waits" the field stays empty, which is kept distinct from any number of seconds.
    if (reader.find("waits") != nullptr) {
        click.waits = readSeconds(reader, "waits", "the longest wait for the button");
    }
    return click;
}

ScriptAction readCall(const StepReader& reader) {
    // Braces evaluate their parts from left to right, so a step lacking both texts is told about
    // "call" first.
    return CallAction{reader.text("call"), reader.text("on"), readArguments(reader)};
}

ScriptAction readKey(const StepReader& reader) {
    return KeyAction{reader.text("key"), reader.flag("down")};
}

// "source" picks who supplies the axis; without it, every input that has an
// axis of that name holds the value.
AxisAction::Source readAxisSource(const StepReader& reader, const std::string& axis) {
    // A source that is not a text simply equals neither word and falls through to the failure at
    // the end.
    const Json* source = reader.find("source");
    if (source == nullptr) {
        return AxisAction::Source::Every;
    }
    if (*source == "controls") {
        // The on-screen controls know their axes, so a wrong name is caught while the script
        // loads. Names for the other sources are not checked at this point.
        if (!kits::controls::OnScreenControls::hasAxis(axis)) {
            reader.fail("the on-screen controls have no axis " + inQuotes(axis));
        }
        return AxisAction::Source::Controls;
    }
    if (*source == "input") {
        return AxisAction::Source::Input;
    }
    reader.fail("\"source\" must be \"controls\" or \"input\", found " + describe(*source));
}

// Every key of `object` must be one of `keys`.
void checkKeysOf(const StepReader& reader, const Json& object, std::string_view where,
                 std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            // The list for the message is joined from the same keys that were checked, so the two
            // cannot drift apart.
            std::string expected;
            for (const std::string_view k : keys) {
                expected += (expected.empty() ? "" : ", ") + std::string(k);
            }
            reader.fail(
                fmt::format("unknown key {} in {} (expected {})", inQuotes(key), where, expected));
        }
    }
}

// Rig angles a condition may name: a rig's swing accumulates turn after turn.
constexpr double maxDegrees = 100'000.0;

// An empty result means that no bound was given, which the caller must be able to tell from a
// bound of 0 degrees.
std::optional<float> readAngleBound(const StepReader& reader, const Json& until,
                                    std::string_view key) {
    const auto found = until.find(key);
    if (found == until.end()) {
        return std::nullopt;
    }
    // The bound is inclusive: 100000 and -100000 pass. The range is tested on the double, before
    // the value is narrowed to float.
    if (!found->is_number() || !std::isfinite(found->get<double>()) ||
        std::fabs(found->get<double>()) > maxDegrees) {
        reader.fail(fmt::format("until {} must be a number of degrees within ±{}, found {}",
                                inQuotes(key), maxDegrees, describe(*found)));
    }
    return found->get<float>();
}

RigAngleCondition::Angle readAngleName(const StepReader& reader, const Json& until) {
    static constexpr std::array<std::pair<std::string_view, RigAngleCondition::Angle>, 3> angles{{
        {"look", RigAngleCondition::Angle::Look},
        {"tilt", RigAngleCondition::Angle::Tilt},
        {"bucket", RigAngleCondition::Angle::Bucket},
    }};
    const auto found = until.find("angle");
    for (const auto& [name, angle] : angles) {
        // The end test guards the dereference beside it. A missing angle and a wrong one share the
        // message below.
        if (found != until.end() && *found == name) {
            return angle;
        }
    }
    reader.fail("until \"angle\" must be look, tilt or bucket, found " +
                (found == until.end() ? std::string("nothing") : describe(*found)));
}

Condition readRigAngle(const StepReader& reader, const Json& until) {
    // Checked first, so a misspelt "atleast" is reported as an unknown key and not as a missing
    // bound.
    checkKeysOf(reader, until, "\"until\"", {"rig", "angle", "atLeast", "atMost"});
    RigAngleCondition rig;
    // Indexing a const JSON object requires the key to exist; readCondition has made sure of "rig"
    // before it calls this.
    if (!until["rig"].is_string() || until["rig"].get_ref<const std::string&>().empty()) {
        reader.fail("until \"rig\" must be the path of an object with a rig, found " +
                    describe(until["rig"]));
    }
    rig.rig = until["rig"].get<std::string>();
    rig.angle = readAngleName(reader, until);
    rig.atLeast = readAngleBound(reader, until, "atLeast");
    rig.atMost = readAngleBound(reader, until, "atMost");
    // At least one bound must be there, or the condition would have nothing to compare the angle
    // with.
    if (!rig.atLeast && !rig.atMost) {
        reader.fail("until a rig's angle needs \"atLeast\", \"atMost\" or both");
    }
    // Equal bounds are accepted: at least 30 and at most 30 asks for exactly 30, while at least 31
    // and at most 30 is refused.
    if (rig.atLeast && rig.atMost && *rig.atLeast > *rig.atMost) {
        reader.fail(fmt::format("until \"atLeast\" {} is above \"atMost\" {}: no angle is both",
                                *rig.atLeast, *rig.atMost));
    }
    return rig;
}

Condition readActive(const StepReader& reader, const Json& until) {
    // With one key in the object, and readCondition having seen "active" or "inactive" in it, that
    // key must be one of the two. This is why comparing with "active" alone settles the result
    // below.
    if (until.size() != 1) {
        reader.fail("until \"active\" or \"inactive\" names one object and nothing else");
    }
    const auto only = until.begin();
    const std::string& key = only.key();
    const Json& path = only.value();
    if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
        reader.fail(fmt::format("until {} must be an object's path, found {}", inQuotes(key),
                                describe(path)));
    }
    return ActiveCondition{path.get<std::string>(), key == "active"};
}

Condition readCondition(const StepReader& reader, const Json& until) {
    // The key present picks the form. An object with both "rig" and "active" goes to the rig
    // reader, whose key check then refuses "active".
    if (until.is_object() && until.contains("rig")) {
        return readRigAngle(reader, until);
    }
    if (until.is_object() && (until.contains("active") || until.contains("inactive"))) {
        return readActive(reader, until);
    }
    reader.fail("\"until\" must be {\"rig\": PATH, \"angle\": look, tilt or bucket, "
                "\"atLeast\"/\"atMost\": DEGREES}, {\"active\": PATH} or {\"inactive\": PATH}, "
                "found " +
                describe(until));
}

// "until" holds the axis until the condition does, "within" the most seconds.
std::optional<Until> readUntil(const StepReader& reader, float value) {
    const Json* until = reader.find("until");
    if (until == nullptr) {
        // A lone "within" would have no effect, so it is refused and not dropped unseen.
        if (reader.find("within") != nullptr) {
            reader.fail("\"within\" bounds an \"until\"; give both or neither");
        }
        return std::nullopt;
    }
    Condition condition = readCondition(reader, *until);
    // The value is already a float here, so a number too small for one, such as 1e-50, counts as 0
    // as well.
    if (value == 0.0f) {
        reader.fail("an axis held \"until\" a condition needs a \"value\" other than 0");
    }
    // Every conditional hold gets an upper limit in seconds, so a condition that does not come
    // true cannot leave the step without an end.
    if (reader.find("within") == nullptr) {
        reader.fail("an axis held \"until\" a condition needs \"within\": the most seconds to "
                    "hold it");
    }
    return Until{std::move(condition), readSeconds(reader, "within", "the longest hold")};
}

ScriptAction readAxis(const StepReader& reader) {
    AxisAction action;
    action.axis = reader.text("axis");
    const Json& value = reader.require("value");
    // Both ends are allowed: -1 and 1 pass, 1.01 does not.
    if (!value.is_number() || value.get<double>() < -1.0 || value.get<double>() > 1.0) {
        reader.fail("\"value\" must be a number from -1 to 1, found " + describe(value));
    }
    action.value = value.get<float>();
    action.source = readAxisSource(reader, action.axis);
    // Read last, because readUntil judges the condition against the value stored above.
    action.until = readUntil(reader, action.value);
    return action;
}

ScriptAction readQuit(const StepReader& reader) {
    // A false here would describe a step that does nothing, so it is an error and not a way to
    // switch the step off.
    if (!reader.flag("quit")) {
        reader.fail("\"quit\" must be true (leave the step out to keep running)");
    }
    return QuitAction{};
}

void readPushData(const StepReader& reader, const Json& data, kits::push_sdk::Message& message) {
    if (!data.is_object()) {
        reader.fail("push \"data\" must be an object of texts, found " + describe(data));
    }
    for (const auto& [key, value] : data.items()) {
        // Values are not converted: "5" is accepted, the number 5 is refused.
        if (!value.is_string()) {
            reader.fail("push data " + inQuotes(key) + " must be a text, found " + describe(value));
        }
        // Pairs are appended in the order in which the script wrote them, which the ordered JSON
        // type preserves.
        message.data.emplace_back(key, value.get<std::string>());
    }
}

ScriptAction readPush(const StepReader& reader) {
    const Json& push = reader.require("push");
    if (!push.is_object()) {
        reader.fail("\"push\" must be an object, found " + describe(push));
    }
    // Each field may be left out and then keeps the default of the message, so an empty object is
    // a valid push.
    PushAction action;
    for (const auto& [key, value] : push.items()) {
        if (key == "from") {
            if (!value.is_string()) {
                reader.fail("push \"from\" must be a text, found " + describe(value));
            }
            action.message.from = value.get<std::string>();
        } else if (key == "data") {
            readPushData(reader, value, action.message);
        } else if (key == "opened") {
            if (!value.is_boolean()) {
                reader.fail("push \"opened\" must be true or false, found " + describe(value));
            }
            action.message.notificationOpened = value.get<bool>();
        } else {
            reader.fail("unknown key " + inQuotes(key) +
                        " in \"push\" (expected from, data, opened)");
        }
    }
    return action;
}

eng::TouchPhase readPhase(const StepReader& reader, const Json& phase) {
    static constexpr std::array<std::pair<std::string_view, eng::TouchPhase>, 5> phases{{
        {"began", eng::TouchPhase::Began},
        {"moved", eng::TouchPhase::Moved},
        {"stationary", eng::TouchPhase::Stationary},
        {"ended", eng::TouchPhase::Ended},
        {"canceled", eng::TouchPhase::Canceled},
    }};
    for (const auto& [name, value] : phases) {
        // The string test shields the conversion, which would throw the JSON library's exception
        // for a number.
        if (phase.is_string() && phase.get<std::string>() == name) {
            return value;
        }
    }
    reader.fail("touch \"phase\" must be began, moved, stationary, ended or canceled, found " +
                describe(phase));
}

// Serves touches and the pointer alike, with the last parameter naming which of them the message
// is about. Negative positions are accepted within the limit, and a missing coordinate is an
// error.
float readCoordinate(const StepReader& reader, const Json& touch, std::string_view key,
                     std::string_view what = "touch") {
    const auto found = touch.find(key);
    if (found == touch.end() || !found->is_number() || !std::isfinite(found->get<double>()) ||
        std::abs(found->get<double>()) > maxPixels) {
        reader.fail(fmt::format("{} {} must be a number of pixels within ±{}, found {}", what,
                                inQuotes(key), maxPixels,
                                found == touch.end() ? std::string("nothing") : describe(*found)));
    }
    return found->get<float>();
}

ScriptAction readTouch(const StepReader& reader) {
    const Json& list = reader.require("touch");
    if (!list.is_array()) {
        reader.fail("\"touch\" must be a list of touches, found " + describe(list));
    }
    // An empty list passes and gives an action without touches.
    TouchAction action;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& touch = list[i];
        if (!touch.is_object()) {
            reader.fail(fmt::format("touch {} must be an object with x, y and phase, found {}", i,
                                    describe(touch)));
        }
        for (const auto& [key, value] : touch.items()) {
            if (key != "x" && key != "y" && key != "phase" && key != "finger") {
                reader.fail("unknown key " + inQuotes(key) +
                            " in a touch (expected x, y, phase, finger)");
            }
        }
        eng::ScreenTouch t;
        // Without "finger" a touch takes its place in the list as its number: the second one
        // becomes finger 1. If the first touch says "finger": 1, the two clash and the check below
        // refuses them.
        t.fingerId = static_cast<int>(i);
        if (const auto finger = touch.find("finger"); finger != touch.end()) {
            // The integer test is true for unsigned numbers as well. One beyond the signed 64-bit
            // range comes out negative and is refused by the lower limit.
            if (!finger->is_number_integer() || finger->get<long long>() < 0 ||
                finger->get<long long>() > 99) {
                reader.fail("touch \"finger\" must be a whole number from 0 to 99, found " +
                            describe(*finger));
            }
            t.fingerId = finger->get<int>();
        }
        t.position = {readCoordinate(reader, touch, "x"), readCoordinate(reader, touch, "y")};
        // A touch without a phase has just begun; the default goes through the same reader as a
        // written phase.
        t.phase = readPhase(reader, touch.contains("phase") ? touch["phase"] : Json("began"));
        // A finger can be in one place at a time, so each new touch is compared with those already
        // read from this step.
        for (const eng::ScreenTouch& earlier : action.touches) {
            if (earlier.fingerId == t.fingerId) {
                reader.fail(fmt::format("two touches of finger {}", t.fingerId));
            }
        }
        action.touches.push_back(t);
    }
    return action;
}

ScriptAction readAim(const StepReader& reader) {
    const Json& aim = reader.require("aim");
    // A plain text is the path of an object; anything else must be an object with "nearest".
    if (aim.is_string()) {
        AimAction action;
        action.path = aim.get<std::string>();
        return action;
    }
    // The order matters: the key is looked up on a const object, which requires it to be present.
    if (!aim.is_object() || !aim.contains("nearest") || !aim["nearest"].is_string()) {
        reader.fail("\"aim\" must be an object's path or {\"nearest\": CLASS, \"child\": NAME} "
                    "or {\"nearest\": CLASS, \"body\": true}, found " +
                    describe(aim));
    }
    AimAction action;
    action.nearest = aim["nearest"].get<std::string>();
    for (const auto& [key, value] : aim.items()) {
        if (key == "child") {
            if (!value.is_string()) {
                reader.fail("aim \"child\" must be a name, found " + describe(value));
            }
            action.child = value.get<std::string>();
        } else if (key == "body") {
            if (!value.is_boolean()) {
                reader.fail("aim \"body\" must be true or false, found " + describe(value));
            }
            // "nearest" was read before the loop and is merely let through here.
            action.body = value.get<bool>();
        } else if (key != "nearest") {
            reader.fail("unknown key " + inQuotes(key) +
                        " in \"aim\" (expected nearest, child, body)");
        }
    }
    // Tested after the loop, so the order of the keys makes no difference. "body": false beside a
    // "child" is fine, since the two do not conflict.
    if (action.body && !action.child.empty()) {
        reader.fail("aim takes a \"child\" or \"body\": true, not both");
    }
    return action;
}

ScriptAction readShoot(const StepReader& reader) {
    // As with "quit", false is refused because the step would then do nothing.
    if (!reader.flag("shoot")) {
        reader.fail("\"shoot\" must be true (leave the step out not to shoot)");
    }
    return ShootAction{};
}

ScriptAction readGui(const StepReader& reader) {
    return GuiAction{reader.text("gui")};
}

ScriptAction readButton(const StepReader& reader) {
    // "down" has no default, so a script spells out both the press and the release.
    return ButtonAction{reader.text("button"), reader.flag("down")};
}

ScriptAction readPointer(const StepReader& reader) {
    const Json& pointer = reader.require("pointer");
    if (!pointer.is_object()) {
        reader.fail("\"pointer\" must be an object with x, y and down, found " + describe(pointer));
    }
    PointerAction action;
    // The keys are checked before the coordinates are read, so a misspelt "X" is reported as
    // unknown and not as a missing "x". Leaving out "down" keeps the action's default.
    for (const auto& [key, value] : pointer.items()) {
        if (key == "down") {
            if (!value.is_boolean()) {
                reader.fail("pointer \"down\" must be true or false, found " + describe(value));
            }
            action.down = value.get<bool>();
        } else if (key != "x" && key != "y") {
            reader.fail("unknown key " + inQuotes(key) + " in \"pointer\" (expected x, y, down)");
        }
    }
    action.position = {readCoordinate(reader, pointer, "x", "pointer"),
                       readCoordinate(reader, pointer, "y", "pointer")};
    return action;
}

// Each kind of step: the key that names it, the other keys it may hold, and
// how its fields are read.
struct ActionKind {
    std::string_view keyword;
    std::vector<std::string_view> companions;
    ScriptAction (*read)(const StepReader&);
};

// The single table behind dispatch, key checks and the list of actions in messages: a new kind of
// step needs a row here and a reader. It is built on first use and not changed after, so pointers
// to its rows stay valid. Kinds such as "push" and "touch" have no companions because their fields
// sit inside their own value.
const std::vector<ActionKind>& actionKinds() {
    static const std::vector<ActionKind> kinds{
        {"click", {"waits"}, readClick}, {"call", {"on", "args"}, readCall},
        {"key", {"down"}, readKey},      {"axis", {"value", "source", "until", "within"}, readAxis},
        {"quit", {}, readQuit},          {"push", {}, readPush},
        {"touch", {}, readTouch},        {"aim", {}, readAim},
        {"shoot", {}, readShoot},        {"button", {"down"}, readButton},
        {"pointer", {}, readPointer},    {"gui", {}, readGui},
    };
    return kinds;
}

std::string keywordList() {
    std::string list;
    for (const ActionKind& kind : actionKinds()) {
        list += (list.empty() ? "" : ", ") + std::string(kind.keyword);
    }
    return list;
}

// Null tells the callers that the key names no action; it may still be a companion key.
const ActionKind* kindNamed(std::string_view key) {
    for (const ActionKind& kind : actionKinds()) {
        if (kind.keyword == key) {
            return &kind;
        }
    }
    return nullptr;
}

bool allowedIn(const ActionKind* kind, std::string_view key) {
    // Any action key passes, even one of another kind. Two actions in one step are findAction's to
    // report, and it runs before the check with a known kind.
    if (key == "at" || kindNamed(key) != nullptr) {
        return true;
    }
    return kind != nullptr && std::find(kind->companions.begin(), kind->companions.end(), key) !=
                                  kind->companions.end();
}

// A null kind stands for a step in which no action was found, and then "at" alone gets through.
void checkKeys(const StepReader& reader, const ActionKind* kind) {
    for (const auto& [key, value] : reader.step().items()) {
        if (allowedIn(kind, key)) {
            continue;
        }
        if (kind == nullptr) {
            reader.fail("unknown key " + inQuotes(key) + " (a step holds \"at\" and one of " +
                        keywordList() + ")");
        }
        reader.fail("unknown key " + inQuotes(key) + " in a " + std::string(kind->keyword) +
                    " step");
    }
}

const ActionKind& findAction(const StepReader& reader) {
    std::vector<const ActionKind*> found;
    for (const auto& [key, value] : reader.step().items()) {
        if (const ActionKind* kind = kindNamed(key)) {
            found.push_back(kind);
        }
    }
    if (found.empty()) {
        // Looks for a misspelling first: a step with "at" and "clik" is told that "clik" is
        // unknown, and the plain "no action" is left for a step that holds nothing but its time.
        checkKeys(reader, nullptr);
        reader.fail("no action (expected one of " + keywordList() + ")");
    }
    if (found.size() > 1) {
        // Names the first two in the order written, even if there are more.
        reader.fail(fmt::format("more than one action ({} and {}); a step holds one",
                                found[0]->keyword, found[1]->keyword));
    }
    return *found.front();
}

ScriptStep readStep(const Json& step, std::size_t index, std::string_view origin) {
    // Made before the type check so that even a step that is not an object is reported with its
    // index.
    StepReader reader(step, index, origin);
    if (!step.is_object()) {
        reader.fail("expected an object, found " + describe(step));
    }
    // The time is read ahead of the rest so that later messages about this step can show it.
    const double at = reader.readAt();
    const ActionKind& kind = findAction(reader);
    checkKeys(reader, &kind);
    return ScriptStep{index, at, kind.read(reader)};
}

std::string readFile(const std::string& path) {
    BoundedFile file = BoundedFile::read(path, Script::maxBytes);
    if (file.failed()) {
        throw Script::Error(fmt::format("cannot read script {}: {}", inQuotes(path), file.problem));
    }
    // A member of a local is not moved on return by itself; without the move the whole text would
    // be copied.
    return std::move(file.text);
}

} // namespace

Script Script::load(const std::string& path) {
    // The path doubles as the origin, so messages name the file.
    return parse(readFile(path), path);
}

Script Script::parse(std::string_view text, std::string_view origin) {
    // Has to live until the loop is done, since the readers point into it. The finished steps hold
    // their own copies of the texts.
    const Json document = parseJson(text, origin);
    if (!document.is_array()) {
        throw Error(fmt::format("script {}: expected an array of steps, found {}", inQuotes(origin),
                                describe(document)));
    }
    Script script;
    script.steps_.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        // Indices count from 0, in the file's order. The times of neighbouring steps are neither
        // compared nor sorted here. A bad step throws out of the loop, so a partly read script is
        // not returned.
        script.steps_.push_back(readStep(document[i], i, origin));
    }
    return script;
}

} // namespace app
