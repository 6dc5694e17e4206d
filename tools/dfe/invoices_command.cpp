#include <ostream>

#include "catalog/document_facts.h"
#include "catalog/invoice_csv.h"
#include "catalog/invoice_totals.h"
#include "catalog/invoice_xlsx.h"
#include "dfe/party.h"
#include "tools/dfe/catalog_commands.h"
#include "tools/dfe/catalog_route.h"
#include "tools/dfe/commands.h"
#include "tools/dfe/counted.h"
#include "tools/dfe/printable.h"
#include "tools/dfe/route.h"

namespace tools {
namespace {

// An empty listing for a company that the catalogue does not know would read as a company
// without invoices. A company with documents but no longer registered (removed, or only asked
// with its certificate) is still known.
void RequireKnownCompany(catalog::Catalog& catalogue, const std::string& company,
                         const std::vector<catalog::ListedInvoice>& listed) {
    if (company.empty() || !listed.empty() || catalogue.FindCompany(company)) {
        return;
    }
    catalog::DocumentFilter any;
    any.company = company;
    if (!catalogue.Invoices(any).empty()) {
        return;
    }
    throw CommandFailure(kUsage, "A empresa " + dfe::PartyFromNumber(company)->Formatted() +
                                     " não está cadastrada no catálogo, e nenhuma nota dela foi "
                                     "registrada; vellora-dfe empresas lista as cadastradas.");
}

}  // namespace

int RunInvoicesCommand(const CatalogArguments& arguments, const DfeContext& context) {
    const std::shared_ptr<catalog::Catalog> catalogue =
        OpenCatalog(arguments.catalogFile, context, catalog::Catalog::Access::readOnly);
    const std::vector<catalog::ListedInvoice> invoices = catalogue->Invoices(arguments.filter);
    RequireKnownCompany(*catalogue, arguments.filter.company, invoices);
    if (arguments.csv) {
        catalog::WriteInvoicesCsv(context.out, invoices);
        return kDelivered;
    }
    if (!arguments.xlsxFile.empty()) {
        catalog::WriteInvoicesXlsx(arguments.xlsxFile, invoices);
        context.out << Counted(invoices.size(), " nota exportada para ", " notas exportadas para ")
                    << Printable(arguments.xlsxFile) << "\n";
        return kDelivered;
    }
    for (const catalog::ListedInvoice& invoice : invoices) {
        const std::string situation(catalog::SituationName(invoice.situation));
        const std::string kind = invoice.full ? "completa" : "resumo";
        context.out << catalog::DayText(invoice.issued) << "  " << Printable(invoice.issuerName)
                    << " (" << catalog::PartyText(invoice.issuer) << ")  nº "
                    << catalog::KeyNumber(invoice.key) << " série "
                    << catalog::KeySeries(invoice.key) << "  " << Printable(invoice.key) << "  R$ "
                    << catalog::CentsText(invoice.valueCents, true) << "  " << situation
                    << (invoice.manifestation.empty() ? "" : "  " + invoice.manifestation) << "  "
                    << kind << "  " << invoice.file.string() << "\n";
    }
    const catalog::InvoiceTotals totals = catalog::TotalsOf(invoices);
    context.out << "Total: " << Counted(totals.counted, " nota", " notas") << ", R$ "
                << catalog::CentsText(totals.countedCents, true);
    if (totals.cancelled > 0) {
        context.out << " (e " << Counted(totals.cancelled, " cancelada", " canceladas") << ", R$ "
                    << catalog::CentsText(totals.cancelledCents, true) << ", fora do total)";
    }
    context.out << "\n";
    return kDelivered;
}

}  // namespace tools
