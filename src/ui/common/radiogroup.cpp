/*
 * Builds a titled box of radio buttons placed row by row in a grid. The buttons are kept in items_
 * in the order of the given texts, so a position always means the same button. Reads and writes go
 * through that list.
 */
#include "common/radiogroup.h"

#include <QGridLayout>
#include <QRadioButton>

namespace qv::ui {

RadioGroup::RadioGroup(const char* name, const QString& title, const QStringList& items, int chosen, QWidget* parent,
                       RadioLayout layout)
    : QGroupBox(title, parent)
{
    setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    if (layout.tight) {
        grid->setContentsMargins(6, 0, 6, 2);
        grid->setSpacing(0);
    }
    // With 0 columns every item shares row 0. For example, 5 items in 2 columns land at (0,0),
    // (0,1), (1,0), (1,1) and (2,0).
    const int columns = layout.columns > 0 ? layout.columns : int(items.size());
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, this);
        // Before the append, items_.size() is the new button's position k, so k / columns gives
        // its row and k % columns its column.
        grid->addWidget(b, int(items_.size()) / columns, int(items_.size()) % columns);
        items_ << b;
    }
    // item() returns null for a position outside the list, so a chosen value such as -1 leaves
    // every button unchecked.
    setItemIndex(chosen);
}

int RadioGroup::itemIndex() const
{
    for (int k = 0; k < items_.size(); ++k) {
        if (items_[k]->isChecked())
            return k;
    }
    // Reached when no button is checked, including for an empty group.
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* b = item(index))
        b->setChecked(true);
}

void RadioGroup::setItemText(int index, const QString& text)
{
    if (QRadioButton* b = item(index))
        b->setText(text);
}

void RadioGroup::setTexts(const QString& title, const QStringList& items)
{
    setTitle(title);
    // Texts past the last button are ignored by setItemText, and buttons without a new text keep
    // their old one.
    for (int k = 0; k < items.size(); ++k)
        setItemText(k, items[k]);
}

// Scans the buttons in the order given, so the same list order must be used wherever the result is
// read.
int checkedIndex(std::initializer_list<const QRadioButton*> buttons)
{
    int k = 0;
    for (const QRadioButton* b : buttons) {
        if (b->isChecked())
            return k;
        ++k;
    }
    return -1;
}

}  // namespace qv::ui
