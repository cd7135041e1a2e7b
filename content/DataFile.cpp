/*
 * Reads a JSON file into a shared, constant document and hands out DataField cursors that walk
 * down it. Each step into a member or an element makes a new cursor with a longer path, and every
 * typed read checks the value's kind and range before converting it. Failures go through BadData
 * with the file and path in front, so a caller has one exception type to handle. Cursors share
 * ownership of the document and may outlive the DataFile they came from.
 */
#include "content/DataFile.h"

#include "content/DataFolder.h"
#include "game/state/StrictJson.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace content {

using nlohmann::json;

namespace {

// Data files nest a few levels; deeper text is refused as it is read, since
// each level costs memory and a message showing such a value would recurse
// through every level.
constexpr std::size_t maxNesting = 64;
// A value shown in a message is cut to about this many bytes.
constexpr std::size_t shownLength = 80;

// The value as JSON, cut short (at a character's start) when it is long.
std::string shown(const json& value) {
    // With `replace`, bytes that are not valid UTF-8 become a replacement character. The default
    // handler would throw here, in the middle of composing an error message.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() <= shownLength) {
        return text;
    }
    std::size_t cut = shownLength;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills bytes
    // 79 and 80, text[80] is a continuation byte, so the cut moves back to 79 and the whole
    // character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return text + "...";
}

std::string where(const std::string& file, const std::string& path) {
    return path.empty() ? file : file + ": " + path;
}

const char* kindOf(json::value_t type) {
    switch (type) {
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "a list";
    case json::value_t::string:
        return "a text";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "a whole number";
    default:
        return "a value";
    }
}

} // namespace

bool DataField::flag() const {
    return expect(json::value_t::boolean, "true or false").get<bool>();
}

eng::Vec3 DataField::vector3(float limit) const {
    // size() already refuses anything but a list, and the length test makes the three element
    // reads below certain to find their entries.
    if (size() != 3) {
        fail("expected three numbers [x, y, z]");
    }
    return {(*this)[0].number(-limit, limit), (*this)[1].number(-limit, limit),
            (*this)[2].number(-limit, limit)};
}

void DataField::fail(std::string_view problem) const {
    throw BadData(fmt::format("{}: {}", where(file_, path_), problem));
}

const json& DataField::expect(json::value_t type, std::string_view what) const {
    const bool wholeNumberWanted = type == json::value_t::number_integer;
    // The library stores a parsed 5 as unsigned and -5 as signed, so comparing the type alone
    // would refuse 5. A 5.0 is stored as floating point and is refused.
    const bool matches = wholeNumberWanted ? value_->is_number_integer() : value_->type() == type;
    if (!matches) {
        fail(fmt::format("expected {}, found {}", what, shown(*value_)));
    }
    return *value_;
}

DataField DataField::operator[](std::string_view field) const {
    const json& object = expect(json::value_t::object, kindOf(json::value_t::object));
    const auto found = object.find(field);
    const std::string path = path_.empty() ? std::string(field) : path_ + "." + std::string(field);
    if (found == object.end()) {
        // The parent's value stands in for the absent one; fail() uses just the path, so the
        // message names the missing member, as in "file: player.yaw: missing".
        at(path, *value_).fail("missing");
    }
    return at(path, *found);
}

DataField DataField::operator[](std::size_t index) const {
    const json& array = expect(json::value_t::array, kindOf(json::value_t::array));
    if (index >= array.size()) {
        fail(fmt::format("has {} entries, needs at least {}", array.size(), index + 1));
    }
    return at(fmt::format("{}[{}]", path_, index), array[index]);
}

std::size_t DataField::size() const {
    return expect(json::value_t::array, kindOf(json::value_t::array)).size();
}

// Answers false, without throwing, when the value is not an object at all.
bool DataField::has(std::string_view field) const {
    return value_->is_object() && value_->contains(field);
}

int DataField::wholeNumber(int min, int max) const {
    const json& number = expect(json::value_t::number_integer, "a whole number");
    // Held in a wider type than int, so that 3000000000 is compared with the bounds before it is
    // narrowed.
    const auto value = number.get<long long>();
    if (value < min || value > max) {
        fail(fmt::format("{} is outside {}..{}", value, min, max));
    }
    return static_cast<int>(value);
}

float DataField::number(float min, float max) const {
    if (!value_->is_number()) {
        fail(fmt::format("expected a number, found {}", shown(*value_)));
    }
    const double value = value_->get<double>();
    // The range is tested in double, ahead of the narrowing to float, and the negated form would
    // refuse a NaN as well.
    if (!(value >= min && value <= max)) {
        fail(fmt::format("{} is outside {}..{}", shown(*value_), min, max));
    }
    return static_cast<float>(value);
}

std::string DataField::text() const {
    return expect(json::value_t::string, kindOf(json::value_t::string)).get<std::string>();
}

// Each element keeps its own indexed path, so a later failure names the entry, such as points[2].
std::vector<DataField> DataField::elements() const {
    std::vector<DataField> out;
    for (std::size_t i = 0; i < size(); ++i) {
        out.push_back((*this)[i]);
    }
    return out;
}

std::vector<std::string> DataField::keys() const {
    std::vector<std::string> out;
    for (const auto& item : expect(json::value_t::object, kindOf(json::value_t::object)).items()) {
        out.push_back(item.key());
    }
    return out;
}

// The parameter hides the alias of the same name, hence the full nlohmann::json in the
// initialiser.
DataFile::DataFile(std::string name, json json)
    : name_(std::move(name)), json_(std::make_shared<const nlohmann::json>(std::move(json))) {}

DataFile DataFile::load(std::string_view name) {
    const std::string path = (DataFolder::path() / name).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BadData(fmt::format("{}: cannot be read", path));
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return DataFile(path, StrictJson::parse<json>(text.str(), maxNesting));
    } catch (const StrictJson::Error& error) {
        throw BadData(fmt::format("{}: {}", path, error.what()));
    } catch (const json::exception& error) {
        // A syntax fault, or a number past a double's range.
        throw BadData(fmt::format("{}: not JSON: {}", path, error.what()));
    }
}

} // namespace content
