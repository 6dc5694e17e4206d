#include "tests/catalog/support/exported_invoice.h"

namespace test_support {

catalog::ListedInvoice ExportedInvoice() {
    catalog::ListedInvoice invoice;
    invoice.key = "35260912ABC34501DE35550010000012341123456788";
    invoice.full = true;
    invoice.issued = "2026-09-15";
    invoice.issuer = "12ABC34501DE35";
    invoice.issuerName = "ALFA \"COMÉRCIO\"; IMPORTAÇÃO LTDA";
    invoice.valueCents = 123456;
    invoice.situation = catalog::Situation::cancelled;
    invoice.manifestation = "confirmada";
    invoice.file =
        "/notas/12ABC34501DE35/2026-09/35260912ABC34501DE35550010000012341123456788-"
        "nfe.xml";
    return invoice;
}

}  // namespace test_support
