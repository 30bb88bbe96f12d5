/*
 * Builds one radio button per item in a box layout that runs along the given orientation, and
 * reports the checked one by its position. checkedIndex does the same for loose buttons.
 */
#include "unitsettings/radiogroup.h"

#include <QBoxLayout>
#include <QRadioButton>

namespace qv::ui {

RadioGroup::RadioGroup(const char* name, const QString& title, const QStringList& items, int chosen, QWidget* parent,
                       Qt::Orientation orientation)
    : QGroupBox(title, parent)
{
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(6, 0, 6, 2);
    layout->setSpacing(0);
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, this);
        items_ << b;
        layout->addWidget(b);
    }
    // A chosen value out of range, such as -1, leaves every item unchecked, and itemIndex then
    // returns -1.
    setItemIndex(chosen);
}

int RadioGroup::itemIndex() const
{
    for (int k = 0; k < items_.size(); ++k) {
        if (items_[k]->isChecked())
            return k;
    }
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    // An index outside the list is ignored and does not clear the current choice.
    if (index >= 0 && index < items_.size())
        items_[index]->setChecked(true);
}

void RadioGroup::setItemText(int index, const QString& text)
{
    // QList::value gives null for a bad index, so the text is then left as it was.
    if (QRadioButton* b = item(index))
        b->setText(text);
}

int checkedIndex(std::initializer_list<const QRadioButton*> buttons)
{
    int k = 0;
    // Positions count in list order. For example, {a, b} with b checked gives 1.
    for (const QRadioButton* b : buttons) {
        if (b->isChecked())
            return k;
        ++k;
    }
    return -1;
}

}  // namespace qv::ui
