/*
 * A request does all its work in the constructor: it checks the scheme, reads the whole file and
 * keeps either the bytes or an error text, so the outcome is settled before get() returns. Only
 * completion is held back, by comparing the current frame count with the one stored at
 * construction. Failures travel as text in error_, not as exceptions.
 */
#include "engine/app/WebRequest.h"

#include "engine/time/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace eng {
namespace {

constexpr std::string_view fileScheme = "file:///";

std::string cannotRead(const std::string& path, int error) {
    return "Cannot read " + path + ": " + std::strerror(error);
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

LocalFile readLocalFile(const std::string& path) {
    LocalFile out;
    // Cleared so that a value left by some earlier call isn't reported as the reason here.
    errno = 0;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        out.error = cannotRead(path, errno != 0 ? errno : ENOENT);
        return out;
    }
    char buffer[16384];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        out.data.append(buffer, got);
        // A short read means end of file or an error. A file of exactly 16384 bytes takes a second
        // read, which returns 0.
        if (got < sizeof buffer) {
            break;
        }
    }
    // A folder opens fine and fails on the first read (EISDIR).
    if (std::ferror(file.get()) != 0) {
        // Copied before the string work below, which could change errno.
        const int error = errno != 0 ? errno : EIO;
        // Bytes read before the failure are dropped, so a failed result carries no partial data.
        out.data.clear();
        out.error = cannotRead(path, error);
    }
    return out;
}

std::shared_ptr<WebRequest> WebRequest::get(std::string address) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(address)));
}

WebRequest::WebRequest(std::string address)
    : address_(std::move(address)), sentOnFrame_(Time::frameCount()) {
    if (!address_.starts_with(fileScheme)) {
        error_ = "unsupported address: " + address_;
        return;
    }
    // The path after the scheme, with its leading slashes made one.
    const std::size_t start = address_.find_first_not_of('/', fileScheme.size() - 1);
    const std::string path =
        "/" + (start == std::string::npos ? std::string() : address_.substr(start));
    LocalFile file = readLocalFile(path);
    data_ = std::move(file.data);
    error_ = std::move(file.error);
}

bool WebRequest::isDone() const {
    // A request sent on frame 10 is done from frame 11. The result is latched, so it stays true
    // whatever the counter reads later.
    if (!completed_ && Time::frameCount() > sentOnFrame_) {
        completed_ = true;
    }
    return completed_;
}

} // namespace eng
