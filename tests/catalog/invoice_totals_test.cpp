#include "catalog/invoice_totals.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

ListedInvoice Invoice(std::string key, std::string company, std::int64_t cents,
                      Situation situation = Situation::authorised) {
    ListedInvoice invoice;
    invoice.key = std::move(key);
    invoice.company = std::move(company);
    invoice.valueCents = cents;
    invoice.situation = situation;
    return invoice;
}

TEST(InvoiceTotals, CancelledApartAndAnInvoiceOfTwoCompaniesOnce) {
    // The recipient's row and the carrier's row of one invoice, another invoice, and a
    // cancelled one.
    const InvoiceTotals totals =
        TotalsOf({Invoice("A", "44555666000181", 100'00), Invoice("A", "11222333000181", 100'00),
                  Invoice("B", "44555666000181", 50'00),
                  Invoice("C", "44555666000181", 7'00, Situation::cancelled)});
    EXPECT_EQ(totals.counted, 2u);
    EXPECT_EQ(totals.countedCents, 150'00);
    EXPECT_EQ(totals.cancelled, 1u);
    EXPECT_EQ(totals.cancelledCents, 7'00);
}

}  // namespace
}  // namespace catalog
