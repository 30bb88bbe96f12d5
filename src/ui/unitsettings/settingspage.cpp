/*
 * Helpers that setting pages use to build controls with common sizes. Each widget is named by its
 * key. The setting variants wire a click to the setting found under the page key and the widget's
 * build name.
 */
#include "unitsettings/settingspage.h"

#include "common/named.h"
#include "unitsettings/querybutton.h"
#include "unitsettings/settingsender.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qv::ui {

SettingsPage::SettingsPage(const char* pageKey, ShellContext& context, QWidget* parent)
    : Page(pageKey, context, parent)
    , pageKey_(pageKey)
{
}

QPushButton* SettingsPage::button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setMinimumHeight(26);
    return b;
}

QPushButton* SettingsPage::settingButton(QWidget* parent, const char* name, const QString& caption,
                                         std::function<int()> item)
{
    QPushButton* b = button(parent, name, caption);
    // The lookup happens once, at build time. The item callback is read only when the button is
    // clicked.
    connectSetting(b, context_, settingFor(pageKey_, name), std::move(item));
    return b;
}

QueryButton* SettingsPage::queryButton(QWidget* parent, const char* name, const QString& caption)
{
    QPushButton* b = button(parent, name, caption);
    // The label's name is the button's name plus Answer; for example, Button3 gives Button3Answer.
    // Its height matches the button's so the pair lines up in a row.
    auto* answer = named(new QLabel(parent), (QByteArray(name) + "Answer").constData());
    answer->setMinimumWidth(140);
    answer->setMinimumHeight(b->minimumHeight());
    answer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // QueryButton is parented to the button, so it is deleted along with it and the caller never
    // deletes it.
    return new QueryButton(context_, b, answer, settingFor(pageKey_, name));
}

QToolButton* SettingsPage::arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* b = named(new QToolButton(parent), name);
    b->setArrowType(arrow);
    b->setMinimumSize(30, 24);
    return b;
}

QToolButton* SettingsPage::settingArrow(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    QToolButton* b = arrowButton(parent, name, arrow);
    // Arrows are wired with no item callback, so each click sends item -1.
    connectSetting(b, context_, settingFor(pageKey_, name));
    return b;
}

}  // namespace qv::ui
