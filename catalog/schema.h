#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace catalog {

// "VELL" in ASCII, so that another program's SQLite file is not taken for a catalogue.
inline constexpr std::int64_t kApplicationId = 0x56454c4c;

// The catalogue's schema, step by step: step i takes a catalogue from version i to i + 1, and
// a catalogue's user_version is the number of steps it has taken. A released step is never
// edited, so that every catalogue ever written can be brought up to date.
std::span<const std::string_view> SchemaSteps();

}  // namespace catalog
