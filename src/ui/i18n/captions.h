#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QObject;
class QTabWidget;
class QWidget;

namespace qv::ui {

// One entry of a window's caption set: where the text goes, and its English
// and Chinese forms.
struct Caption {
    std::function<void(const QString&)> set;
    const char* english;
    const char* chinese;
};

// The text of a widget by its kind: a window's title, a group box's title,
// a label's, a button's, an action's or a menu's text.
std::function<void(const QString&)> textOf(QObject* target);
std::function<void(const QString&)> tabTextOf(QTabWidget* tabs, QWidget* page);
// A widget's or an action's tooltip, which follows the language like its caption.
std::function<void(const QString&)> toolTipOf(QObject* target);

// Language 1 applies the English texts, 0 the Chinese ones, any other value nothing.
void applyCaptions(int language, std::initializer_list<Caption> captions);

}  // namespace qv::ui
