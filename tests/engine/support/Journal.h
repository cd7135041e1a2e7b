#pragma once
// What the probes of one test saw, in order, as "label.hook" lines. Cleared
// with the statics, so each test starts from an empty journal.
#include "engine/core/Statics.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine_tests {

class Journal {
public:
    static void note(std::string line) { lines().push_back(std::move(line)); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> all;
        return all;
    }
    static void clear() { lines().clear(); }
    // Every line so far, then an empty journal.
    static std::vector<std::string> take() {
        std::vector<std::string> out = std::move(lines());
        lines().clear();
        return out;
    }
    // The labels that noted `hook`, in order ("update" → {"a", "b"}).
    static std::vector<std::string> labelsOf(std::string_view hook) {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            const auto dot = line.find('.');
            if (line.compare(dot + 1, std::string::npos, hook) == 0) {
                out.push_back(line.substr(0, dot));
            }
        }
        return out;
    }
    // The hooks `label` noted, in order ("a" → {"awake", "onEnable"}).
    static std::vector<std::string> hooksOf(std::string_view label) {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            const auto dot = line.find('.');
            if (line.compare(0, dot, label) == 0) {
                out.push_back(line.substr(dot + 1));
            }
        }
        return out;
    }
    static std::size_t count(std::string_view line) {
        std::size_t n = 0;
        for (const std::string& l : lines()) {
            n += l == line ? 1 : 0;
        }
        return n;
    }

private:
    static inline const bool registered = eng::Statics::registerReset([] { clear(); });
};

} // namespace engine_tests
