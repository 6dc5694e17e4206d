#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalog/catalog.h"

namespace catalog {

// What a listing of invoices adds up to. A cancelled invoice's value was never owed: it is
// counted apart, never in the total, by the command line and the window alike. An invoice
// listed once for each of the office's companies it concerns counts once.
struct InvoiceTotals {
    std::size_t counted = 0;  // every invoice but the cancelled ones
    std::int64_t countedCents = 0;
    std::size_t cancelled = 0;
    std::int64_t cancelledCents = 0;
};

inline InvoiceTotals TotalsOf(const std::vector<ListedInvoice>& invoices) {
    InvoiceTotals totals;
    std::unordered_set<std::string_view> counted;
    for (const ListedInvoice& invoice : invoices) {
        if (!counted.insert(invoice.key).second) {
            continue;
        }
        const bool cancelled = invoice.situation == Situation::cancelled;
        (cancelled ? totals.cancelled : totals.counted) += 1;
        (cancelled ? totals.cancelledCents : totals.countedCents) += invoice.valueCents;
    }
    return totals;
}

}  // namespace catalog
