#include "text/typed_day.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(TypedDay, TakesTheBrazilianAndTheIsoFormOfADayThatExists) {
    struct Case {
        const char* typed;
        const char* day;  // as AAAA-MM-DD; nullptr when refused
    };
    const Case cases[] = {
        {"15/03/2026", "2026-03-15"},
        {"1/3/2026", "2026-03-01"},
        {"2026-03-15", "2026-03-15"},
        {"31/12/1999", "1999-12-31"},
        {"29/02/2024", "2024-02-29"},  // leap year
        {"2000-02-29", "2000-02-29"},  // leap: divisible by 400
        {"29/02/2023", nullptr},
        {"1900-02-29", nullptr},  // not leap: divisible by 100 only
        {"31/04/2026", nullptr},
        {"00/01/2026", nullptr},
        {"32/01/2026", nullptr},
        {"2017-13-01", nullptr},
        {"01/00/2026", nullptr},
        {"2026-3-15", nullptr},   // the ISO form has two digits each
        {"15/03/26", nullptr},    // which century?
        {"15-03-2026", nullptr},  // neither form
        {"2026/03/15", nullptr},
        {"00/00/0000", nullptr},
        {"2026-03-15x", nullptr},
        {"15/03/2026 ", nullptr},
        {"15/03/2026/1", nullptr},
        {"+5/03/2026", nullptr},
        {"-1/03/2026", nullptr},
        {"ontem", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::chrono::year_month_day> day = TypedDay(c.typed);
        EXPECT_EQ(day.has_value(), c.day != nullptr) << c.typed;
        if (day && c.day != nullptr) {
            EXPECT_EQ(IsoDayText(*day), c.day) << c.typed;
        }
    }
}

}  // namespace
}  // namespace text
