#pragma once

#include "link/frames.h"
#include "wall/celltext.h"
#include "wall/wallcells.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPoint>
#include <QTableView>

#include <memory>
#include <optional>

namespace qv::ui {

// Rows and columns of the wall with one header row and one header column,
// over the wall's cells (which keep their texts when the grid is rebuilt
// with other sizes).
class WallGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WallGridModel(wall::WallCells& cells, QObject* parent = nullptr);

    // A new size resets the model; the same size leaves it as it is (false).
    bool build(int rows, int columns);
    int unitRows() const { return rows_; }
    int unitColumns() const { return columns_; }

    QString cellText(int column, int row) const { return cells_.text(column, row); }
    void setCellText(int column, int row, const QString& text);
    wall::UnitKnowledge knowledge(int column, int row) const { return cells_.knowledge(column, row); }
    // The language of the faces and their tooltips.
    void setEnglish(bool english) { english_ = english; }
    bool english() const { return english_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    wall::WallCells& cells_;
    int rows_ = 0;
    int columns_ = 0;
    bool english_ = false;
};

// StringGrid1: the wall as a grid the operator drags a block of units on.
class WallGridWidget : public QTableView {
    Q_OBJECT
public:
    // Shows the given cells; without them, cells of its own.
    explicit WallGridWidget(QWidget* parent = nullptr);
    explicit WallGridWidget(wall::WallCells& cells, QWidget* parent = nullptr);

    // Rebuilds the grid for a wall of another size; the same size changes nothing.
    void build(int rows, int columns);
    // Unit cells share the panel's size less a 32-pixel margin.
    void sizeCells(QSize panel);

    int unitRows() const { return model_.unitRows(); }
    int unitColumns() const { return model_.unitColumns(); }
    QString cellText(int column, int row) const { return model_.cellText(column, row); }
    void setCellText(int column, int row, const QString& text) { model_.setCellText(column, row, text); }

    Selection selection() const { return selection_; }
    void select(const Selection& s);

    // What a unit cell shows (its tooltip gives the face's reason), in the grid's language.
    wall::UnitKnowledge knowledge(int column, int row) const { return model_.knowledge(column, row); }
    wall::UnitFace unitFace(int column, int row) const;
    void setEnglish(bool english);

    bool dipHints() const { return dipHints_; }
    void setDipHints(bool on);

    // How the shown part of a unit cell's text is drawn in its cell.
    CellTextLayout cellTextLayout(int column, int row) const;
    CellTextLayout layoutCellText(const QRect& cell, const QString& shownText) const;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void selectionRectChanged(const qv::Selection& selection);
    void popupRequested(const QPoint& globalPos);
    void keyPressedInGrid(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WallGridWidget(wall::WallCells* cells, QWidget* parent);
    void normaliseSelection();

    std::unique_ptr<wall::WallCells> ownCells_;
    WallGridModel model_;
    Selection selection_;
    bool dipHints_ = false;
    bool normalising_ = false;
    QFont cellFontFor(QSize area) const;
    void warmCellFonts();

    static constexpr int kMaxCachedLayouts = 512;
    mutable QHash<QString, CellTextLayout> layouts_;  // by text and area, for layoutsFont_
    mutable QHash<quint64, QFont> cellFonts_;         // by area, for layoutsFont_
    mutable QFont layoutsFont_;
    QSize warmedCell_;
    mutable std::optional<QSize> leastArea_;
    mutable QFont leastAreaFont_;
};

}  // namespace qv::ui
