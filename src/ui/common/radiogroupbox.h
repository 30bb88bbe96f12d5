#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace qv::ui {

// A titled group of radio buttons with one chosen item, by position.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
public:
    RadioGroupBox(const QString& title, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    int index() const { return group_->checkedId(); }
    void setIndex(int index);
    // Titles and item texts of one caption set.
    void setTexts(const QString& title, const QStringList& items);
    QRadioButton* item(int index) const { return static_cast<QRadioButton*>(group_->button(index)); }
    int count() const { return int(group_->buttons().size()); }

private:
    QButtonGroup* group_;
};

}  // namespace qv::ui
