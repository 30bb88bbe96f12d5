#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace qv::ui {

// How the items stand: the unit settings' groups hold one column or one row
// with tight margins; the subtitle settings hold rows of several items with
// the style's margins and spacing.
struct RadioLayout {
    int columns;  // items per row; 0 puts them all in one row
    bool tight;

    static constexpr RadioLayout column() { return {1, true}; }
    static constexpr RadioLayout row() { return {0, true}; }
    static constexpr RadioLayout grid(int columns) { return {columns, false}; }
};

// A titled group of radio items whose chosen item is known by its position;
// -1 while none is chosen.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const char* name, const QString& title, const QStringList& items, int chosen, QWidget* parent,
               RadioLayout layout = RadioLayout::column());

    int itemIndex() const;
    void setItemIndex(int index);  // an index outside the items changes nothing
    QRadioButton* item(int index) const { return items_.value(index); }
    int count() const { return int(items_.size()); }
    void setItemText(int index, const QString& text);
    // Title and item texts of one caption set.
    void setTexts(const QString& title, const QStringList& items);

private:
    QList<QRadioButton*> items_;
};

// Position of the checked button among these; -1 when none is.
int checkedIndex(std::initializer_list<const QRadioButton*> buttons);

}  // namespace qv::ui
