#pragma once

#include "actions/journalentry.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv::actions {
class FrontEndActions;
}

namespace qv::ui {

// "事件列表": the journal's last lines, newest at the bottom, each with who
// asked, what it was and how it ended (an end other than "done" stands out),
// one origin at a time if the operator picks one. Lines are added as the
// journal takes them; the texts follow the interface language.
class EventListWindow : public QWidget {
    Q_OBJECT
public:
    explicit EventListWindow(actions::FrontEndActions& actions, QWidget* parent = nullptr);

    // The lines kept; older ones go as new ones come.
    static constexpr int kShownLines = 500;

    // The origin shown, by its journal name ("window", "web", ...); empty: all.
    void showOrigin(const QString& origin);
    QString shownOrigin() const;

private:
    void add(const actions::JournalEntry& entry);
    void addOriginChoice(const QString& origin);
    void applyFilter();
    void applyLanguage();
    bool english() const;

    actions::FrontEndActions& actions_;
    QLabel* originLabel_;
    QComboBox* origins_;
    QTreeWidget* list_;
};

// How the list names an origin: "窗口" / "Window" for "window"; an unknown one as it is.
QString originCaption(const QString& origin, bool english);

}  // namespace qv::ui
