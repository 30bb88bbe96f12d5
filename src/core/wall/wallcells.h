#pragma once

#include "link/frames.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

namespace qv::wall {

struct CellText;

// The wall as the program knows it: its size and, per unit, the text the
// grid shows (the source it was last switched to) and what the program last
// sent it of power and freeze. The window's grid and the web panel show it;
// the actions change it when their frames go out. Texts are kept when the
// wall is given another size.
class WallCells : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setSize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool contains(const Selection& s) const;

    QString text(int column, int row) const { return units_.value(QPoint(column, row)).text; }
    bool poweredOff(int column, int row) const { return units_.value(QPoint(column, row)).poweredOff; }
    bool frozen(int column, int row) const { return units_.value(QPoint(column, row)).frozen; }

    void setTexts(const QList<CellText>& cells);
    // Power and freeze as sent; a source switch or a power command ends a freeze.
    void setPower(const Selection& block, bool on);
    void setPowerAll(bool on);
    void setFrozen(const Selection& block);

Q_SIGNALS:
    void resized(int rows, int columns);
    // Any change of what is known of the units, power and freeze included.
    void changed();
    // The units (column, row) whose text is now another; never empty.
    void textsChanged(const QList<QPoint>& units);

private:
    struct Unit {
        QString text;
        bool poweredOff = false;
        bool frozen = false;
    };
    template <typename F>
    void forBlock(const Selection& s, F&& f);

    int rows_ = 0;
    int columns_ = 0;
    QHash<QPoint, Unit> units_;
};

}  // namespace qv::wall
