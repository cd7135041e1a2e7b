#pragma once
// The fixture policy the policy fuzz targets start from, read once from the
// test data (POLICY_FIXTURES_DIR), with its pass phrase. A fixture that
// cannot be read stops the target, naming the file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace policy_fuzz {

inline constexpr std::string_view fixturePassPhrase = "Sn0wPolicy!2026x";

inline std::string readFixture(const char* name) {
    const std::string path = std::string(POLICY_FIXTURES_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read the fixture %s\n", path.c_str());
        std::abort();
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace policy_fuzz
