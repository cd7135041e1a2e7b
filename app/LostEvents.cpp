/*
 * Words the analytics kit's count of unwritten events as one line naming the file, with the verb
 * matched to the number: 1 "event was", 2 "events were".
 */
#include "app/LostEvents.h"

#include "app/Printable.h"
#include "kits/analytics_sdk/Analytics.h"

#include <fmt/format.h>

namespace app {

std::optional<std::string> lostEventsMessage(const std::string& eventsFile) {
    const std::size_t lost = kits::analytics_sdk::Analytics::eventsNotWritten();
    if (eventsFile.empty() || lost == 0) {
        return std::nullopt;
    }
    return fmt::format("cannot write the analytics events to \"{}\": {} {} lost",
                       printable(eventsFile), lost, lost == 1 ? "event was" : "events were");
}

} // namespace app
