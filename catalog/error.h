#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace catalog {

// The catalogue could not be opened, read or written; the message says why, in Portuguese.
// When SQLite gave the reason, code is its extended result code and reason its explanation
// ("o disco está cheio (SQLite: database or disk is full)"); otherwise 0 and "".
class CatalogError : public std::runtime_error {
public:
    explicit CatalogError(const std::string& message, int code = 0, std::string reason = "")
        : std::runtime_error(message), code_(code), reason_(std::move(reason)) {}
    int code() const { return code_; }
    const std::string& reason() const { return reason_; }

private:
    int code_;
    std::string reason_;
};

}  // namespace catalog
