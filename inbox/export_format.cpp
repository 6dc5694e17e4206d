#include "inbox/export_format.h"

#include "text/ascii_case.h"

namespace inbox {
namespace {

std::string Extension(ExportFormat format) {
    return format == ExportFormat::xlsx ? ".xlsx" : ".csv";
}

}  // namespace

std::string ExportFilter(ExportFormat format) {
    return format == ExportFormat::xlsx ? "Planilha XLSX (*.xlsx)" : "CSV (*.csv)";
}

ExportTarget ExportTargetFor(const ExportChoice& choice) {
    const std::string extension = text::AsciiLowerCase(choice.file.extension().string());
    for (const ExportFormat format : kExportFormats) {
        if (extension == Extension(format)) {
            return {choice.file, format, false};
        }
    }
    std::filesystem::path file = choice.file;
    file += Extension(choice.filter);
    return {file, choice.filter, true};
}

}  // namespace inbox
