#include "catalog/invoice_csv.h"

#include <ostream>
#include <sstream>
#include <string_view>

#include "catalog/error.h"
#include "dfe/party.h"
#include "nfe/access_key.h"
#include "nfe/date_time.h"
#include "text/printable.h"
#include "text/thousands.h"

namespace catalog {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number written in text[from, from + count), or -1 when those are not all digits.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || !IsDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "AAAA-MM-DD" of a day that exists.
bool IsDay(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           nfe::IsValidDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
}

// A day as the catalogue keeps it, or the whole dhEmi it came from:
// "AAAA-MM-DDThh:mm:ss", with or without an offset "-03:00".
bool IsIssueDate(std::string_view text) {
    if (text.size() == 10) {
        return IsDay(text);
    }
    if ((text.size() != 19 && text.size() != 25) || !IsDay(text.substr(0, 10)) || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' ||
        !nfe::IsValidTime(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2))) {
        return false;
    }
    return text.size() == 19 ||
           ((text[19] == '-' || text[19] == '+') && text[22] == ':' && Digits(text, 20, 2) >= 0 &&
            Digits(text, 20, 2) <= 14 && Digits(text, 23, 2) >= 0 && Digits(text, 23, 2) <= 59);
}

// Whether a spreadsheet would evaluate the text: a formula's first character, also behind
// blanks (a spreadsheet that trims the cells would meet it first), or a tab or a line end,
// which some spreadsheets drop before reading what follows.
bool StartsAsFormula(std::string_view text) {
    if (!text.empty() && (text[0] == '\t' || text[0] == '\r' || text[0] == '\n')) {
        return true;
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos &&
           std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

// An invoice that cannot be exported as it is: the message names its file and what is wrong.
[[noreturn]] void Refuse(const ListedInvoice& invoice, std::string_view format,
                         const std::string& wrong) {
    throw CatalogError("Não foi possível exportar o " + std::string(format) +
                       ": na nota do arquivo " + text::Printable(invoice.file.string()) + ", " +
                       wrong + ".");
}

std::string Quoted(const std::string& value) {
    return "\"" + text::Printable(value) + "\"";
}

void Check(const ListedInvoice& invoice, std::string_view format) {
    if (!IsIssueDate(invoice.issued)) {
        Refuse(invoice, format,
               "a data de emissão " + Quoted(invoice.issued) +
                   " não é uma data no formato AAAA-MM-DD");
    }
    if (!nfe::IsWrittenAccessKey(invoice.key)) {
        Refuse(invoice, format,
               "a chave de acesso " + Quoted(invoice.key) + " não é uma chave válida");
    }
    if (!dfe::PartyFromNumber(invoice.issuer)) {
        Refuse(invoice, format,
               "o CNPJ/CPF do emitente " + Quoted(invoice.issuer) +
                   " não é um CNPJ nem um CPF válido");
    }
    if (invoice.valueCents < 0) {
        Refuse(invoice, format, "o valor " + CentsText(invoice.valueCents, false) + " é negativo");
    }
}

}  // namespace

void CheckExportable(const std::vector<ListedInvoice>& invoices, std::string_view format) {
    for (const ListedInvoice& invoice : invoices) {
        Check(invoice, format);
    }
}

std::string CsvTextCell(const std::string& text) {
    std::string quoted = StartsAsFormula(text) ? "\"'" : "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string DayText(const std::string& day) {
    return day.size() == 10 ? day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4)
                            : day;
}

std::string PartyText(const std::string& number) {
    const auto party = dfe::PartyFromNumber(number);
    return party ? party->Formatted() : number;
}

std::string CentsText(std::int64_t cents, bool grouped) {
    const std::string sign = cents < 0 ? "-" : "";
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::string units = std::to_string(magnitude / 100);
    const std::uint64_t rest = magnitude % 100;
    return sign + (grouped ? text::GroupThousands(units) : units) + "," + (rest < 10 ? "0" : "") +
           std::to_string(rest);
}

void WriteInvoicesCsv(std::ostream& out, const std::vector<ListedInvoice>& invoices) {
    CheckExportable(invoices, "CSV");
    std::ostringstream csv;
    csv << "\xEF\xBB\xBF";
    for (const std::string_view column : kInvoiceColumns) {
        csv << column << (column == kInvoiceColumns.back() ? "\r\n" : ";");
    }
    for (const ListedInvoice& invoice : invoices) {
        csv << DayText(invoice.issued.substr(0, 10)) << ";"
            << CsvTextCell(text::Printable(invoice.issuerName)) << ";"
            << CsvTextCell(PartyText(invoice.issuer)) << ";" << KeyNumber(invoice.key) << ";"
            << KeySeries(invoice.key) << ";" << CentsText(invoice.valueCents, false) << ";"
            << SituationName(invoice.situation) << ";" << CsvTextCell(invoice.manifestation) << ";"
            << (invoice.full ? "completa" : "resumo") << ";"
            << CsvTextCell(nfe::GroupedKey(invoice.key)) << ";"
            << CsvTextCell(invoice.file.string()) << "\r\n";
    }
    out << csv.str();
}

}  // namespace catalog
