#include "danfe/canvas.h"

#include <QFontDatabase>
#include <QPen>
#include <algorithm>

namespace danfe {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kTitlePoints = 5.5;
// The least a boxed value shrinks to, when a value the layout allows would not otherwise fit
// its box on the lines the box has room for.
constexpr double kSmallestFieldPoints = 4;

}  // namespace

Canvas::Canvas(QPainter& painter, int resolution)
    : painter_(painter), dotsPerMm_(resolution / 25.4) {}

QFont Canvas::Sans(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont Canvas::Serif(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QRectF Canvas::Rect(double x, double y, double w, double h) const {
    return {x * dotsPerMm_, y * dotsPerMm_, w * dotsPerMm_, h * dotsPerMm_};
}

void Canvas::Box(double x, double y, double w, double h) const {
    painter_.setPen(QPen(Qt::black, 0.2 * dotsPerMm_));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(Rect(x, y, w, h));
}

void Canvas::Line(double x1, double y1, double x2, double y2, double widthMm) const {
    painter_.setPen(QPen(Qt::black, widthMm * dotsPerMm_));
    painter_.drawLine(QPointF(x1 * dotsPerMm_, y1 * dotsPerMm_),
                      QPointF(x2 * dotsPerMm_, y2 * dotsPerMm_));
}

void Canvas::Fill(double x, double y, double w, double h) const {
    painter_.fillRect(Rect(x, y, w, h), Qt::black);
}

void Canvas::Text(double x, double y, double w, double h, const QString& text, const QFont& font,
                  int flags) const {
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.drawText(Rect(x, y, w, h), flags | Qt::TextSingleLine, text);
}

void Canvas::Field(double x, double y, double w, double h, const QString& title,
                   const QString& value, int align, double points, bool bold) const {
    Box(x, y, w, h);
    // Titles keep to the manual's 5 pt at the least.
    QFont titleFont = Sans(kTitlePoints, true);
    if (QFontMetricsF(titleFont, painter_.device()).horizontalAdvance(title) / dotsPerMm_ >
        w - 1.2) {
        titleFont.setPointSizeF(5);
    }
    Text(x + 0.6, y + 0.3, w - 1.2, 2.4, title, titleFont, Qt::AlignLeft | Qt::AlignTop);
    if (value.isEmpty()) {
        return;
    }
    const double width = w - 1.2;
    const double height = h - 2.6;
    const auto tooWide = [&](const QFont& font) {
        return QFontMetricsF(font, painter_.device()).horizontalAdvance(value) / dotsPerMm_ > width;
    };
    QFont font = Sans(points, bold);
    while (font.pointSizeF() > 6 && tooWide(font)) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (!tooWide(font)) {
        Text(x + 0.6, y + 2.4, width, height, value, font, align | Qt::AlignVCenter);
        return;
    }
    // Wider than the box at 6 pt (a name of 60 characters in a narrow box): on to more lines,
    // in a type small enough for them to stay inside the box, rather than over its neighbour.
    Fitted fitted = Fit(value, font, 6, width, Breaks::atBlanks);
    for (double smaller = 5.5;
         smaller >= kSmallestFieldPoints &&
         static_cast<double>(fitted.lines.size()) * LineHeight(fitted.font) > height;
         smaller -= 0.5) {
        font.setPointSizeF(smaller);
        fitted = Fit(value, font, smaller, width, Breaks::atBlanks);
    }
    const double lineHeight = LineHeight(fitted.font);
    double lineY =
        y + 2.4 +
        std::max(0.0, (height - static_cast<double>(fitted.lines.size()) * lineHeight) / 2);
    for (const QString& line : fitted.lines) {
        Text(x + 0.6, lineY, width, lineHeight, line, fitted.font, align | Qt::AlignVCenter);
        lineY += lineHeight;
    }
}

void Canvas::Section(double x, double y, const QString& title) const {
    Text(x, y, 200, 2.6, title, Sans(kTitlePoints + 0.5, true), Qt::AlignLeft | Qt::AlignBottom);
}

namespace {

// How many characters of text, starting at from, fit in limit: at least one (a character
// wider than the line still takes a line of its own). Only pieces up to about twice that
// number are measured: the length doubles until it no longer fits, then the gap is halved, so
// that a word of any length is cut in time proportional to its length rather than its square.
qsizetype FittingLength(const QFontMetricsF& metrics, const QString& text, qsizetype from,
                        double limit) {
    const qsizetype available = text.size() - from;
    qsizetype fits = 0;                 // the longest length known to fit
    qsizetype tooWide = available + 1;  // the shortest length known not to
    qsizetype probe = 1;
    while (fits + 1 < tooWide) {
        if (metrics.horizontalAdvance(text.mid(from, probe)) <= limit) {
            fits = probe;
        } else {
            tooWide = probe;
        }
        probe = tooWide > available ? std::min(2 * fits, available) : fits + (tooWide - fits) / 2;
    }
    return std::max<qsizetype>(fits, 1);
}

// Lays pieces one after another on lines no wider than limit, joined by joiner within a line,
// appending each full line to lines; returns the last line, which may take more. A piece wider
// than the line is cut where it reaches the edge.
QString LayOut(const QStringList& pieces, const QString& joiner, const QFontMetricsF& metrics,
               double limit, QStringList& lines) {
    QString line;
    for (const QString& piece : pieces) {
        const QString joined = line.isEmpty() ? piece : line + joiner + piece;
        if (metrics.horizontalAdvance(joined) <= limit) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) {
            lines.append(line);
        }
        if (metrics.horizontalAdvance(piece) <= limit) {
            line = piece;
            continue;
        }
        qsizetype from = 0;
        for (;;) {
            const qsizetype cut = FittingLength(metrics, piece, from, limit);
            if (from + cut == piece.size()) {
                line = piece.mid(from);
                break;
            }
            lines.append(piece.mid(from, cut));
            from += cut;
        }
    }
    return line;
}

bool IsSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// A number in pieces that each end at a separator ("1.234,5" as "1.", "234,", "5"), so that a
// line never ends inside a group of digits.
QStringList NumberPieces(const QString& number) {
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (IsSeparator(number[i])) {
            pieces.append(number.mid(from, i + 1 - from));
            from = i + 1;
        }
    }
    if (from < number.size()) {
        pieces.append(number.mid(from));
    }
    return pieces;
}

}  // namespace

QStringList Canvas::Wrap(const QString& text, const QFont& font, double width) const {
    const QFontMetricsF metrics(font, painter_.device());
    const double limit = width * dotsPerMm_;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        const QString line = LayOut(paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                    QStringLiteral(" "), metrics, limit, lines);
        if (!line.isEmpty() || lines.isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

Fitted Canvas::Fit(const QString& text, const QFont& font, double minPoints, double width,
                   Breaks breaks) const {
    const double limit = width * dotsPerMm_;
    // What must fit on one line: the whole number, or the text's widest word.
    const QStringList whole = breaks == Breaks::afterSeparators
                                  ? QStringList{text}
                                  : QString(text)
                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Fitted fitted{font, {}};
    for (;;) {
        const QFontMetricsF metrics(fitted.font, painter_.device());
        const bool fits = std::all_of(whole.begin(), whole.end(), [&](const QString& piece) {
            return metrics.horizontalAdvance(piece) <= limit;
        });
        if (fits || fitted.font.pointSizeF() - 0.5 < minPoints) {
            break;
        }
        fitted.font.setPointSizeF(fitted.font.pointSizeF() - 0.5);
    }
    if (breaks == Breaks::atBlanks) {
        fitted.lines = Wrap(text, fitted.font, width);
    } else {
        const QFontMetricsF metrics(fitted.font, painter_.device());
        const QString last = LayOut(NumberPieces(text), QString(), metrics, limit, fitted.lines);
        if (!last.isEmpty() || fitted.lines.isEmpty()) {
            fitted.lines.append(last);
        }
    }
    return fitted;
}

double Canvas::LineHeight(const QFont& font) const {
    return font.pointSizeF() * kMmPerPoint * 1.15;
}

void Canvas::Stamp(const QString& word, double centreY, const QColor& colour) const {
    // Level rather than slanted, so that the word reads as a word in the PDF's text too.
    painter_.setFont(Sans(54, true));
    painter_.setPen(colour);
    painter_.drawText(Rect(0, centreY - 15, 210, 30), Qt::AlignCenter, word);
}

}  // namespace danfe
