#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace qv::ui {

// A titled group of radio items whose chosen item is known by its position;
// -1 while none is chosen.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const char* name, const QString& title, const QStringList& items, int chosen, QWidget* parent,
               Qt::Orientation orientation = Qt::Vertical);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.value(index); }
    void setItemText(int index, const QString& text);

private:
    QList<QRadioButton*> items_;
};

// Position of the checked button among these; -1 when none is.
int checkedIndex(std::initializer_list<const QRadioButton*> buttons);

}  // namespace qv::ui
