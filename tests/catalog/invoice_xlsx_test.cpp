// The workbook of the listed invoices, read back as a spreadsheet reads it.
#include "catalog/invoice_xlsx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalog/error.h"
#include "catalog/invoice_csv.h"
#include "tests/catalog/support/exported_invoice.h"
#include "tests/catalog/support/xlsx_sheet.h"
#include "tests/support/file_contents.h"
#include "tests/support/temporary_directory.h"

namespace catalog {
namespace {

using test_support::ExportedInvoice;
using test_support::XlsxCell;
using ::testing::AllOf;
using ::testing::HasSubstr;

constexpr const char* kCurrency = "\"R$\" #,##0.00";

TEST(InvoiceXlsxTest, WritesTypedCellsUnderAFrozenHeaderWithFilters) {
    ListedInvoice summary = ExportedInvoice();
    summary.key = "35150761024385000111550010000001011102030405";
    summary.full = false;
    summary.issued = "2015-07-01T10:30:00-03:00";
    summary.issuer = "61024385000111";
    summary.issuerName = "=HYPERLINK(\"http://x.example\") _x0041_";
    summary.valueCents = 7;
    summary.situation = Situation::authorised;
    summary.manifestation = "";
    summary.file = "/notas/relat\xF3rio.xml";  // a name of an older system, in Windows-1252
    test_support::TemporaryDirectory folder;
    WriteInvoicesXlsx(folder / "notas.xlsx", {ExportedInvoice(), summary});

    const test_support::XlsxSheet sheet = test_support::ReadXlsxSheet(folder / "notas.xlsx");
    std::map<std::string, XlsxCell> expected;
    for (std::size_t column = 0; column < kInvoiceColumns.size(); ++column) {
        expected[std::string(1, static_cast<char>('A' + column)) + "1"] = {
            "s", std::string(kInvoiceColumns[column]), ""};
    }
    const auto row = [&](const std::string& number, const std::vector<XlsxCell>& cells) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (!cells[column].text.empty()) {
                expected[std::string(1, static_cast<char>('A' + column)) + number] = cells[column];
            }
        }
    };
    // Days and values are numbers that the formats show; the key and the CNPJ stay texts
    // whole, and a text that starts as a formula is a text too.
    row("2", {{"", "46280", "dd/mm/yyyy"},
              {"s", "ALFA \"COMÉRCIO\"; IMPORTAÇÃO LTDA", ""},
              {"s", "12.ABC.345/01DE-35", ""},
              {"", "1234", ""},
              {"", "1", ""},
              {"", "1234.56", kCurrency},
              {"s", "cancelada", ""},
              {"s", "confirmada", ""},
              {"s", "completa", ""},
              {"s", ExportedInvoice().key, ""},
              {"s", ExportedInvoice().file.string(), ""}});
    row("3", {{"", "42186", "dd/mm/yyyy"},
              {"s", "=HYPERLINK(\"http://x.example\") _x0041_", ""},
              {"s", "61.024.385/0001-11", ""},
              {"", "101", ""},
              {"", "1", ""},
              {"", "0.07", kCurrency},
              {"s", "autorizada", ""},
              {"", "", ""},
              {"s", "resumo", ""},
              {"s", "35150761024385000111550010000001011102030405", ""},
              {"s", "/notas/relatório.xml", ""}});
    EXPECT_EQ(sheet.cells, expected);
    EXPECT_EQ(sheet.frozenRows, 1);
    EXPECT_EQ(sheet.filter, "A1:K3");
}

TEST(InvoiceXlsxTest, ARefusedExportNamesTheFileAndLeavesTheFolderAsItWas) {
    test_support::TemporaryDirectory folder;
    test_support::WriteFile(folder / "notas.xlsx", "anterior");
    const struct {
        void (*spoil)(ListedInvoice&);
        std::string told;
    } cases[] = {
        {[](ListedInvoice& i) { i.issued = "=1+1;=2+2"; },
         "exportar o XLSX: na nota do arquivo /notas/ruim-nfe.xml, a data de emissão "
         "\"=1+1;=2+2\""},
        {[](ListedInvoice& i) { i.issued = "1899-12-31"; },
         "/notas/ruim-nfe.xml, a data de emissão \"1899-12-31\" é anterior a 1900"},
        // Found while the sheet is written, after the earlier rows.
        {[](ListedInvoice& i) { i.issuerName = std::string(40000, 'A'); },
         "/notas/ruim-nfe.xml, um texto passa de 32.767 caracteres"},
    };
    for (const auto& [spoil, told] : cases) {
        ListedInvoice bad = ExportedInvoice();
        bad.file = "/notas/ruim-nfe.xml";
        spoil(bad);
        try {
            WriteInvoicesXlsx(folder / "notas.xlsx", {ExportedInvoice(), bad, ExportedInvoice()});
            ADD_FAILURE() << "exportou: " << told;
        } catch (const CatalogError& error) {
            EXPECT_THAT(error.what(), HasSubstr(told));
        }
    }
    try {
        WriteInvoicesXlsx(folder / "faltando" / "notas.xlsx", {ExportedInvoice()});
        ADD_FAILURE() << "exportou numa pasta que não existe";
    } catch (const CatalogError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr((folder / "faltando" / "notas.xlsx").string()),
                                        HasSubstr("arquivo ou pasta inexistente")));
    }
    EXPECT_EQ(test_support::ReadFile(folder / "notas.xlsx"), "anterior");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace catalog
