#include "catalog/invoice_xlsx.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/document_facts.h"
#include "catalog/error.h"
#include "catalog/invoice_csv.h"
#include "files/atomic_file.h"
#include "files/system_error_text.h"
#include "text/printable.h"
#include "text/thousands.h"
#include "text/windows1252.h"

namespace catalog {
namespace {

// Excel's own codes: a day as "15/09/2026" and a value as "R$ 1.234,56" in a Brazilian Excel
// (a format's "," and "." are the separators of the reader's language, not these characters).
constexpr const char* kDateFormat = "dd/mm/yyyy";
constexpr const char* kCurrencyFormat = "\"R$\" #,##0.00";

// The widths of the columns, in characters, for the usual contents to show whole.
constexpr double kColumnWidths[] = {11, 40, 20, 10, 6, 16, 11, 16, 9, 46, 60};
constexpr lxw_col_t kColumns = kInvoiceColumns.size();
static_assert(std::size(kColumnWidths) == kColumns);

// A workbook that a failure leaves open is freed without writing anything.
struct FreeUnwritten {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, FreeUnwritten>;

// A workbook that could not be written: the message names the file, the system's reason when
// there is one, and the library's words last.
[[noreturn]] void Fail(const std::filesystem::path& file, lxw_error error, int systemError) {
    const std::string reason =
        systemError != 0 ? files::SystemErrorText(systemError) : "a biblioteca de planilhas falhou";
    throw CatalogError("Não foi possível gravar a planilha \"" + text::Printable(file.string()) +
                       "\": " + reason + " (libxlsxwriter: " + lxw_strerror(error) + ").");
}

[[noreturn]] void Refuse(const ListedInvoice& invoice, const std::string& wrong) {
    throw CatalogError("Não foi possível exportar o XLSX: na nota do arquivo " +
                       text::Printable(invoice.file.string()) + ", " + wrong + ".");
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether text[at] starts "_xHHHH_", the way a workbook codes a character in its texts.
bool StartsCodedCharacter(std::string_view text, std::size_t at) {
    if (text.compare(at, 2, "_x") != 0 || at + 7 > text.size() || text[at + 6] != '_') {
        return false;
    }
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!IsHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// A text as a cell must hold it: in UTF-8 (a name in another encoding is read as Windows-1252,
// in which older Brazilian files were written), and with the "_" of a "_xHHHH_" of its own
// coded as "_x005F_", since spreadsheets read such a sequence as the character it codes.
std::string CellText(std::string_view text) {
    const std::string utf8 =
        text::IsValidUtf8(text) ? std::string(text) : text::Windows1252ToUtf8(text);
    std::string cell;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (StartsCodedCharacter(utf8, i)) {
            cell += "_x005F";
        }
        cell += utf8[i];
    }
    return cell;
}

int Digits(const std::string& text, std::size_t from, std::size_t count) {
    return std::stoi(text.substr(from, count));
}

// The rows, under the header, as they go into the temporary file.
class SheetWriter {
public:
    SheetWriter(const std::filesystem::path& file, const std::filesystem::path& temporary)
        : file_(file), workbook_(workbook_new(temporary.c_str())) {
        if (!workbook_) {
            Fail(file_, LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
        }
        sheet_ = workbook_add_worksheet(workbook_.get(), "Notas");
        header_ = workbook_add_format(workbook_.get());
        date_ = workbook_add_format(workbook_.get());
        currency_ = workbook_add_format(workbook_.get());
        if (sheet_ == nullptr || header_ == nullptr || date_ == nullptr || currency_ == nullptr) {
            Fail(file_, LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
        }
        format_set_bold(header_);
        format_set_num_format(date_, kDateFormat);
        format_set_num_format(currency_, kCurrencyFormat);
    }

    void Write(const std::vector<ListedInvoice>& invoices) {
        for (lxw_col_t column = 0; column < kColumns; ++column) {
            Must(worksheet_set_column(sheet_, column, column, kColumnWidths[column], nullptr));
            Text(0, column, std::string(kInvoiceColumns[column]), header_);
        }
        lxw_row_t row = 0;
        for (const ListedInvoice& invoice : invoices) {
            invoice_ = &invoice;
            ++row;
            lxw_datetime day{Digits(invoice.issued, 0, 4),
                             Digits(invoice.issued, 5, 2),
                             Digits(invoice.issued, 8, 2),
                             0,
                             0,
                             0.0};
            Must(worksheet_write_datetime(sheet_, row, 0, &day, date_));
            Text(row, 1, text::Printable(invoice.issuerName));
            Text(row, 2, PartyText(invoice.issuer));
            Must(
                worksheet_write_number(sheet_, row, 3, std::stod(KeyNumber(invoice.key)), nullptr));
            Must(
                worksheet_write_number(sheet_, row, 4, std::stod(KeySeries(invoice.key)), nullptr));
            Must(worksheet_write_number(sheet_, row, 5,
                                        static_cast<double>(invoice.valueCents) / 100, currency_));
            Text(row, 6, std::string(SituationName(invoice.situation)));
            Text(row, 7, invoice.manifestation);
            Text(row, 8, invoice.full ? "completa" : "resumo");
            Text(row, 9, invoice.key);
            Text(row, 10, invoice.file.string());
        }
        invoice_ = nullptr;
        worksheet_freeze_panes(sheet_, 1, 0);
        Must(worksheet_autofilter(sheet_, 0, 0, row, kColumns - 1));
    }

    void Close() {
        errno = 0;
        if (const lxw_error error = workbook_close(workbook_.release()); error != LXW_NO_ERROR) {
            Fail(file_, error, errno);
        }
    }

private:
    // Strings, never formulas: a text cell is shown as it is, whatever it starts with.
    void Text(lxw_row_t row, lxw_col_t column, const std::string& text,
              lxw_format* format = nullptr) {
        Must(worksheet_write_string(sheet_, row, column, CellText(text).c_str(), format));
    }

    void Must(lxw_error error) const {
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED && invoice_ != nullptr) {
            Refuse(*invoice_, "um texto passa de 32.767 caracteres, o máximo de uma célula");
        }
        if (error != LXW_NO_ERROR) {
            Fail(file_, error, 0);
        }
    }

    const std::filesystem::path& file_;
    Workbook workbook_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* currency_ = nullptr;
    const ListedInvoice* invoice_ = nullptr;  // the one being written
};

}  // namespace

void WriteInvoicesXlsx(const std::filesystem::path& file,
                       const std::vector<ListedInvoice>& invoices) {
    CheckExportable(invoices, "XLSX");
    if (invoices.size() >= LXW_ROW_MAX) {
        throw CatalogError("Não foi possível exportar o XLSX: são " +
                           text::GroupThousands(std::to_string(invoices.size())) +
                           " notas, e uma planilha tem no máximo " +
                           text::GroupThousands(std::to_string(LXW_ROW_MAX - 1)) +
                           " linhas abaixo do cabeçalho; escolha um período menor.");
    }
    for (const ListedInvoice& invoice : invoices) {
        if (Digits(invoice.issued, 0, 4) < 1900) {
            Refuse(invoice, "a data de emissão \"" + invoice.issued.substr(0, 10) +
                                "\" é anterior a 1900, que uma planilha não guarda como data");
        }
    }
    try {
        files::WriteFileAtomicallyWith(file, [&](const std::filesystem::path& temporary) {
            SheetWriter writer(file, temporary);
            writer.Write(invoices);
            writer.Close();
        });
    } catch (const files::FileError& error) {
        throw CatalogError(error.what());
    }
}

}  // namespace catalog
