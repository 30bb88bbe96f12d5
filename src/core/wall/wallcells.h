#pragma once

#include "link/frames.h"
#include "wall/unitknowledge.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

namespace qv::wall {

struct CellText;

// One unit's source as its unit frame went out, with what is known of its matrix input.
struct SentUnit {
    int column = 0;
    int row = 0;
    QString text;    // the cell text
    QString source;  // the signal type
    MatrixState matrix = MatrixState::None;
    KnowledgeReason reason = KnowledgeReason::None;
    bool loopThrough = false;
};

// The wall as the program knows it: its size and, per unit, what was sent
// to it and what is not known (see UnitKnowledge). The window's grid and
// the web panel show it; the actions change it as their frames are handed
// to the link, never when a plan is built. Knowledge is kept when the wall
// is given another size.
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
    UnitKnowledge knowledge(int column, int row) const { return units_.value(QPoint(column, row)); }

    // Texts alone (the grid's own edits): nothing known of a source or a matrix.
    void setTexts(const QList<CellText>& cells);
    // The unit frames went out: their sources, and their matrix inputs as far as known.
    void setSent(const QList<SentUnit>& units);
    // What became known of the matrix inputs of units whose frames went out.
    void setMatrix(const QList<QPoint>& units, MatrixState state, KnowledgeReason reason);
    // A browse or a cycle switched the matrix output of these units to an input.
    void setMatrixInput(const QList<QPoint>& units, int input);
    // Every unit of the wall now holds what scene n holds.
    void sceneRecalled(int scene);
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
    // The units whose knowledge (and so whose face on a grid) is now another; never empty.
    void unitsChanged(const QList<QPoint>& units);

private:
    template <typename F>
    void forBlock(const Selection& s, F&& f);
    // Applies f to each unit given, then says which changed.
    template <typename F>
    void change(const QList<QPoint>& units, F&& f, QList<QPoint>* newTexts = nullptr);

    int rows_ = 0;
    int columns_ = 0;
    QHash<QPoint, UnitKnowledge> units_;
};

}  // namespace qv::wall
