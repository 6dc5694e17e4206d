#include "danfe/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/danfe/danfe_samples.h"

namespace danfe {
namespace {

constexpr int kResolution = 1200;

class CanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { danfe_test::EnsureGui(); }

    CanvasTest() : image_(8, 8, QImage::Format_RGB32) {
        image_.setDotsPerMeterX(static_cast<int>(kResolution / 0.0254));
        image_.setDotsPerMeterY(static_cast<int>(kResolution / 0.0254));
        painter_.begin(&image_);
    }
    ~CanvasTest() override { painter_.end(); }

    double WidthMm(const QString& text, const QFont& font) const {
        return QFontMetricsF(font, &image_).horizontalAdvance(text) / (kResolution / 25.4);
    }

    QImage image_;
    QPainter painter_;
};

// A word wider than the line, up to the schema's 5,000 characters of infCpl, is cut into
// pieces that each fill the line as far as it goes: none wider than the line, none that could
// have taken the next character, and together the word, character for character.
TEST_F(CanvasTest, AWordWiderThanTheLineIsCutAtTheEdgeWithoutLosingACharacter) {
    const Canvas canvas(painter_, kResolution);
    const QFont font = Canvas::Sans(6.5);
    for (const qsizetype length : {60, 5000}) {
        QString word;
        for (qsizetype i = 0; i < length; ++i) {
            word += QChar(i % 7 == 0 ? u'W' : u'a' + static_cast<char16_t>(i % 26));
        }
        const double width = 40;
        const QStringList lines = canvas.Wrap(word, font, width);
        ASSERT_GT(lines.size(), 1) << length;
        EXPECT_EQ(lines.join(QString()).toStdString(), word.toStdString()) << length;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            EXPECT_LE(WidthMm(lines[n], font), width) << length << " line " << n;
            if (n + 1 < lines.size()) {
                EXPECT_GT(WidthMm(lines[n] + lines[n + 1].front(), font), width)
                    << length << " line " << n;
            }
        }
    }
}

TEST_F(CanvasTest, WordsAroundALongWordKeepTheirLines) {
    const Canvas canvas(painter_, kResolution);
    const QFont font = Canvas::Sans(8);
    const QString word(200, QLatin1Char('X'));
    const QStringList lines =
        canvas.Wrap(QStringLiteral("PEDIDO 4471 ") + word + QStringLiteral(" FIM\nOBS"), font, 50);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.front().toStdString(), "PEDIDO 4471");
    // The word's last piece takes the next word when it fits beside it.
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("X FIM")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.back().toStdString(), "OBS");
    EXPECT_EQ(lines.join(QString()).count(QLatin1Char('X')), 200);

    // A character wider than the line still takes a line of its own.
    EXPECT_EQ(canvas.Wrap(QStringLiteral("WWW"), font, 0.5).join(QLatin1Char('|')).toStdString(),
              "W|W|W");
}

}  // namespace
}  // namespace danfe
