#include "wall/celltext.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <cmath>

namespace qv::ui {

namespace {

QFont withPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

int pixelsOf(const QFont& font)
{
    return std::max(QFontInfo(font).pixelSize(), kLeastCellFontPixels);
}

int blockHeight(const QFontMetrics& fm, qsizetype lines)
{
    return lines <= 0 ? 0 : int(lines - 1) * fm.lineSpacing() + fm.height();
}

// Widths as the painter lays the text out, fractions included.
qreal widthOf(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Greedy wrap at blanks; a word wider than the width keeps a line of its own.
QStringList wrap(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (line.isEmpty() || widthOf(font, longer) <= width) {
            line = longer;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

bool fits(const QStringList& lines, const QFont& font, QSize area)
{
    if (blockHeight(QFontMetrics(font), lines.size()) > area.height())
        return false;
    for (const QString& line : lines) {
        if (widthOf(font, line) > area.width())
            return false;
    }
    return true;
}

}  // namespace

QFont cellFont(const QFont& base, QSize area)
{
    for (int px = pixelsOf(base); px > kLeastCellFontPixels; --px) {
        const QFont font = withPixels(base, px);
        if (blockHeight(QFontMetrics(font), 2) <= area.height())
            return font;
    }
    return withPixels(base, kLeastCellFontPixels);
}

CellTextLayout layoutCellText(const QString& text, const QFont& font, QSize area)
{
    for (int px = pixelsOf(font); px >= kLeastCellFontPixels; --px) {
        const QFont f = withPixels(font, px);
        const QFontMetrics fm(f);
        QStringList lines = wrap(text, f, area.width());
        if (fits(lines, f, area) || px == kLeastCellFontPixels) {
            // At the least size: the lines that fit, the last taking the rest, each cut short.
            const int room = std::max(1, (area.height() - fm.height()) / fm.lineSpacing() + 1);
            if (lines.size() > room) {
                const QString rest = lines.mid(room - 1).join(u' ');
                lines = lines.mid(0, room - 1);
                lines << rest;
            }
            for (QString& line : lines)
                line = fm.elidedText(line, Qt::ElideRight, area.width());
            return {f, lines};
        }
    }
    return {font, {}};
}

QSize leastCellTextArea(const QFont& base)
{
    const QFont font = withPixels(base, kLeastCellFontPixels);
    qreal width = 0;
    for (const char* word : {"VIDEO", "RGBHV", "YPbPr", "HDMI", "999"})
        width = std::max(width, widthOf(font, QString::fromLatin1(word)));
    return {int(std::ceil(width)), blockHeight(QFontMetrics(font), 2)};
}

}  // namespace qv::ui
