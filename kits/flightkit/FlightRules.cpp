#include "kits/flightkit/FlightRules.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

namespace kits::flightkit {
namespace {

// A scene component is held by reference, so it never outlives its scene;
// anything else is held as given.
struct Registered {
    FlightRules* plain = nullptr;
    eng::Ref<eng::Object> object;
};

Registered& registered() {
    static Registered instance;
    return instance;
}

const bool resetRegistered = eng::Statics::registerReset([] { FlightRules::set(nullptr); });

} // namespace

void FlightRules::set(FlightRules* rules) {
    Registered& r = registered();
    r.plain = nullptr;
    r.object = eng::Ref<eng::Object>();
    if (auto* object = dynamic_cast<eng::Object*>(rules)) {
        r.object = eng::Ref<eng::Object>(object);
    } else {
        r.plain = rules;
    }
}

FlightRules* FlightRules::current() {
    const Registered& r = registered();
    if (r.plain != nullptr) {
        return r.plain;
    }
    return dynamic_cast<FlightRules*>(r.object.get());
}

} // namespace kits::flightkit
