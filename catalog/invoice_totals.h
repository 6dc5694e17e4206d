#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/catalog.h"

namespace catalog {

// What a listing of invoices adds up to. A cancelled invoice's value was never owed: it is
// counted apart, never in the total, by the command line and the window alike.
struct InvoiceTotals {
    std::size_t counted = 0;  // every invoice but the cancelled ones
    std::int64_t countedCents = 0;
    std::size_t cancelled = 0;
    std::int64_t cancelledCents = 0;
};

inline InvoiceTotals TotalsOf(const std::vector<ListedInvoice>& invoices) {
    InvoiceTotals totals;
    for (const ListedInvoice& invoice : invoices) {
        const bool cancelled = invoice.situation == Situation::cancelled;
        (cancelled ? totals.cancelled : totals.counted) += 1;
        (cancelled ? totals.cancelledCents : totals.countedCents) += invoice.valueCents;
    }
    return totals;
}

}  // namespace catalog
