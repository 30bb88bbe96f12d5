#pragma once

#include "wall/selectionsource.h"

#include <QWidget>

class QLabel;

namespace qv::wall {
class WallCells;
}

namespace qv::ui {

class WallGridWidget;

// The wall side of the main window: the logo and the wall's name above the
// grid, the DIP legend below them. The grid shares the panel it sits in.
class WallArea : public QWidget, public SelectionSource {
    Q_OBJECT
public:
    explicit WallArea(wall::WallCells& cells, QWidget* parent = nullptr);

    WallGridWidget* grid() const { return grid_; }
    void setTitle(const QString& name);
    void setLogo(const QPixmap& picture);
    // The grid with its rows and columns, its cells sized to the panel.
    void build(int rows, int columns);
    void setDipHints(bool shown);

    Selection selection() const override;
    void select(const Selection& selection) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* logo_;
    QLabel* title_;
    QLabel* dipLegend_;
    QWidget* gridPanel_;
    WallGridWidget* grid_;
};

}  // namespace qv::ui
