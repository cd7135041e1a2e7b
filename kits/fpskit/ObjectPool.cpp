/*
 * Hands out objects by pool index and takes them back inactive for reuse. spawn() prefers an
 * object kept in the index's bin and copies the index's template when none is left; recycle()
 * switches an object off and puts it in a bin. Objects out in play are not tracked, so the caller
 * names the index again when giving one back. Bins are made on first use and carry both the kept
 * references and the running counts.
 */
#include "kits/fpskit/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kits::fpskit {

void ObjectPool::awake() {
    instance = this;
}

void ObjectPool::onDestroy() {
    // A pool that woke later may have taken over `instance`; an older one going away must not
    // clear it.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void ObjectPool::setTemplate(int index, std::string templateName) {
    for (PoolTemplate& entry : templates) {
        if (entry.index == index) {
            // Affects only copies made from now on; objects already kept under this index are
            // still handed out first.
            entry.templateName = std::move(templateName);
            return;
        }
    }
    templates.push_back(PoolTemplate{index, std::move(templateName)});
}

eng::GameObject* ObjectPool::spawn(int index, eng::Vec3 position, eng::Quat rotation) {
    // This makes the bin even if the spawn is then refused, so an index without a template still
    // shows up in allCounts().
    Bin& bin = binFor(index);
    eng::GameObject* object = takeKept(bin);
    if (object != nullptr) {
        // Placed before it is switched on, so whatever runs on activation finds the new pose.
        object->transform().setPosition(position);
        object->transform().setRotation(rotation);
        object->setActive(true);
    } else {
        object = makeCopy(bin, position, rotation);
        // A refused copy leaves before the count below, so `spawned` counts only objects really
        // handed out.
        if (object == nullptr) {
            return nullptr;
        }
    }
    ++bin.counts.spawned;
    return object;
}

void ObjectPool::recycle(eng::GameObject& object, int index) {
    // takeKept() would only throw such an object away, so it is turned down before it is counted
    // as recycled.
    if (object.destroyPending()) {
        eng::Debug::logWarning("ObjectPool on '" + gameObject().path() + "': '" + object.path() +
                               "' is being destroyed and cannot be kept for pool index " +
                               std::to_string(index));
        return;
    }
    // Keeping an object twice would let two spawns hand out the same one. The search covers all
    // bins, so a second recycle under another index is ignored too.
    if (isKept(object)) {
        return;
    }
    Bin& bin = binFor(index);
    object.setActive(false);
    bin.kept.emplace_back(object);
    ++bin.counts.recycled;
}

bool ObjectPool::isKept(const eng::GameObject& object) const {
    for (const Bin& bin : bins_) {
        for (const eng::Ref<eng::GameObject>& kept : bin.kept) {
            if (kept.get() == &object) {
                return true;
            }
        }
    }
    return false;
}

PoolCounts ObjectPool::counts(int index) const {
    PoolCounts out;
    out.index = index;
    if (const Bin* bin = findBin(index)) {
        out = bin->counts;
        // Counted from the live references, not the list's size, because destroyed objects stay
        // listed until takeKept() reaches them: three entries with one destroyed give 2.
        out.kept = static_cast<int>(std::count_if(
            bin->kept.begin(), bin->kept.end(),
            [](const eng::Ref<eng::GameObject>& kept) { return kept.get() != nullptr; }));
    }
    return out;
}

std::vector<PoolCounts> ObjectPool::allCounts() const {
    std::vector<int> indices;
    for (const PoolTemplate& entry : templates) {
        indices.push_back(entry.index);
    }
    for (const Bin& bin : bins_) {
        indices.push_back(bin.index);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first: templates 2
    // and 1 with a bin for 1 give 1, 2.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<PoolCounts> out;
    out.reserve(indices.size());
    for (int index : indices) {
        out.push_back(counts(index));
    }
    return out;
}

ObjectPool::Bin& ObjectPool::binFor(int index) {
    for (Bin& bin : bins_) {
        if (bin.index == index) {
            return bin;
        }
    }
    Bin& added = bins_.emplace_back();
    added.index = index;
    added.counts.index = index;
    return added;
}

const ObjectPool::Bin* ObjectPool::findBin(int index) const {
    for (const Bin& bin : bins_) {
        if (bin.index == index) {
            return &bin;
        }
    }
    return nullptr;
}

const PoolTemplate* ObjectPool::findTemplate(int index) const {
    for (const PoolTemplate& entry : templates) {
        if (entry.index == index) {
            return &entry;
        }
    }
    return nullptr;
}

// The most recently kept object still there; kept objects destroyed by
// others (their scene going, a timed destroy) are dropped on the way.
eng::GameObject* ObjectPool::takeKept(Bin& bin) {
    while (!bin.kept.empty()) {
        eng::GameObject* object = bin.kept.back().get();
        // Popped before the check, so a dead entry leaves the list as well and the loop is sure to
        // end.
        bin.kept.pop_back();
        if (object != nullptr && !object->destroyPending()) {
            return object;
        }
    }
    return nullptr;
}

eng::GameObject* ObjectPool::makeCopy(Bin& bin, eng::Vec3 position, eng::Quat rotation) {
    // Logs the reason and yields nullptr, so each failure below can report and leave in one
    // statement.
    auto refuse = [&](const std::string& why) {
        eng::Debug::logError("ObjectPool on '" + gameObject().path() + "': pool index " +
                             std::to_string(bin.index) + " " + why + "; nothing spawned");
        return nullptr;
    };
    const PoolTemplate* entry = findTemplate(bin.index);
    if (entry == nullptr) {
        return refuse("has no template and nothing kept");
    }
    const eng::GameObject* original = eng::Runtime::require().templates().find(entry->templateName);
    if (original == nullptr) {
        return refuse("names template '" + entry->templateName +
                      "', which the template store lacks");
    }
    eng::GameObject& copy = gameObject().scene().instantiate(*original, position, rotation);
    // Switched on whatever the template's own state, to match what spawn() does with a kept
    // object.
    copy.setActive(true);
    ++bin.counts.made;
    return &copy;
}

} // namespace kits::fpskit
