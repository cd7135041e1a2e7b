// Data files name the file and the field of every wrong value.
#include "content/DataFile.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

using content::BadData;
using content::DataField;
using ::testing::HasSubstr;

// The shared pointer goes in beside a reference to the json it owns. That reference would dangle
// after the return if nothing held the document any longer.
DataField fieldOf(const char* text) {
    auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    return DataField(document, "content/data/test.json", "", *document);
}

// Gives the message of the BadData thrown by the read, or an empty text if the read succeeds,
// which then differs from any message a test expects. Other exceptions pass through and fail the
// test.
std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const BadData& error) {
        return error.what();
    }
    return "";
}

TEST(DataFileTest, ReadsNestedValues) {
    const DataField root = fieldOf(R"({"levels": [{"timeLimit": 180, "name": "Pile"}]})");
    EXPECT_EQ(root["levels"][0]["timeLimit"].wholeNumber(1, 600), 180);
    EXPECT_EQ(root["levels"][0]["name"].text(), "Pile");
    EXPECT_EQ(root["levels"].size(), 1u);
    EXPECT_TRUE(root.has("levels"));
    EXPECT_FALSE(root.has("cards"));
    const DataField wall = fieldOf(R"({"size": [1, 2.5, -85], "hidden": true})");
    // The argument limits the size of each component in both directions, so -85 passes under 100.
    // Whole and fractional numbers may be mixed.
    EXPECT_EQ(wall["size"].vector3(100.0f), eng::Vec3(1.0f, 2.5f, -85.0f));
    EXPECT_TRUE(wall["hidden"].flag());
}

TEST(DataFileTest, AWrongValueNamesTheFileTheFieldAndTheFault) {
    const DataField root = fieldOf(R"({"levels": [{"timeLimit": 1.5}, {"timeLimit": 9000}],
                                       "name": 3, "at": [1, 2], "far": [0, 0, 500]})");
    // The reads are lambdas so that they throw inside errorOf and not while the table is being
    // built. In the third row the index itself is refused: entry 2 needs a list of at least 3 and
    // there are 2.
    const struct {
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {[&] { root["levels"][0]["timeLimit"].wholeNumber(1, 600); },
         "content/data/test.json: levels[0].timeLimit: expected a whole number, found 1.5"},
        {[&] { root["levels"][1]["timeLimit"].wholeNumber(1, 600); },
         "content/data/test.json: levels[1].timeLimit: 9000 is outside 1..600"},
        {[&] { root["levels"][2]; }, "content/data/test.json: levels: has 2 entries, needs at "
                                     "least 3"},
        {[&] { root["cards"]; }, "content/data/test.json: cards: missing"},
        {[&] { root["name"].text(); }, "content/data/test.json: name: expected a text, found 3"},
        {[&] { root["name"]["first"]; },
         "content/data/test.json: name: expected an object, found 3"},
        {[&] { root["at"].vector3(100.0f); },
         "content/data/test.json: at: expected three numbers [x, y, z]"},
        {[&] { root["far"].vector3(100.0f); },
         "content/data/test.json: far[2]: 500 is outside -100..100"},
        {[&] { root["name"].flag(); }, "content/data/test.json: name: expected true or false, "
                                       "found 3"},
    };
    for (const auto& c : cases) {
        // The whole message is compared, so the file, the field path and the fault must all match
        // exactly.
        EXPECT_EQ(errorOf(c.read), c.message);
    }
}

// load gets the bare name, and the message must show it with the data folder in front.
TEST(DataFileTest, AMissingFileIsNamed) {
    EXPECT_THAT(errorOf([] { content::DataFile::load("no_such_file.json"); }),
                HasSubstr("content/data/no_such_file.json: cannot be read"));
}

} // namespace
