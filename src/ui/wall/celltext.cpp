#include "wall/celltext.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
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

// The largest size from low to high that fits, where every size below a
// fitting one fits too; low - 1 when none does. Each size tried loads a font
// (a quarter of a millisecond at first), so sizes are halved, not counted down.
template <class Fits>
int largestFitting(int low, int high, Fits fits)
{
    int best = low - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace

QFont cellFont(const QFont& base, QSize area)
{
    // Room to spare: the type grows until two lines fill half the cell's height.
    const int own = pixelsOf(base);
    const auto twoLinesAt = [&](int px) { return blockHeight(QFontMetrics(withPixels(base, px)), 2); };
    const int roomy = largestFitting(own + 1, kLargestCellFontFactor * own,
                                     [&](int px) { return 2 * twoLinesAt(px) <= area.height(); });
    if (roomy > own)
        return withPixels(base, roomy);
    const int snug = largestFitting(kLeastCellFontPixels + 1, own, [&](int px) { return twoLinesAt(px) <= area.height(); });
    return withPixels(base, std::max(snug, kLeastCellFontPixels));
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

DipHintLayout layoutDipHints(const QFont& sixPoint, QSize cell)
{
    constexpr int kPitch = 9;         // pixels from one line's top to the next
    constexpr int kLeastPixels = 5;   // digits still tell 0 from 1
    const QString widest = QStringLiteral("  0  0  0  0");  // four switches, the most a row or column needs
    const int start = QFontInfo(sixPoint).pixelSize();
    for (int px = start; px >= kLeastPixels; --px) {
        const QFont f = px == start ? sixPoint : withPixels(sixPoint, px);
        const QFontMetrics fm(f);
        const int pitch = std::min(kPitch, (cell.height() - fm.height()) / 2);
        // Digits stand on the baseline: lines an ascent apart do not touch.
        const bool fitsHigh = pitch >= fm.ascent() || (px == start && pitch == kPitch);
        if ((fitsHigh && 1 + widthOf(f, widest) <= cell.width()) || px == kLeastPixels)
            return {f, {0, std::max(0, pitch), 2 * std::max(0, pitch)}};
    }
    return {sixPoint, {0, kPitch, 2 * kPitch}};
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
