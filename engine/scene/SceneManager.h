#pragma once
// Scene loading. A load takes effect at the start of the next frame; the last
// request of a frame wins. An asynchronous load reports progress, holds at 0.9
// while its activation is held back, and completes on the frame after
// activation is allowed.
#include "engine/core/Routine.h"
#include "engine/scene/SceneRegistry.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AsyncOperation final : public Awaitable {
public:
    float progress() const { return progress_; }
    bool isDone() const override { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The engine's side of scene loading: which load is pending, and when.
class SceneLoader {
public:
    explicit SceneLoader(SceneRegistry registry) : registry_(std::move(registry)) {}

    const SceneRegistry& registry() const { return registry_; }
    // Both throw std::out_of_range for a scene that is not registered.
    void request(int buildIndex, std::uint64_t frame);
    AsyncOperation& requestAsync(int buildIndex, std::uint64_t frame);
    int resolve(std::string_view name) const;

    // The build index to load at the start of `frame`, if one is due.
    std::optional<int> due(std::uint64_t frame);
    // Marks the pending asynchronous load, if any, as finished.
    void completed();

private:
    struct Request {
        int buildIndex;
        std::uint64_t frame;
        AsyncOperation* operation;
    };
    SceneRegistry registry_;
    std::optional<Request> pending_;
    std::deque<std::unique_ptr<AsyncOperation>> operations_;
};

class SceneManager {
public:
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    static AsyncOperation& loadSceneAsync(std::string_view name);
    static AsyncOperation& loadSceneAsync(int buildIndex);

    struct ActiveScene {
        std::string name;
        int buildIndex;
    };
    static ActiveScene getActiveScene();
    static int sceneCountInBuildSettings();

    // The engine points the facade at its loader.
    static void bind(SceneLoader* loader);
};

} // namespace eng
