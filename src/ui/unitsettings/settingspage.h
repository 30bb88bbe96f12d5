#pragma once

#include "base/page.h"

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace qv::ui {

class QueryButton;

// A page of unit settings: most of its buttons send the setting listed for
// their key on the page (settingcontrols.h) to the selection. The page's key
// is the name it is made with; a control's is the name it is built with.
class SettingsPage : public Page {
    Q_OBJECT
public:
    SettingsPage(const char* pageKey, ShellContext& context, QWidget* parent = nullptr);

protected:
    QPushButton* button(QWidget* parent, const char* name, const QString& caption);
    // A button that sends its setting; `item` gives the item chosen beside it.
    QPushButton* settingButton(QWidget* parent, const char* name, const QString& caption,
                               std::function<int()> item = {});
    // A button that sends its query, with a label beside it (the button's
    // name + "Answer") for what the units answer.
    QueryButton* queryButton(QWidget* parent, const char* name, const QString& caption);
    // A step button with an arrow.
    QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow);
    // A step button that sends its setting.
    QToolButton* settingArrow(QWidget* parent, const char* name, Qt::ArrowType arrow);

    const char* pageKey() const { return pageKey_; }

    // The page control leaves a page little height: tight margins.
    template <typename L>
    static L* compact(L* layout)
    {
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setSpacing(4);
        return layout;
    }

private:
    const char* pageKey_;
};

}  // namespace qv::ui
