/*
 * Lays the wall area out as a vertical stack: a title row with a fixed-size logo and an enlarged
 * bold title, a legend label that starts hidden, and a panel holding the grid that takes the
 * remaining height. The area watches that panel's resize events and sizes the grid's cells to the
 * panel each time. build does the same sizing straight after rebuilding the grid. Selection reads
 * and writes pass straight through to the grid.
 */
#include "wall/wallarea.h"

#include "common/named.h"
#include "wall/wallgridwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv::ui {

WallArea::WallArea(wall::WallCells& cells, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WallArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    logo_ = named(new QLabel(this), "Image1");
    logo_->setFixedSize(120, 40);
    logo_->setScaledContents(true);
    title_ = named(new QLabel(this), "Label3");
    QFont titleFont = title_->font();
    // Six points above the label's own size, so a 9-point default becomes a 15-point title.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    titleRow->addWidget(logo_);
    titleRow->addWidget(title_, 1);
    layout->addLayout(titleRow);
    dipLegend_ = named(new QLabel(QStringLiteral("↓数字1代表拨码ON，0代表OFF"), this), "Label35");
    dipLegend_->hide();
    keepPlaceWhenHidden(dipLegend_);  // the hints must not move the grid
    layout->addWidget(dipLegend_);
    gridPanel_ = named(new QWidget(this), "Panel1");
    // Without this filter, eventFilter never sees the panel's resizes, and the cells would keep
    // their old sizes when the window changes.
    gridPanel_->installEventFilter(this);
    grid_ = new WallGridWidget(cells, gridPanel_);
    auto* gridLayout = new QVBoxLayout(gridPanel_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(grid_);
    // Stretch 1 gives the panel all height the title row and legend leave over.
    layout->addWidget(gridPanel_, 1);
}

void WallArea::setTitle(const QString& name)
{
    title_->setText(name);
}

void WallArea::setLogo(const QPixmap& picture)
{
    logo_->setPixmap(picture);
}

void WallArea::build(int rows, int columns)
{
    grid_->build(rows, columns);
    // A rebuild changes the number of cells but not the panel's size, so no resize event follows;
    // the cells are sized here instead.
    grid_->sizeCells(gridPanel_->size());
}

void WallArea::setDipHints(bool shown)
{
    grid_->setDipHints(shown);
    dipLegend_->setVisible(shown);
}

Selection WallArea::selection() const
{
    return grid_->selection();
}

void WallArea::select(const Selection& selection)
{
    grid_->select(selection);
}

bool WallArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gridPanel_ && event->type() == QEvent::Resize)
        grid_->sizeCells(gridPanel_->size());
    // The event is only observed, never consumed, so the panel still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv::ui
