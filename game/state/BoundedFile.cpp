/*
 * Reads a file into memory piece by piece and hands back either its whole text or the reason it
 * was refused, never a partial text.
 */
#include "game/state/BoundedFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr std::size_t mebibyte = 1024 * 1024;

BoundedFile refused(std::string problem) {
    return BoundedFile{{}, std::move(problem)};
}

} // namespace

BoundedFile BoundedFile::read(const std::string& path, std::size_t maxBytes) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return refused("it is a folder");
    }
    // Cleared so that a failed open does not report a reason left by an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return refused(std::strerror(errno != 0 ? errno : ENOENT));
    }
    BoundedFile file;
    std::array<char, 64 * 1024> piece{};
    // A short last piece sets the stream's fail state, so the byte count decides whether to go on.
    while (in.read(piece.data(), piece.size()), in.gcount() > 0) {
        file.text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (file.text.size() > maxBytes) {
            return refused("it is larger than " + std::to_string(maxBytes / mebibyte) + " MiB");
        }
    }
    if (in.bad()) {
        return refused(std::strerror(errno != 0 ? errno : EIO));
    }
    return file;
}
