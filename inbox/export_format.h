#pragma once

#include <filesystem>
#include <string>

namespace inbox {

// The formats in which the window exports the rows shown, in the order the save dialog offers
// them: the workbook first, which opens without a wizard, then the CSV.
enum class ExportFormat { xlsx, csv };
inline constexpr ExportFormat kExportFormats[] = {ExportFormat::xlsx, ExportFormat::csv};

// The save dialog's filter of a format, e.g. "Planilha XLSX (*.xlsx)".
std::string ExportFilter(ExportFormat format);

// What the person chose in the save dialog: a name, and the format of the filter shown.
struct ExportChoice {
    std::filesystem::path file;
    ExportFormat filter = ExportFormat::xlsx;
};

// The file to write and its format. A name ending in ".xlsx" or ".csv", in any case, is
// written in that format whatever the filter; another name in the filter's format, with its
// extension added, since the dialogs do not add one.
struct ExportTarget {
    std::filesystem::path file;
    ExportFormat format = ExportFormat::xlsx;
    bool extended = false;  // the extension was added to the name the person gave

    friend bool operator==(const ExportTarget&, const ExportTarget&) = default;
};
ExportTarget ExportTargetFor(const ExportChoice& choice);

}  // namespace inbox
