#include "text/typed_day.h"

#include <algorithm>
#include <array>

#include "text/integer.h"

namespace text {
namespace {

// The number that the digits of text write, when text has between fewest and most of them.
std::optional<unsigned> Digits(std::string_view text, std::size_t fewest, std::size_t most) {
    if (text.size() < fewest || text.size() > most) {
        return std::nullopt;
    }
    return ParseInteger<unsigned>(text);
}

// The three parts of text between its two separators; nullopt with another count of them.
std::optional<std::array<std::string_view, 3>> Parts(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    const std::size_t second = text.find(separator, first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos ||
        text.find(separator, second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::array{text.substr(0, first), text.substr(first + 1, second - first - 1),
                      text.substr(second + 1)};
}

}  // namespace

std::optional<std::chrono::year_month_day> TypedDay(std::string_view typed) {
    std::optional<unsigned> year;
    std::optional<unsigned> month;
    std::optional<unsigned> day;
    if (const auto parts = Parts(typed, '/')) {
        day = Digits((*parts)[0], 1, 2);
        month = Digits((*parts)[1], 1, 2);
        year = Digits((*parts)[2], 4, 4);
    } else if (const auto iso = Parts(typed, '-')) {
        year = Digits((*iso)[0], 4, 4);
        month = Digits((*iso)[1], 2, 2);
        day = Digits((*iso)[2], 2, 2);
    }
    if (!year || !month || !day || *year == 0) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(*month), std::chrono::day(*day)};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::string IsoDayText(std::chrono::year_month_day day) {
    const auto padded = [](int value, std::size_t width) {
        const std::string digits = std::to_string(value);
        return std::string(width - std::min(width, digits.size()), '0') + digits;
    };
    return padded(static_cast<int>(day.year()), 4) + "-" +
           padded(static_cast<int>(static_cast<unsigned>(day.month())), 2) + "-" +
           padded(static_cast<int>(static_cast<unsigned>(day.day())), 2);
}

}  // namespace text
