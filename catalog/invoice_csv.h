#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"

namespace catalog {

// The listed invoices as Brazilian spreadsheets open them: a byte-order mark, a header line,
// ";" between fields, decimal comma, CR LF line ends, texts quoted. No cell is one a
// spreadsheet would take for a formula, and the key and the issuer's CNPJ or CPF are written
// in groups, as they are printed, so that no spreadsheet reads them as numbers and rounds
// them. Each invoice's date, key and issuer are checked first: one that is not what it should
// be throws CatalogError naming the invoice's file, and then nothing at all is written.
void WriteInvoicesCsv(std::ostream& out, const std::vector<ListedInvoice>& invoices);

// A text cell: quoted, its quotes doubled, and an apostrophe in front of a text that a
// spreadsheet would otherwise evaluate (one starting with "=", "+", "-" or "@", also after
// blanks, or with a tab or a line end). Line ends inside stay inside the quotes.
std::string CsvTextCell(const std::string& text);

// What the exports of the listing (this CSV and the XLSX) share: their columns, and the check
// of every invoice before anything is written, which throws CatalogError naming the file of
// the first invoice whose date, key, issuer or value is not what it should be, and format
// ("CSV", "XLSX") in its message.
inline constexpr std::array<std::string_view, 11> kInvoiceColumns = {
    "Emissão", "Emitente", "CNPJ/CPF do emitente", "Número", "Série",
    "Valor",   "Situação", "Manifestação",         "Tipo",   "Chave",
    "Arquivo"};
void CheckExportable(const std::vector<ListedInvoice>& invoices, std::string_view format);

// Small pieces of the listing that the command line and the window share.
std::string DayText(const std::string& day);              // "2026-03-15" as "15/03/2026"
std::string PartyText(const std::string& number);         // a CNPJ or CPF, formatted when valid
std::string CentsText(std::int64_t cents, bool grouped);  // "1.234,56" or "1234,56"

}  // namespace catalog
