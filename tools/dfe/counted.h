#pragma once

#include <cstddef>
#include <string>

namespace tools {

// "1 nota", "3 notas": count with the word for one or for many after it.
inline std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace tools
