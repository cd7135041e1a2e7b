// Data files name the file and the field of every wrong value.
#include "content/DataFile.h"

#include "content/DataFolder.h"
#include "engine/core/Statics.h"
#include "tests/content/DataCopy.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using content::BadData;
using content::DataField;
using content::DataFolder;
using ::testing::HasSubstr;

// Parses the text in memory and wraps its root, with an empty field path, so messages start at the
// first key. The file name is only a label for those messages; nothing is read from disk. The
// local pointer ends with this function, so the field is handed the shared document along with the
// reference into it.
DataField fieldOf(const char* text) {
    auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    return DataField(document, "content/data/test.json", "", *document);
}

// Runs the read and gives back its BadData message, or an empty text when nothing was thrown, so a
// read that wrongly succeeds shows up as a mismatch with the expected message. Any other exception
// passes through and fails the test.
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
    // The argument bounds each component on both sides of zero: with 100, the -85 here is
    // accepted, while the 500 in the next test is not.
    EXPECT_EQ(wall["size"].vector3(100.0f), eng::Vec3(1.0f, 2.5f, -85.0f));
    EXPECT_TRUE(wall["hidden"].flag());
}

TEST(DataFileTest, AWrongValueNamesTheFileTheFieldAndTheFault) {
    const DataField root = fieldOf(R"({"levels": [{"timeLimit": 1.5}, {"timeLimit": 9000}],
                                       "name": 3, "at": [1, 2], "far": [0, 0, 500]})");
    // The reads are stored as lambdas and run only in the loop below, so one table can hold many
    // failing reads. The path shows how far a lookup got: index 2 into two entries is blamed on
    // "levels", which needs 2 + 1 = 3, whereas an absent key is named itself.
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
        EXPECT_EQ(errorOf(c.read), c.message);
    }
}

TEST(DataFileTest, AMissingFileIsNamed) {
    EXPECT_THAT(errorOf([] { content::DataFile::load("no_such_file.json"); }),
                HasSubstr("content/data/no_such_file.json: cannot be read"));
}

class DataFolderTest : public ::testing::Test {
protected:
    // The folder set by DataFolder::use outlasts a single test, and AMissingFileIsNamed expects
    // the default content/data path, so the statics are reset after each test here.
    void TearDown() override { eng::resetStatics(); }
};

// Every data file shipped is one a data folder must hold, and no other.
TEST_F(DataFolderTest, TheShippedFolderHoldsExactlyTheFilesTheScenesRead) {
    std::vector<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::byDefault())) {
        shipped.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so both lists are sorted before comparing. Equality
    // then catches an unlisted file as well as a missing one.
    std::sort(shipped.begin(), shipped.end());
    std::vector<std::string> listed(DataFolder::files().begin(), DataFolder::files().end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(shipped, listed);
    EXPECT_EQ(DataFolder::problem(DataFolder::byDefault()), "");
}

// A file the reader refuses as a whole is a BadData naming the file, never
// another exception or a crash: a number past a double's range once escaped
// as the parser's own exception, and a value nested 200,000 deep overflowed
// the stack while its message was written.
TEST_F(DataFolderTest, AFileThatIsNoDataIsRefusedNamingIt) {
    const content_testing::DataCopy data;
    DataFolder::use(data.folder());
    // The brackets balance, so the text is well-formed JSON and depth is the only reason to refuse
    // it.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {R"({"packageId": 1e400})", "not JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"packageId": [1, 2)", "not JSON: [json.exception.parse_error.101]"},
        {R"({"packageId": "a", "developerPage": "b", "packageId": "c"})",
         "key \"packageId\" appears twice in one object"},
        {R"({"packageId": )" + deep + "}", "arrays and objects nest deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the load below reads it. Truncating drops the previous case's text.
        std::ofstream(data.file("store.json"), std::ios::binary | std::ios::trunc) << c.text;
        // Only the start is compared, because the parser's own messages go on with further detail
        // after the quoted part.
        EXPECT_THAT(errorOf([] { content::DataFile::load("store.json"); }),
                    ::testing::StartsWith(data.file("store.json") + ": " + c.problem));
    }
}

// A value a field does not take is shown in its message, cut short when long
// (never inside a character).
TEST(DataFileTest, AWrongValueIsShownCutShort) {
    // Written out compactly, the array takes 2 + 58 + 3 + 16 = 79 bytes up to the last x. The
    // first é fills bytes 80 and 81 in UTF-8, so a cut after 80 bytes would split it; the expected
    // text stops at 79.
    const std::string text = "{\"name\": [\"" + std::string(58, 'a') + "\", \"" +
                             std::string(16, 'x') + "\u00e9\u00e9\u00e9\"]}";
    const DataField root = fieldOf(text.c_str());
    EXPECT_EQ(errorOf([&] { root["name"].text(); }),
              "content/data/test.json: name: expected a text, found [\"" + std::string(58, 'a') +
                  "\",\"" + std::string(16, 'x') + "...");
    // A short nested value is shown whole, in compact form without spaces. The type is refused
    // first, so the 0 to 1 range plays no part in the message.
    const DataField nested = fieldOf(R"({"at": {"x": [1, [2, [3]]]}})");
    EXPECT_EQ(errorOf([&] { nested["at"].number(0.0f, 1.0f); }),
              "content/data/test.json: at: expected a number, found {\"x\":[1,[2,[3]]]}");
}

TEST_F(DataFolderTest, AFolderIsRefusedWhenItIsMissingOrLacksAFile) {
    const content_testing::DataCopy data;
    EXPECT_EQ(DataFolder::problem(data.folder()), "");
    EXPECT_EQ(DataFolder::problem(data.folder() / "nowhere"), "no such folder");
    // This path exists but is a regular file, which gets the same answer as a missing folder.
    EXPECT_EQ(DataFolder::problem(data.file("menus.json")), "no such folder");
    data.remove("roads.json");
    EXPECT_EQ(DataFolder::problem(data.folder()),
              "the data file \"" + data.file("roads.json") + "\" is missing");
}

// A changed value is read from the folder in use at the next load, and the
// errors name the file read.
TEST_F(DataFolderTest, ReadsFromTheFolderInUseAndNamesItsFiles) {
    const content_testing::DataCopy data;
    data.change("snow_gameplay.json",
                [](nlohmann::json& json) { json["levels"][0]["timeLimit"] = 20; });
    DataFolder::use(data.folder());
    EXPECT_EQ(DataFolder::path(), std::filesystem::path(data.folder()).lexically_normal());
    // The DataFile is a temporary that is gone after this line, yet the field is read further
    // down, so it must keep the parsed document alive itself.
    const DataField levels = content::DataFile::load("snow_gameplay.json").root()["levels"];
    EXPECT_EQ(levels[0]["timeLimit"].wholeNumber(1, 600), 20);
    // The same 20 that passed 1..600 fails 30..600: the range belongs to each call, not to the
    // field.
    EXPECT_EQ(errorOf([&] { levels[0]["timeLimit"].wholeNumber(30, 600); }),
              data.file("snow_gameplay.json") + ": levels[0].timeLimit: 20 is outside 30..600");

    DataFolder::use("");
    EXPECT_EQ(DataFolder::path(), DataFolder::byDefault());
}

// A relative folder is taken from where the run was started.
TEST_F(DataFolderTest, ARelativeFolderIsMadeAbsolute) {
    DataFolder::use("some/data");
    EXPECT_TRUE(DataFolder::path().is_absolute());
    // The expected path is normalized too, since paths compare element by element and not by the
    // folder they lead to.
    EXPECT_EQ(DataFolder::path(),
              (std::filesystem::current_path() / "some/data").lexically_normal());
}

} // namespace
