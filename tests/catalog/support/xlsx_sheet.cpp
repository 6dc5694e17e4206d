#include "tests/catalog/support/xlsx_sheet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "dfe/xml_document.h"
#include "tests/support/file_contents.h"

namespace test_support {
namespace {

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    if (at + static_cast<std::size_t>(size) > bytes.size()) {
        throw std::runtime_error("zip truncado");
    }
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string Inflated(const std::string& packed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        throw std::runtime_error("zlib");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != size) {
        throw std::runtime_error("deflate inválido");
    }
    return out;
}

// The member of the zip archive with that name, through its central directory.
std::string Member(const std::string& zip, const std::string& name) {
    const std::size_t end = zip.rfind("PK\x05\x06");
    if (end == std::string::npos) {
        throw std::runtime_error("não é um zip");
    }
    std::size_t at = Little(zip, end + 16, 4);
    for (std::uint32_t count = Little(zip, end + 10, 2); count > 0; --count) {
        if (Little(zip, at, 4) != 0x02014b50) {
            throw std::runtime_error("diretório do zip inválido");
        }
        const std::uint32_t method = Little(zip, at + 10, 2);
        const std::uint32_t packedSize = Little(zip, at + 20, 4);
        const std::uint32_t size = Little(zip, at + 24, 4);
        const std::uint32_t nameSize = Little(zip, at + 28, 2);
        const std::uint32_t local = Little(zip, at + 42, 4);
        if (zip.compare(at + 46, nameSize, name) == 0 && nameSize == name.size()) {
            const std::size_t data =
                local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2);
            const std::string packed = zip.substr(data, packedSize);
            return method == 0 ? packed : Inflated(packed, size);
        }
        at += 46 + nameSize + Little(zip, at + 30, 2) + Little(zip, at + 32, 2);
    }
    throw std::runtime_error("falta " + name);
}

// The text with its "_xHHHH_" sequences made the characters they code (those of one byte, as
// the tests write them).
std::string Decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "_x") == 0 && i + 7 <= text.size() && text[i + 6] == '_' &&
            text.find_first_not_of("0123456789ABCDEFabcdef", i + 2) == i + 6) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 4), nullptr, 16));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A number as a spreadsheet keeps it, to 15 significant digits: "0.07000000000000001" as
// "0.07", the same number.
std::string ShownNumber(const std::string& written) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", std::stod(written));
    return shown;
}

std::string Attribute(const xmlNode* element, std::string_view name) {
    return dfe::AttributeOf(element, name).value_or("");
}

XlsxSheet Read(const std::string& zip) {
    const auto strings = dfe::XmlDocument::Parse(Member(zip, "xl/sharedStrings.xml"), "strings");
    const auto styles = dfe::XmlDocument::Parse(Member(zip, "xl/styles.xml"), "styles");
    const auto sheet = dfe::XmlDocument::Parse(Member(zip, "xl/worksheets/sheet1.xml"), "sheet");

    std::vector<std::string> shared;
    for (const xmlNode* item : dfe::ChildElements(strings.Root(), kMain, "si")) {
        shared.push_back(Decoded(dfe::TextOf(item)));
    }
    std::map<std::string, std::string> formatCodes;
    if (const xmlNode* formats = dfe::ChildElement(styles.Root(), kMain, "numFmts")) {
        for (const xmlNode* format : dfe::ChildElements(formats, kMain, "numFmt")) {
            formatCodes[Attribute(format, "numFmtId")] = Attribute(format, "formatCode");
        }
    }
    std::vector<std::string> styleFormats;
    for (const xmlNode* style :
         dfe::ChildElements(dfe::ChildElement(styles.Root(), kMain, "cellXfs"), kMain, "xf")) {
        const std::string id = Attribute(style, "numFmtId");
        styleFormats.push_back(id == "0" ? "" : formatCodes.contains(id) ? formatCodes[id] : id);
    }

    XlsxSheet read;
    for (const xmlNode* row :
         dfe::ChildElements(dfe::FindElement(sheet.Root(), kMain, "sheetData"), kMain, "row")) {
        for (const xmlNode* cell : dfe::ChildElements(row, kMain, "c")) {
            XlsxCell& entry = read.cells[Attribute(cell, "r")];
            entry.type = Attribute(cell, "t");
            entry.text = dfe::ChildText(cell, kMain, "v").value_or("");
            if (entry.type == "s") {
                entry.text = shared.at(std::stoul(entry.text));
            } else {
                entry.text = ShownNumber(entry.text);
            }
            const std::string style = Attribute(cell, "s");
            entry.format = style.empty() ? "" : styleFormats.at(std::stoul(style));
        }
    }
    const xmlNode* pane = dfe::FindElement(sheet.Root(), kMain, "pane");
    if (pane != nullptr && Attribute(pane, "state") == "frozen") {
        read.frozenRows = std::stoi(Attribute(pane, "ySplit"));
    }
    if (const xmlNode* filter = dfe::FindElement(sheet.Root(), kMain, "autoFilter")) {
        read.filter = Attribute(filter, "ref");
    }
    return read;
}

}  // namespace

void PrintTo(const XlsxCell& cell, std::ostream* out) {
    *out << "{t=\"" << cell.type << "\", \"" << cell.text << "\", formato \"" << cell.format
         << "\"}";
}

XlsxSheet ReadXlsxSheet(const std::filesystem::path& file) {
    try {
        return Read(ReadFile(file));
    } catch (const std::exception& error) {
        ADD_FAILURE() << file << ": " << error.what();
        return {};
    }
}

}  // namespace test_support
