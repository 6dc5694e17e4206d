#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// A day as a person types it: "15/03/2026" as in Brazil (the day and the month may have one
// digit) or "2026-03-15". nullopt for a day that does not exist (31/04, 29/02 outside leap
// years, month 13, day 0), a year of other than four digits, or anything around the day.
std::optional<std::chrono::year_month_day> TypedDay(std::string_view typed);

// "2026-03-15".
std::string IsoDayText(std::chrono::year_month_day day);

}  // namespace text
