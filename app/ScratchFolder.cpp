/*
 * Ties a folder made by mkdtemp to an object's lifetime.
 */
#include "app/ScratchFolder.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace app {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the unique name over the six X's in place, so the pattern must be writable
    // and is read back afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(fmt::format("cannot make a scratch folder in {}: {}",
                                             temporary.string(),
                                             std::generic_category().message(errno)));
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload reports failure without throwing a filesystem_error; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace app
