#pragma once
// The numbers designers tune, read from JSON files of the data folder
// (DataFolder: content/data/ or the run's own) when a scene is built. Every
// read names the file and the field, so a wrong value fails the scene's build
// with a message that says where to look.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class BadData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A place in a data file: the file's name and the path of fields down to it.
class DataField {
public:
    DataField(std::shared_ptr<const nlohmann::json> document, std::string file, std::string path,
              const nlohmann::json& value)
        : document_(std::move(document)), file_(std::move(file)), path_(std::move(path)),
          value_(&value) {}

    DataField operator[](std::string_view field) const; // a member that must be there
    DataField operator[](std::size_t index) const;      // an element that must be there
    std::size_t size() const;                           // of an array
    bool has(std::string_view field) const;

    int wholeNumber(int min, int max) const;
    float number(float min, float max) const;
    std::string text() const;
    bool flag() const;                       // true or false
    std::vector<DataField> elements() const; // of an array
    std::vector<std::string> keys() const;   // of an object, in name order
    // [x, y, z], each within -limit..limit.
    eng::Vec3 vector3(float limit) const;

    // Throws BadData naming the file, the field and what is wrong.
    [[noreturn]] void fail(std::string_view problem) const;

private:
    const nlohmann::json& expect(nlohmann::json::value_t type, std::string_view what) const;

    DataField at(std::string path, const nlohmann::json& value) const {
        return DataField(document_, file_, std::move(path), value);
    }

    std::shared_ptr<const nlohmann::json> document_; // keeps `value_` alive
    std::string file_;
    std::string path_;
    const nlohmann::json* value_;
};

class DataFile {
public:
    // <data folder>/<name>, named by that path; throws BadData when it is
    // missing or not JSON.
    static DataFile load(std::string_view name);
    DataField root() const { return DataField(json_, name_, "", *json_); }

private:
    DataFile(std::string name, nlohmann::json json);
    std::string name_;
    std::shared_ptr<const nlohmann::json> json_;
};

} // namespace content
