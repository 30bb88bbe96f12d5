/*
 * Shows the wall's cells as a table whose row 0 and column 0 are headers numbering the units from
 * 1, so unit (column, row) sits at model index (row, column). A delegate paints each unit cell
 * from the widget's unit face and a fitted text layout, or it paints DIP hints in their place. The
 * widget caches fitted layouts by text and area, and fonts by area, and drops both caches when its
 * font changes. It keeps the selection as one rectangle of unit cells, never empty. A right click
 * moves the selection to the clicked unit when needed, then requests a popup, and printable
 * keystrokes are re-emitted as text.
 */
#include "wall/wallgridwidget.h"

#include "config/schema.h"
#include "wall/execute.h"
#include "wall/wallgrid.h"

#include <QHeaderView>

#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>

namespace qv::ui {

namespace {

const QColor kCream(255, 251, 240);
const QColor kHeaderGrey(164, 160, 160);
const QColor kOffGrey(200, 200, 196);   // a unit last sent power off
const QColor kMarkColour(200, 60, 0);   // "!" and "?"

bool isHeader(const QModelIndex& index)
{
    // Index (0, 3) is the header showing column 3, and (0, 0) is the empty corner.
    return index.row() == 0 || index.column() == 0;
}

class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(WallGridWidget* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Headers never paint as selected, even when the view's selection covers them.
        const bool selected = !isHeader(index) && (option.state & QStyle::State_Selected);
        const QRect r = option.rect;
        const QPalette& pal = option.palette;
        p->save();
        p->fillRect(r, isHeader(index) ? kHeaderGrey : (selected ? pal.highlight().color() : kCream));
        p->setPen(selected ? pal.highlightedText().color() : Qt::black);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (isHeader(index)) {
            p->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
        } else if (!grid_->dipHints()) {
            const wall::UnitFace face = grid_->unitFace(index.column(), index.row());
            // The off grey is skipped on selected cells so the highlight stays visible.
            if (grid_->knowledge(index.column(), index.row()).poweredOff && !selected)
                p->fillRect(r, kOffGrey);
            const CellTextLayout layout = grid_->layoutCellText(r, face.text);
            p->setFont(layout.font);
            const int lineSpacing = QFontMetrics(layout.font).lineSpacing();
            // Each later line steps down by the font's line spacing from this first top.
            QPoint at = r.topLeft() + QPoint(kCellTextMargin, kCellTextMargin);  // the first line's top
            for (const QStaticText& line : layout.shaped) {
                p->drawStaticText(at, line);
                at.ry() += lineSpacing;
            }
            // An invalid colour tells drawCorners to use its own mark and flag colours.
            drawCorners(p, r, face, selected ? pal.highlightedText().color() : QColor());
        } else {
            // In hint mode the row number goes in red on the second band and the column number in
            // dark green on the third; the cell text goes on the first band only when its first
            // character is one of shownKinds.
            QFont small = p->font();
            small.setPointSize(6);
            const DipHintLayout dip = layoutDipHints(small, r.size());
            p->setFont(dip.font);
            // Adding the ascent turns each band's top into a baseline, so the text's top sits on
            // the band's top.
            const int textTop = QFontMetrics(dip.font).ascent();
            const QPoint origin = r.topLeft();
            p->setPen(selected ? pal.highlightedText().color() : QColor(Qt::red));
            p->drawText(origin + QPoint(1, dip.tops[1] + textTop), dipText(index.row()));
            p->setPen(selected ? pal.highlightedText().color() : QColor(Qt::darkGreen));
            p->drawText(origin + QPoint(1, dip.tops[2] + textTop), dipText(index.column()));
            static const QString shownKinds = QStringLiteral("VRDHS");
            if (!text.isEmpty() && shownKinds.contains(text.front())) {
                p->setPen(selected ? pal.highlightedText().color() : QColor(Qt::black));
                p->drawText(origin + QPoint(1, dip.tops[0] + textTop), shownCellText(text));
            }
        }
        p->restore();
    }

private:
    // The mark at the top right, the power or freeze flag at the bottom right,
    // in a small bold type that a 15 × 15 wall still leaves room for.
    void drawCorners(QPainter* p, const QRect& r, const wall::UnitFace& face, const QColor& selectedColour) const
    {
        if (face.mark.isEmpty() && face.flag.isEmpty())
            return;
        // A whole wall of marks shares one font, not 225 of them.
        const int pixels = std::clamp(r.height() / 3, kLeastCellFontPixels, 14);
        // Shaped corners were prepared for the old font, so a new base font or pixel size rebuilds
        // the font and empties the cache.
        if (cornerBase_ != p->font() || cornerFont_.pixelSize() != pixels) {
            cornerBase_ = p->font();
            cornerFont_ = p->font();
            cornerFont_.setPixelSize(pixels);
            cornerFont_.setBold(true);
            corners_.clear();
        }
        p->setFont(cornerFont_);
        // The right edge stops one pixel short of the margin; the +1 below lines each text's right
        // edge up with it.
        const QRect inner = r.adjusted(kCellTextMargin, 0, -kCellTextMargin - 1, -1);
        if (!face.mark.isEmpty()) {
            p->setPen(selectedColour.isValid() ? selectedColour : kMarkColour);
            const QStaticText& mark = corner(face.mark);
            p->drawStaticText(QPointF(inner.right() + 1 - mark.size().width(), inner.top()), mark);
        }
        if (!face.flag.isEmpty()) {
            p->setPen(selectedColour.isValid() ? selectedColour : QColor(Qt::darkGray));
            const QStaticText& flag = corner(face.flag);
            p->drawStaticText(QPointF(inner.right() + 1 - flag.size().width(), inner.bottom() + 1 - flag.size().height()), flag);
        }
    }

    // The few words a corner holds, shaped once for the corner's font.
    const QStaticText& corner(const QString& text) const
    {
        // Shaped once per text; the cache only lives as long as the current corner font.
        auto it = corners_.find(text);
        if (it == corners_.end()) {
            QStaticText shaped(text);
            shaped.setTextFormat(Qt::PlainText);
            shaped.prepare(QTransform(), cornerFont_);
            it = corners_.insert(text, shaped);
        }
        return *it;
    }

    WallGridWidget* grid_;
    // Mutable because paint is const yet fills these caches.
    mutable QFont cornerBase_;
    mutable QFont cornerFont_;
    mutable QHash<QString, QStaticText> corners_;
};

}  // namespace

WallGridModel::WallGridModel(wall::WallCells& cells, QObject* parent)
    : QAbstractTableModel(parent)
    , cells_(cells)
{
    // A unit whose knowledge changed repaints its own cell, and a unit
    // beyond the grid (kept for a larger wall) none.
    connect(&cells_, &wall::WallCells::unitsChanged, this, [this](const QList<QPoint>& units) {
        for (const QPoint& unit : units) {
            // Units outside 1..columns_ and 1..rows_ are ignored; unit (3, 2) refreshes model
            // index row 2, column 3.
            if (unit.x() >= 1 && unit.x() <= columns_ && unit.y() >= 1 && unit.y() <= rows_)
                Q_EMIT dataChanged(index(unit.y(), unit.x()), index(unit.y(), unit.x()), {Qt::DisplayRole, Qt::ToolTipRole});
        }
    });
}

bool WallGridModel::build(int rows, int columns)
{
    // Returning false lets the view keep its selection and column widths.
    if (rows == rows_ && columns == columns_)
        return false;
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    // The cells are resized inside the reset bracket, so views never see old counts over new
    // cells.
    cells_.setSize(rows, columns);
    endResetModel();
    return true;
}

void WallGridModel::setCellText(int column, int row, const QString& text)
{
    cells_.setTexts({wall::CellText{column, row, text}});
}

int WallGridModel::rowCount(const QModelIndex& parent) const
{
    // The + 1 is the header row; a valid parent gets no children, since the table is flat.
    return parent.isValid() ? 0 : rows_ + 1;
}

int WallGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_ + 1;
}

QVariant WallGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && index.isValid() && !isHeader(index)) {
        const QString why = wall::unitFace(cells_.knowledge(index.column(), index.row()), english_).reason;
        // An empty reason gives no tooltip at all, rather than an empty one.
        return why.isEmpty() ? QVariant() : QVariant(why);
    }
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Row 0 holds column numbers, column 0 holds row numbers, and the corner stays blank.
    if (index.row() == 0)
        return index.column() == 0 ? QString() : QString::number(index.column());
    if (index.column() == 0)
        return QString::number(index.row());
    return cells_.text(index.column(), index.row());
}

Qt::ItemFlags WallGridModel::flags(const QModelIndex& index) const
{
    // Headers are enabled but not selectable.
    if (!index.isValid() || isHeader(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

WallGridWidget::WallGridWidget(QWidget* parent)
    : WallGridWidget(nullptr, parent)
{
}

WallGridWidget::WallGridWidget(wall::WallCells& cells, QWidget* parent)
    : WallGridWidget(&cells, parent)
{
}

WallGridWidget::WallGridWidget(wall::WallCells* cells, QWidget* parent)
    : QTableView(parent)
    , ownCells_(cells ? nullptr : std::make_unique<wall::WallCells>())
    , model_(cells ? *cells : *ownCells_)
{
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(&model_);
    setItemDelegate(new CellPainter(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 1 lets sizeCells shrink cells below the style's usual section minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(56);
    verticalHeader()->setDefaultSectionSize(32);
    // The view still allows a drag across the headers; normaliseSelection trims that to unit
    // cells.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCursor(Qt::PointingHandCursor);
    viewport()->setCursor(Qt::PointingHandCursor);
    setWordWrap(true);
    setFrameShape(QFrame::NoFrame);
    // The grid starts as a 3 × 3 wall until a real size arrives.
    build(3, 3);
}

void WallGridWidget::build(int rows, int columns)
{
    rows = keys::Row.valid(rows);
    columns = keys::Col.valid(columns);
    // The same size again keeps the cells, their selection and their widths.
    if (!model_.build(rows, columns))
        return;
    setColumnWidth(0, kHeaderColumnWidth);
    setRowHeight(0, kHeaderRowHeight);
    // The model reset dropped the selection; keep one inside the new wall.
    Selection s = selection_;
    // An old selection {2, 2, 5, 4} on a new 3 × 3 wall becomes {2, 2, 3, 3}; max(..., 1) keeps
    // each clamp's bounds ordered when a count is zero.
    s.right = std::clamp(s.right, 1, std::max(columns, 1));
    s.bottom = std::clamp(s.bottom, 1, std::max(rows, 1));
    s.left = std::clamp(s.left, 1, s.right);
    s.top = std::clamp(s.top, 1, s.bottom);
    // On an empty wall nothing is selected, and selection_ keeps its last rectangle.
    if (rows > 0 && columns > 0)
        select(s);
    // build runs many times on the same selection model; UniqueConnection stops the slot being
    // connected twice.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &WallGridWidget::normaliseSelection,
            Qt::UniqueConnection);
    updateGeometry();  // the least size follows the number of cells
}

CellTextLayout WallGridWidget::layoutCellText(const QRect& cell, const QString& shownText) const
{
    // Empty text is neither fitted nor cached.
    if (shownText.isEmpty())
        return {font(), {}};
    const QSize area = cell.size() - QSize(2 * kCellTextMargin, 2 * kCellTextMargin);
    // Fitting a text tries several font sizes; an execute gives many cells
    // one text, and a paint of 15 x 15 cells must not fit it 225 times.
    const QString key = shownText + QChar(0) + QString::number(area.width()) + u'x' + QString::number(area.height());
    // The lookup is only trusted while the cache was built for the current font; on a font change
    // it is skipped, and cellFontFor below clears both caches before the new entry is stored.
    if (layoutsFont_ == font()) {
        if (const auto known = layouts_.constFind(key); known != layouts_.cend())
            return *known;
    }
    CellTextLayout layout = ui::layoutCellText(shownText, cellFontFor(area), area);
    // Each line is shaped once here, so paint only draws prepared static text.
    for (const QString& line : layout.lines) {
        QStaticText shaped(line);
        shaped.setTextFormat(Qt::PlainText);
        shaped.prepare(QTransform(), layout.font);
        layout.shaped << shaped;
    }
    // Past 512 entries the whole cache is dropped rather than evicted entry by entry.
    if (layouts_.size() > kMaxCachedLayouts)
        layouts_.clear();
    layouts_.insert(key, layout);
    return layout;
}

QFont WallGridWidget::cellFontFor(QSize area) const
{
    if (layoutsFont_ != font()) {
        layouts_.clear();
        cellFonts_.clear();
        layoutsFont_ = font();
    }
    // Width goes in the high 32 bits and height in the low, so a 52 × 28 area keys as (52 << 32) |
    // 28.
    const quint64 key = (quint64(quint32(area.width())) << 32) | quint32(area.height());
    if (const auto known = cellFonts_.constFind(key); known != cellFonts_.cend())
        return *known;
    const QFont f = cellFont(font(), area);
    if (cellFonts_.size() > kMaxCachedLayouts)  // a window dragged through many sizes
        cellFonts_.clear();
    cellFonts_.insert(key, f);
    return f;
}

void WallGridWidget::warmCellFonts()
{
    // Every size tried loads a font the first time (a quarter of a millisecond
    // or more). Trying them once the cells have their size keeps that out of
    // the first paint after an execute, which would fit 225 new texts at once.
    const QSize cell(columnWidth(1), rowHeight(1));
    // Nothing is redone for a cell size already warmed, and an empty wall has nothing to warm.
    if (cell == warmedCell_ || unitColumns() < 1 || unitRows() < 1)
        return;
    warmedCell_ = cell;
    const QRect r(QPoint(0, 0), cell);
    for (const QString& usual : {QStringLiteral("RGBHV 888"), QStringLiteral("VIDEO")})
        layoutCellText(r, usual);
}

CellTextLayout WallGridWidget::cellTextLayout(int column, int row) const
{
    // visualRect gives the cell's current geometry, so the layout matches what paint would fit.
    return layoutCellText(visualRect(model_.index(row, column)), unitFace(column, row).text);
}

QSize WallGridWidget::minimumSizeHint() const
{
    // Cells share the panel less its margin; two lines of the least font stay
    // whole inside the text margins and the grid line. Layouts ask often.
    if (!leastArea_ || leastAreaFont_ != font()) {
        leastArea_ = leastCellTextArea(font());
        leastAreaFont_ = font();
    }
    // A shown grid line adds one pixel to each cell in both directions.
    const int line = showGrid() ? 1 : 0;
    const QSize cell = *leastArea_ + QSize(2 * kCellTextMargin + line, 2 * kCellTextMargin + line);
    // For 4 unit columns the width is kHeaderColumnWidth + 4 × cell width + kGridMargin.
    return {kHeaderColumnWidth + unitColumns() * cell.width() + kGridMargin,
            kHeaderRowHeight + unitRows() * cell.height() + kGridMargin};
}

void WallGridWidget::sizeCells(QSize panel)
{
    const QSize cell = unitCellSize(panel, unitRows(), unitColumns());
    for (int c = 1; c <= unitColumns(); ++c)
        setColumnWidth(c, cell.width());
    for (int r = 1; r <= unitRows(); ++r)
        setRowHeight(r, cell.height());
    // Header sizes are set after the unit cells, so they keep their fixed values.
    setColumnWidth(0, kHeaderColumnWidth);
    setRowHeight(0, kHeaderRowHeight);
    // A zero-delay shot warms the fonts after control returns to the event loop, once the new
    // sizes have taken effect.
    QTimer::singleShot(0, this, &WallGridWidget::warmCellFonts);
}

void WallGridWidget::select(const Selection& s)
{
    const QItemSelection range(model_.index(s.top, s.left), model_.index(s.bottom, s.right));
    // The flag makes normaliseSelection ignore the selectionChanged signals this call raises
    // itself.
    normalising_ = true;
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    // The current index moves to the top-left cell without touching the selection just made.
    selectionModel()->setCurrentIndex(model_.index(s.top, s.left), QItemSelectionModel::NoUpdate);
    normalising_ = false;
    // selectionRectChanged fires only when the rectangle really changes.
    if (!(s == selection_)) {
        selection_ = s;
        Q_EMIT selectionRectChanged(selection_);
    }
}

void WallGridWidget::normaliseSelection()
{
    if (normalising_)
        return;
    // One rectangle of unit cells, never none.
    int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
    // Builds the bounding box of the selected unit cells: cells (2, 1) and (3, 2) give left 2,
    // right 3, top 1, bottom 2.
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        if (isHeader(i))
            continue;
        left = std::min(left, i.column());
        right = std::max(right, i.column());
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
    }
    // right stays 0 only when no unit cell was selected, as when only headers were dragged; the
    // previous rectangle is restored.
    if (right == 0) {
        select(selection_);
        return;
    }
    select(Selection{left, top, right, bottom});
}

void WallGridWidget::setEnglish(bool english)
{
    model_.setEnglish(english);
    // Both painted faces and tooltips read the language when they are asked, so a repaint is
    // enough.
    viewport()->update();
}

wall::UnitFace WallGridWidget::unitFace(int column, int row) const
{
    return wall::unitFace(knowledge(column, row), model_.english());
}

void WallGridWidget::setDipHints(bool on)
{
    dipHints_ = on;
    viewport()->update();
}

void WallGridWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The toolbar acts on the selection: a unit outside it becomes the selection first.
        const QModelIndex at = indexAt(event->position().toPoint());
        const Selection& s = selection_;
        // A right click inside the current rectangle keeps a multi-unit selection; one on a header
        // or empty space leaves it unchanged.
        if (at.isValid() && !isHeader(at)
            && (at.column() < s.left || at.column() > s.right || at.row() < s.top || at.row() > s.bottom))
            select(Selection{at.column(), at.row(), at.column(), at.row()});
        // The popup is requested for every right click, and the base class never sees it.
        Q_EMIT popupRequested(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

void WallGridWidget::keyPressEvent(QKeyEvent* event)
{
    // The access code is typed: Shift, Ctrl, arrows, Tab and the like move or
    // modify, and a chord with Ctrl, Alt or Meta is a command, not a character.
    const QString text = event->text();
    const bool chord = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift+a emits "A", while Ctrl+C, arrows and Tab emit nothing.
    if (!chord && !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        Q_EMIT keyPressedInGrid(text);
    // The key is always passed on as well, so grid navigation keeps working.
    QTableView::keyPressEvent(event);
}

}  // namespace qv::ui
