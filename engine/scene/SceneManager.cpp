/*
 * Turns calls on the static SceneManager into requests on the bound SceneLoader, stamped with the
 * current frame. The loader holds a single pending request: due() tells when it may load, and
 * completed() must follow the load to clear it. Awaited operations are owned by the loader, while
 * the request only points at one.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <stdexcept>
#include <string>

namespace eng {

int SceneLoader::resolve(std::string_view name) const {
    if (auto index = registry_.indexOf(name)) {
        return *index;
    }
    throw std::out_of_range("scene \"" + std::string(name) + "\" is not in the build order");
}

void SceneLoader::request(int buildIndex, std::uint64_t frame) {
    if (!registry_.contains(buildIndex)) {
        throw std::out_of_range("no scene at build position " + std::to_string(buildIndex));
    }
    // A null operation marks a plain load, which has no progress to report and cannot be held
    // back.
    pending_ = Request{buildIndex, frame, nullptr};
}

AsyncOperation& SceneLoader::requestAsync(int buildIndex, std::uint64_t frame) {
    if (!registry_.contains(buildIndex)) {
        throw std::out_of_range("no scene at build position " + std::to_string(buildIndex));
    }
    // Finished operations are no longer awaited by anyone once a new load starts.
    while (!operations_.empty() && operations_.front()->isDone()) {
        operations_.pop_front();
    }
    operations_.push_back(std::make_unique<AsyncOperation>());
    AsyncOperation& op = *operations_.back();
    pending_ = Request{buildIndex, frame, &op};
    return op;
}

std::optional<int> SceneLoader::due(std::uint64_t frame) {
    // A request made in frame 7 is not due in frame 7, but is in frame 8.
    if (!pending_ || pending_->frame >= frame) {
        return std::nullopt;
    }
    if (pending_->operation != nullptr && !pending_->operation->allowSceneActivation) {
        // The request stays pending, so later calls test allowSceneActivation again.
        pending_->operation->progress_ = 0.9f;
        return std::nullopt;
    }
    // pending_ is kept for completed(); until that is called, due() would return the same scene
    // again.
    return pending_->buildIndex;
}

void SceneLoader::completed() {
    if (pending_ && pending_->operation != nullptr) {
        pending_->operation->progress_ = 1.0f;
        pending_->operation->done_ = true;
    }
    pending_.reset();
}

namespace {
SceneLoader* boundLoader = nullptr;

SceneLoader& loader() {
    if (boundLoader == nullptr) {
        throw std::logic_error("no engine is running to load scenes");
    }
    return *boundLoader;
}

// Without a running engine requests are stamped with frame 0.
std::uint64_t currentFrame() {
    Runtime* rt = Runtime::current();
    return rt != nullptr ? rt->frameCount() : 0;
}
} // namespace

void SceneManager::bind(SceneLoader* l) {
    boundLoader = l;
}

void SceneManager::loadScene(std::string_view name) {
    // The name is resolved first, so an unknown one throws and leaves an earlier request pending.
    loader().request(loader().resolve(name), currentFrame());
}

void SceneManager::loadScene(int buildIndex) {
    loader().request(buildIndex, currentFrame());
}

AsyncOperation& SceneManager::loadSceneAsync(std::string_view name) {
    return loader().requestAsync(loader().resolve(name), currentFrame());
}

AsyncOperation& SceneManager::loadSceneAsync(int buildIndex) {
    return loader().requestAsync(buildIndex, currentFrame());
}

SceneManager::ActiveScene SceneManager::getActiveScene() {
    Runtime* rt = Runtime::current();
    Scene* s = rt != nullptr ? rt->activeScene() : nullptr;
    if (s == nullptr) {
        return ActiveScene{"", -1};
    }
    return ActiveScene{s->name(), s->buildIndex()};
}

int SceneManager::sceneCountInBuildSettings() {
    return loader().registry().size();
}

} // namespace eng
