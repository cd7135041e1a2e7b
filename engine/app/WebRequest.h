#pragma once
// A request by address that a routine waits on: `co_await *request`. Only
// local files are served ("file:///" followed by an absolute path, so both
// "file:///tmp/a.jpg" and "file:///" + "/tmp/a.jpg" name /tmp/a.jpg); any
// other address fails with "unsupported address: <address>". The file is
// read when the request is sent, but the request completes on the frame
// after that at the earliest, as a download would; it needs a running
// engine to count frames.
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// A whole local file read at once: its bytes, or an error text naming the
// path and the reason ("Cannot read /x/y.jpg: No such file or directory").
struct LocalFile {
    std::string data;
    std::string error; // empty when read
    bool failed() const { return !error.empty(); }
};
LocalFile readLocalFile(const std::string& path);

class WebRequest final : public Awaitable {
public:
    static std::shared_ptr<WebRequest> get(std::string address);

    const std::string& address() const { return address_; }
    bool isDone() const override;
    // Once done: an error text (empty on success) and the received bytes.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& data() const { return data_; }

private:
    explicit WebRequest(std::string address);
    std::string address_;
    std::string error_;
    std::string data_;
    std::uint64_t sentOnFrame_ = 0;
    mutable bool completed_ = false;
};

} // namespace eng
