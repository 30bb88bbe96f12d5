#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace qv::ui {

// Gives a control its documented name, by which tests and people find it.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A combo box whose text can be typed, without entries being added.
// setEditable(true) would also build the drop-down list up front, which
// costs a quarter of a millisecond per box at start-up; handing it a line
// edit leaves the list to its first opening and behaves the same.
inline QComboBox* makeEditable(QComboBox* box)
{
    box->setLineEdit(new QLineEdit(box));
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// A control that comes and goes without moving its neighbours: hidden, it
// keeps its place in the layout.
inline void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace qv::ui
