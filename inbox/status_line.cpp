#include "inbox/status_line.h"

#include <algorithm>
#include <chrono>

#include "catalog/invoice_csv.h"
#include "catalog/invoice_totals.h"
#include "dfe/local_time.h"

namespace inbox {
namespace {

std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

dfe::Time Moment(std::int64_t seconds) {
    return dfe::Time{std::chrono::seconds(seconds)};
}

}  // namespace

std::string Reais(std::int64_t cents) {
    return "R$ " + catalog::CentsText(cents, true);
}

std::string StatusLine(const std::vector<catalog::ListedInvoice>& invoices) {
    const std::size_t summaries = static_cast<std::size_t>(
        std::count_if(invoices.begin(), invoices.end(),
                      [](const catalog::ListedInvoice& invoice) { return !invoice.full; }));
    const catalog::InvoiceTotals totals = catalog::TotalsOf(invoices);
    return Count(invoices.size(), " nota", " notas") + " · " + std::to_string(summaries) +
           " só resumo · " + Count(totals.cancelled, " cancelada", " canceladas") +
           (totals.cancelled > 0 ? " (" + Reais(totals.cancelledCents) + ", fora do total)" : "") +
           " · total " + Reais(totals.countedCents);
}

std::string SynchronisationLine(const std::optional<std::int64_t>& lastSynchronised) {
    if (!lastSynchronised) {
        return "Nunca sincronizada";
    }
    const dfe::Time last = Moment(*lastSynchronised);
    return "Última sincronização: " + dfe::LocalDateTimeText(last) +
           " · próxima consulta a partir de " +
           dfe::LocalDateTimeText(last + std::chrono::hours(1));
}

CertificateValidity ValidityOf(std::int64_t validUntil, dfe::Time now) {
    const dfe::Time until = Moment(validUntil);
    if (until <= now) {
        return {"certificado vencido em " + dfe::LocalDateText(until), true};
    }
    const auto days = std::chrono::duration_cast<std::chrono::hours>(until - now).count() / 24;
    return {"certificado válido até " + dfe::LocalDateText(until) + " (" +
                Count(static_cast<std::size_t>(days), " dia", " dias") + ")",
            days <= 30};
}

}  // namespace inbox
