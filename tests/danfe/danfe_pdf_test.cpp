#include "danfe/danfe_pdf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "danfe/invoice_reader.h"
#include "danfe/product_columns.h"
#include "danfe/text_format.h"
#include "nfe/access_key.h"
#include "nfe/cnpj.h"
#include "sample/portal/sample_invoices.h"
#include "tests/danfe/danfe_samples.h"

namespace danfe {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DanfePdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { danfe_test::EnsureGui(); }
};

std::vector<std::string> Sheets(const std::string& text) {
    std::vector<std::string> sheets;
    std::size_t from = 0;
    for (std::size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1) {
        sheets.push_back(text.substr(from, feed - from));
    }
    return sheets;
}

// What every DANFE must show of its invoice, and the bar code read back as its key.
void ExpectTheInvoiceIn(const std::string& xml) {
    const Invoice invoice = ReadInvoice(xml);
    const std::string pdf = DanfePdf(invoice);
    const std::string text = danfe_test::PdfText(pdf);
    EXPECT_THAT(text, HasSubstr(nfe::GroupedKey(invoice.key)));
    EXPECT_THAT(text, HasSubstr(nfe::FormattedCnpjCpf(invoice.issuer.cnpj)));
    EXPECT_THAT(text, HasSubstr(nfe::FormattedCnpjCpf(invoice.recipient.cnpj)));
    EXPECT_THAT(text, HasSubstr(Money(invoice.totals.invoice)));
    for (const Item& item : invoice.items) {
        EXPECT_THAT(text, HasSubstr(item.code)) << invoice.key;
    }
    EXPECT_EQ(danfe_test::BarcodesOfFirstSheet(pdf), invoice.key + "\n");
}

TEST_F(DanfePdfTest, EachLayoutShowsKeyPartiesTotalAndItemsAndItsBarCodeReadsAsTheKey) {
    SCOPED_TRACE("layout 2.00");
    ExpectTheInvoiceIn(danfe_test::SampleXml("35131061024385000111550010000000111121314159"));
    SCOPED_TRACE("layout 3.10, regime normal with eleven items");
    ExpectTheInvoiceIn(danfe_test::SampleXml("35150761024385000111550010000001011102030405"));
    SCOPED_TRACE("layout 4.00");
    ExpectTheInvoiceIn(danfe_test::Layout400Xml());
}

TEST_F(DanfePdfTest, ManyItemsTakeSeveralSheetsEachWithItsNumberAndTheHeader) {
    const Invoice invoice = ReadInvoice(danfe_test::InvoiceWithItemsXml(70));
    const std::string pdf = DanfePdf(invoice);
    const std::vector<std::string> sheets = Sheets(danfe_test::PdfText(pdf));
    ASSERT_GT(sheets.size(), 1u);
    const std::string count = std::to_string(sheets.size());
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n + 1));
        EXPECT_THAT(sheets[n], HasSubstr("FOLHA " + std::to_string(n + 1) + "/" + count));
        EXPECT_THAT(sheets[n], HasSubstr(nfe::GroupedKey(invoice.key)));
        EXPECT_THAT(sheets[n], HasSubstr("DADOS DOS PRODUTOS / SERVIÇOS"));
    }
    // The canhoto and the recipient only on the first.
    EXPECT_THAT(sheets[0], HasSubstr("DESTINATÁRIO / REMETENTE"));
    EXPECT_THAT(sheets[1], Not(HasSubstr("DESTINATÁRIO / REMETENTE")));
    std::string all;
    for (const std::string& sheet : sheets) {
        all += sheet;
    }
    for (const Item& item : invoice.items) {
        EXPECT_THAT(all, HasSubstr(item.code));
    }
    EXPECT_EQ(danfe_test::BarcodesOfFirstSheet(pdf), invoice.key + "\n");
}

TEST_F(DanfePdfTest, TheBillShowsEveryInstalment) {
    const Invoice invoice =
        ReadInvoice(danfe_test::SampleXml("35160361024385000111550010000001091901020309"));
    ASSERT_EQ(invoice.instalments.size(), 3u);
    const std::string text = danfe_test::PdfText(DanfePdf(invoice));
    EXPECT_THAT(text, HasSubstr("FATURA / DUPLICATAS"));
    for (const Instalment& dup : invoice.instalments) {
        EXPECT_THAT(text, HasSubstr("Num.: " + dup.number));
        EXPECT_THAT(text, HasSubstr("Venc.: " + DatePart(dup.due)));
        EXPECT_THAT(text, HasSubstr("Valor: R$ " + Money(dup.value)));
    }
}

TEST_F(DanfePdfTest, TheFcpOfLayout400IsInTheTaxBlock) {
    const std::string text = danfe_test::PdfText(DanfePdf(ReadInvoice(danfe_test::Layout400Xml())));
    EXPECT_THAT(text, HasSubstr("VALOR DO FCP"));
    EXPECT_THAT(text, HasSubstr("74,52"));
    EXPECT_THAT(text, HasSubstr("89,40"));
}

TEST_F(DanfePdfTest, HomologationAndCancellationAreMarkedOnEverySheet) {
    Invoice invoice = ReadInvoice(danfe_test::InvoiceWithItemsXml(70));
    invoice.environment = "2";
    const std::vector<std::string> sheets =
        Sheets(danfe_test::PdfText(DanfePdf(invoice, {.cancelled = true})));
    ASSERT_GT(sheets.size(), 1u);
    for (const std::string& sheet : sheets) {
        EXPECT_THAT(sheet, HasSubstr("SEM VALOR FISCAL"));
        EXPECT_THAT(sheet, HasSubstr("CANCELADA"));
    }
    invoice.environment = "1";
    const std::string production = danfe_test::PdfText(DanfePdf(invoice));
    EXPECT_THAT(production, Not(HasSubstr("SEM VALOR FISCAL")));
    EXPECT_THAT(production, Not(HasSubstr("CANCELADA")));
}

TEST_F(DanfePdfTest, LongNotesContinueOnALaterSheet) {
    Invoice invoice = ReadInvoice(danfe_test::Layout400Xml());
    invoice.taxpayerNotes.clear();
    for (int n = 1; n <= 120; ++n) {
        invoice.taxpayerNotes += "OBSERVACAO NUMERO " + std::to_string(n) + " DO PEDIDO.\n";
    }
    const std::vector<std::string> sheets = Sheets(danfe_test::PdfText(DanfePdf(invoice)));
    ASSERT_GT(sheets.size(), 1u);
    EXPECT_THAT(sheets[0], HasSubstr("OBSERVACAO NUMERO 1 DO PEDIDO"));
    EXPECT_THAT(sheets.back(), HasSubstr("DADOS ADICIONAIS (CONTINUAÇÃO)"));
    EXPECT_THAT(sheets.back(), HasSubstr("OBSERVACAO NUMERO 120 DO PEDIDO"));
    EXPECT_THAT(sheets.back(), HasSubstr("FOLHA " + std::to_string(sheets.size()) + "/"));
}

// infCpl as one word of the 5,000 characters its field may hold: the PDF's lines of it, read
// back in order, make the whole word again.
TEST_F(DanfePdfTest, ANotesWordLongerThanTheLineIsBrokenWithoutLosingACharacter) {
    Invoice invoice = ReadInvoice(danfe_test::Layout400Xml());
    invoice.taxpayerNotes.clear();
    for (int i = 0; i < 5000; ++i) {
        invoice.taxpayerNotes += static_cast<char>(i % 10 == 9 ? '0' + i / 10 % 10 : 'a' + i % 9);
    }
    const std::string text = danfe_test::PdfText(DanfePdf(invoice));
    // The word's lines are the only ones of lower-case letters and digits alone, with a letter
    // (lines of digits alone are the registrations of the later sheets' headers).
    std::string word;
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
        if (std::any_of(line.begin(), line.end(), letter) &&
            std::all_of(line.begin(), line.end(),
                        [&](char c) { return letter(c) || (c >= '0' && c <= '9'); })) {
            word += line;
            ++lines;
        }
    }
    EXPECT_GT(lines, 20);
    EXPECT_EQ(word, invoice.taxpayerNotes);
}

// An item's values as its XML writes them.
struct ItemXml {
    std::string cProd, xProd, NCM, situation, CFOP, uCom, qCom, vUnCom, vProd, vBC, pICMS, vICMS,
        pIPI, vIPI;
};

// The invoice of layout 4.00 with item as its only one.
std::string InvoiceWithItem(const ItemXml& item) {
    const std::string det =
        "<det nItem=\"1\"><prod><cProd>" + item.cProd + "</cProd><cEAN>SEM GTIN</cEAN><xProd>" +
        item.xProd + "</xProd><NCM>" + item.NCM + "</NCM><CFOP>" + item.CFOP + "</CFOP><uCom>" +
        item.uCom + "</uCom><qCom>" + item.qCom + "</qCom><vUnCom>" + item.vUnCom +
        "</vUnCom><vProd>" + item.vProd + "</vProd></prod><imposto><ICMS><ICMS00>" +
        item.situation + "<vBC>" + item.vBC + "</vBC><pICMS>" + item.pICMS + "</pICMS><vICMS>" +
        item.vICMS + "</vICMS></ICMS00></ICMS><IPI><IPITrib><pIPI>" + item.pIPI + "</pIPI><vIPI>" +
        item.vIPI + "</vIPI></IPITrib></IPI></imposto></det>";
    std::string xml = danfe_test::Layout400Xml();
    const std::size_t first = xml.find("<det ");
    return xml.replace(first, xml.rfind("</det>") + 6 - first, det);
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Every value of the products table, up to the longest the NF-e layout allows in its column, is
// drawn inside its column and whole: the type shrinks, then a text breaks between its words (a
// word wider than the column at its edge) and a number after a point or its comma. Read back
// from the PDF column by column, the words make the values again.
TEST_F(DanfePdfTest, EveryValueOfTheProductsTableIsDrawnWholeInsideItsColumn) {
    std::string code60 = "ZQ";
    for (int i = 0; i < 58; ++i) {
        code60 += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
    }
    std::string description120;
    for (int i = 0; i < 120; ++i) {
        description120 += i % 10 == 4 ? ' ' : static_cast<char>('A' + i % 26);
    }
    struct Case {
        const char* name;
        ItemXml xml;
        std::array<std::string, kProductColumns.size()> shown;
        bool oneLine;
    };
    const Case cases[] = {
        {"the longest each field may be",
         {code60, description120, "84834010", "<orig>0</orig><CSOSN>900</CSOSN>", "6101", "WWWWWW",
          "12345678901.2345", "98765432109.8765432101", "1234567890123.45", "2345678901234.56",
          "123.4567", "3456789012345.67", "987.6543", "4567890123456.78"},
         {code60, description120, "84834010", "0900", "6101", "WWWWWW", "12.345.678.901,2345",
          "98.765.432.109,8765432101", "1.234.567.890.123,45", "2.345.678.901.234,56",
          "3.456.789.012.345,67", "4.567.890.123.456,78", "123,4567", "987,6543"},
         false},
        {"a GTIN-14 as the code and a unit value of ten decimals, each on one line",
         {"17896019606223", "ROLAMENTO RIGIDO DE ESFERAS 6204", "84821010",
          "<orig>0</orig><CST>00</CST>", "6101", "PC", "1000.0000", "18.6919827341", "18691.98",
          "18691.98", "12.00", "2243.04", "5.00", "934.60"},
         {"17896019606223", "ROLAMENTO RIGIDO DE ESFERAS 6204", "84821010", "000", "6101", "PC",
          "1.000,00", "18,6919827341", "18.691,98", "18.691,98", "2.243,04", "934,60", "12,00",
          "5,00"},
         true},
    };
    constexpr double kPointsPerMm = 72 / 25.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<danfe_test::PdfWord> words =
            danfe_test::WordsOfFirstSheet(DanfePdf(ReadInvoice(InvoiceWithItem(c.xml))));
        // The row begins with the code's first line and ends above the notes.
        double top = 1e9;
        double bottom = 1e9;
        for (const danfe_test::PdfWord& word : words) {
            if (word.text.starts_with(c.shown[0].substr(0, 4))) {
                top = std::min(top, word.yMin);
            }
            if (word.text == "ADICIONAIS") {
                bottom = std::min(bottom, word.yMin);
            }
        }
        ASSERT_LT(top, bottom);
        std::array<std::vector<danfe_test::PdfWord>, kProductColumns.size()> columns;
        for (const danfe_test::PdfWord& word : words) {
            if (word.yMin < top - 2 || word.yMax > bottom) {
                continue;
            }
            const double centre = (word.xMin + word.xMax) / 2 / kPointsPerMm;
            double left = kProductsLeft;
            for (std::size_t n = 0; n < kProductColumns.size(); ++n) {
                const double right = left + kProductColumns[n].width;
                if (centre >= left && centre < right) {
                    EXPECT_GE(word.xMin, left * kPointsPerMm) << word.text;
                    EXPECT_LE(word.xMax, right * kPointsPerMm) << word.text;
                    columns[n].push_back(word);
                }
                left = right;
            }
        }
        for (std::size_t n = 0; n < kProductColumns.size(); ++n) {
            std::sort(columns[n].begin(), columns[n].end(), [](const auto& a, const auto& b) {
                return std::pair(a.yMin, a.xMin) < std::pair(b.yMin, b.xMin);
            });
            std::string read;
            for (const danfe_test::PdfWord& word : columns[n]) {
                read += word.text;
                if (c.oneLine) {
                    EXPECT_NEAR(word.yMin, columns[n].front().yMin, 0.5) << word.text;
                }
            }
            EXPECT_EQ(read, WithoutBlanks(c.shown[n])) << kProductColumns[n].title;
        }
    }
}

// The words of a sheet drawn over one another, as "A over B".
std::set<std::string> Overlaps(const std::string& pdf) {
    const std::vector<danfe_test::PdfWord> words = danfe_test::WordsOfFirstSheet(pdf);
    std::set<std::string> overlaps;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const danfe_test::PdfWord& a = words[i];
            const danfe_test::PdfWord& b = words[j];
            constexpr double kTouch = 0.3;  // points: neighbours on a line may touch
            if (a.xMin + kTouch < b.xMax && b.xMin + kTouch < a.xMax && a.yMin + kTouch < b.yMax &&
                b.yMin + kTouch < a.yMax) {
                overlaps.insert(a.text + " over " + b.text);
            }
        }
    }
    return overlaps;
}

// Every name, street and town at the longest the layout allows (60 characters) stays inside its
// box: it draws no word over another one that the usual values do not.
TEST_F(DanfePdfTest, TheLongestNamesAndPlacesStayInsideTheirBoxes) {
    const std::string usual = danfe_test::Layout400Xml();
    std::string longest = usual;
    std::string sixty;
    for (int i = 0; i < 60; ++i) {
        sixty += i % 8 == 7 ? ' ' : static_cast<char>('M' + i % 8);
    }
    for (const std::string element : {"xNome", "xLgr", "xMun", "xEnder"}) {
        const std::string open = "<" + element + ">";
        for (std::size_t at = longest.find(open); at != std::string::npos;
             at = longest.find(open, at + 1)) {
            const std::size_t from = at + open.size();
            longest.replace(from, longest.find('<', from) - from, sixty);
        }
    }
    ASSERT_NE(longest, usual);
    EXPECT_EQ(Overlaps(DanfePdf(ReadInvoice(longest))), Overlaps(DanfePdf(ReadInvoice(usual))));
}

// Status 101 or 151: the invoice was cancelled since it was authorised, and its protocol says so.
TEST_F(DanfePdfTest, AnInvoiceWhoseProtocolSaysItWasCancelledIsMarkedCancelled) {
    for (const std::string status : {"101", "151"}) {
        std::string xml = danfe_test::Layout400Xml();
        xml.replace(xml.find("<cStat>100"), 10, "<cStat>" + status);
        EXPECT_THAT(danfe_test::PdfText(DanfePdf(ReadInvoice(xml))), HasSubstr("CANCELADA"))
            << status;
    }
}

TEST_F(DanfePdfTest, AnIssuerWhoseCnpjHoldsLettersHasItsKeyInSetsCAndA) {
    const std::string key =
        sample::KeyWithCheckDigit("35 2609 12ABC34501DE35 55 001 000001234 1 12345678");
    ASSERT_EQ(nfe::FormattedCnpjCpf(ReadInvoice(danfe_test::SampleXml(key)).issuer.cnpj),
              "12.ABC.345/01DE-35");
    ExpectTheInvoiceIn(danfe_test::SampleXml(key));
}

}  // namespace
}  // namespace danfe
