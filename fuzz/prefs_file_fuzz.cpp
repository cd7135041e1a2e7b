// Fuzzes the preferences file reader: the input bytes become the store file.
// Whatever they hold, opening must not crash or throw (the folder is usable),
// a rejected file must be moved aside byte for byte, a file with dropped rows
// must leave a copy that reads back the same, and the store that results must
// save and read back cleanly.
#include "engine/prefs/Preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "prefs_file_fuzz: %s\n", what.c_str());
    std::abort();
}

// One folder for the whole run, emptied before each input and removed at exit.
class WorkDir {
public:
    WorkDir() {
        std::string pattern = (fs::temp_directory_path() / "prefs_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            fail("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~WorkDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& workDir() {
    static const WorkDir dir;
    return dir.path();
}

void emptyWorkDir() {
    for (const fs::directory_entry& entry : fs::directory_iterator(workDir())) {
        fs::remove_all(entry.path());
    }
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        fail("cannot write the input file");
    }
}

eng::Preferences::Opened openOrFail(const std::string& path) {
    try {
        return eng::Preferences::openFile(path);
    } catch (const std::exception& error) {
        fail(std::string("openFile threw: ") + error.what());
    }
}

// Reads every entry through the getters, which must agree with the map.
void readAllEntries(const eng::Preferences& prefs) {
    for (const auto& [key, value] : prefs.entries()) {
        const int* number = std::get_if<int>(&value);
        const std::string* text = std::get_if<std::string>(&value);
        if (!prefs.hasKey(key) || (number != nullptr && prefs.getInt(key) != *number) ||
            (text != nullptr && prefs.getString(key) != *text)) {
            fail("a getter disagrees with the entries");
        }
        prefs.getFloat(key);
    }
}

void checkRejected(const std::string& path, const std::string& input,
                   const eng::Preferences::Opened& opened) {
    if (opened.keptAt != path + ".corrupt-1" || readBytes(opened.keptAt) != input) {
        fail("the moved-aside file differs from the input: " + opened.problem);
    }
    if (!opened.prefs->entries().empty()) {
        fail("a rejected file left entries behind");
    }
}

// The copy kept beside the file is the file as it was: opened in turn, it
// keeps the same rows and drops the same ones.
void checkCopyWithDroppedRows(const eng::Preferences::Opened& opened) {
    const eng::Preferences::Opened copy = openOrFail(opened.keptAt);
    if (copy.prefs->entries().size() != opened.prefs->entries().size() ||
        copy.dropped.size() != opened.dropped.size()) {
        fail("the copy does not read as the file did: " + opened.problem);
    }
    for (std::size_t i = 0; i < copy.dropped.size(); ++i) {
        if (copy.dropped[i].key != opened.dropped[i].key) {
            fail("the copy drops other rows: " + copy.problem);
        }
    }
}

void checkFirstOpen(const std::string& path, const std::string& input) {
    eng::Preferences::Opened opened = openOrFail(path);
    if (!opened.dropped.empty()) {
        checkCopyWithDroppedRows(opened);
    } else if (!opened.problem.empty()) {
        checkRejected(path, input, opened);
    }
    readAllEntries(*opened.prefs);
    opened.prefs->setString("fuzz.marker", "written");
    try {
        opened.prefs->save();
    } catch (const std::exception& error) {
        fail(std::string("save failed: ") + error.what());
    }
}

void checkReopen(const std::string& path) {
    eng::Preferences::Opened reopened = openOrFail(path);
    if (!reopened.problem.empty()) {
        fail("a saved store was rejected: " + reopened.problem);
    }
    if (reopened.prefs->getString("fuzz.marker") != "written") {
        fail("the saved key did not come back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emptyWorkDir();
    const std::string path = (workDir() / "prefs.db").string();
    const std::string input(reinterpret_cast<const char*>(data), size);
    writeBytes(path, input);
    checkFirstOpen(path, input);
    checkReopen(path);
    return 0;
}
