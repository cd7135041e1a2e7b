#pragma once
// JSON text read into a document in one pass, in time and memory linear in
// the text, refusing what the plain parser lets through: an object that names
// a key twice (the parser keeps the last value and drops the other unseen)
// and nesting deeper than the reader allows (each level costs memory; no
// file of the game nests more than a few levels).
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class StrictJson {
public:
    // A text the parser accepts but the reader refuses. The parser's own
    // faults are thrown as its exceptions (nlohmann::json::exception).
    class Error : public std::runtime_error {
    public:
        enum class Fault { KeyTwice, TooDeep };

        Error(Fault fault, std::string key, std::optional<std::size_t> topElement,
              std::size_t depthLimit);

        Fault fault() const { return fault_; }
        // The key named twice (KeyTwice only), as the text spells it.
        const std::string& key() const { return key_; }
        // When the text is an array: the index of its element that holds the
        // fault. None for a fault in the top object itself.
        const std::optional<std::size_t>& topElement() const { return topElement_; }
        std::size_t depthLimit() const { return depthLimit_; }

    private:
        Fault fault_;
        std::string key_;
        std::optional<std::size_t> topElement_;
        std::size_t depthLimit_;
    };

    // Reads `text` into a `Json` (nlohmann::json or nlohmann::ordered_json);
    // arrays and objects may nest `maxDepth` deep. Throws Error, or the
    // parser's exception for text that is no JSON.
    template <class Json> static Json parse(std::string_view text, std::size_t maxDepth);
};
