#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace test_support {

// A cell of a sheet as a spreadsheet reads it.
struct XlsxCell {
    std::string type;    // the cell's t: "s" for a shared string, "" for a number
    std::string text;    // the shared string, its coded characters ("_x0041_") decoded, or the
                         // number to the 15 digits that spreadsheets keep
    std::string format;  // the code of its number format; "" for none

    friend bool operator==(const XlsxCell&, const XlsxCell&) = default;
};
void PrintTo(const XlsxCell& cell, std::ostream* out);

// The first sheet of an XLSX workbook: its cells by reference ("A1", "J2"), the rows frozen
// at its top and the range of its filter. Read with zlib and libxml2 alone, as the file's own
// parts say it; a file that is no such workbook fails the test and gives an empty sheet.
struct XlsxSheet {
    std::map<std::string, XlsxCell> cells;
    int frozenRows = 0;
    std::string filter;  // the autoFilter's ref, "" without one
};

XlsxSheet ReadXlsxSheet(const std::filesystem::path& file);

}  // namespace test_support
