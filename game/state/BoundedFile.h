#pragma once
// A whole file read as text, up to a size the reader names. The file is read
// in pieces and the read stops once it passes that size, so a huge file or
// an endless device is refused before it fills the memory (a device reports
// size 0 to stat, so its size cannot be asked first).
#include <cstddef>
#include <string>

struct BoundedFile {
    std::string text;
    // Empty when read; otherwise why not: "it is a folder", the system's
    // reason ("No such file or directory") or "it is larger than 16 MiB".
    std::string problem;

    bool failed() const { return !problem.empty(); }

    // `maxBytes` is a whole number of MiB, as the message names it.
    static BoundedFile read(const std::string& path, std::size_t maxBytes);
};
