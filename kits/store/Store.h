#pragma once
// Stand-in for the device's app store: opens the game's details page and the
// maker's developer page by address. It is configured once, at start-up, with
// the game's package identifier (from which the details page address is made)
// and the developer page address. Opening a page that is not configured logs
// an error and opens nothing.
#include <string>
#include <string_view>

namespace kits::store {

class Store {
public:
    static constexpr std::string_view detailsPagePrefix =
        "https://play.google.com/store/apps/details?id=";

    // Takes the package identifier and the developer page address. An
    // identifier that is not a plain package identifier (ASCII letters, digits,
    // '_' and '.'; it becomes part of an address) is refused with an error and
    // the configuration stays as it was; returns whether it was taken. An empty
    // developer address leaves that page unconfigured.
    static bool configure(std::string_view packageIdentifier,
                          std::string_view developerPageAddress);

    static void openGamePage();
    static void openDeveloperPage();

    // The addresses the pages open, empty while not configured.
    static const std::string& gamePageAddress();
    static const std::string& developerPageAddress();

    static bool isPackageIdentifier(std::string_view text);

    // Back to unconfigured. Also run by eng::resetStatics().
    static void reset();
};

} // namespace kits::store
