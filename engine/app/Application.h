#pragma once
// The application around the game: opening addresses, quitting, the platform.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ApplicationState {
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    std::string platform = "LinuxPlayer";
    bool mobilePlatform = false;
    bool developmentBuild = false;
    std::string identifier = "com.snowbound.game";
    std::string streamingAssetsPath;
    std::string configPath; // the game's configuration file (JSON); empty for none
};

class Application {
public:
    // Records the address; a desktop build may hand it to the system later.
    static void openURL(std::string_view url);
    // Ends the run at the end of this frame, after the quit hooks.
    static void quit();
    static const std::string& platform() { return state().platform; }
    static bool isMobilePlatform() { return state().mobilePlatform; }
    static bool isDevelopmentBuild() { return state().developmentBuild; }
    static const std::string& identifier() { return state().identifier; }
    static const std::string& streamingAssetsPath() { return state().streamingAssetsPath; }
    static const std::string& configPath() { return state().configPath; }

    static void bind(ApplicationState* state);
    static ApplicationState& state();
};

} // namespace eng
