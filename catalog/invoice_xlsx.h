#pragma once

#include <filesystem>
#include <vector>

#include "catalog/catalog.h"

namespace catalog {

// The listed invoices as an Excel workbook (XLSX) that opens as it is: one sheet "Notas" with
// the CSV's columns under a frozen header with filters on; the issue date a date
// (dd/mm/aaaa), number and series numbers, the value a number shown as "R$ 1.234,56", and
// every other cell a text, the key's 44 characters and the CNPJ or CPF included, which no
// spreadsheet turns into a number or evaluates as a formula. Every invoice is checked first,
// as for the CSV. The file is replaced whole or not at all: a failure throws CatalogError,
// which names the invoice's file or the workbook's, and leaves no partial file behind.
void WriteInvoicesXlsx(const std::filesystem::path& file,
                       const std::vector<ListedInvoice>& invoices);

}  // namespace catalog
