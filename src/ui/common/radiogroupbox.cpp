/*
 * Registers each radio button in a QButtonGroup under its position as id, so the group's checked
 * id is the chosen index and button(k) finds item k.
 */
#include "common/radiogroupbox.h"

#include <QGridLayout>

namespace qv::ui {

RadioGroupBox::RadioGroupBox(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent)
    , group_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    for (int k = 0; k < items.size(); ++k) {
        auto* b = new QRadioButton(items[k], this);
        group_->addButton(b, k);
        // Row k / columns and column k % columns; columns must be above 0.
        layout->addWidget(b, k / columns, k % columns);
    }
}

void RadioGroupBox::setIndex(int index)
{
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

void RadioGroupBox::setTexts(const QString& title, const QStringList& items)
{
    setTitle(title);
    // Stops at the shorter of the two lists.
    for (int k = 0; k < items.size() && k < count(); ++k)
        item(k)->setText(items[k]);
}

}  // namespace qv::ui
