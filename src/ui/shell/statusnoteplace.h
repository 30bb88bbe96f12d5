#pragma once

#include "actions/journalentry.h"
#include "common/fittedlabel.h"

#include <QDateTime>

#include <functional>

namespace qv::ui {

// The status bar's place for notes ("矩阵未切换：…", a close that waits,
// browsing stopped by a lost link): beside the link's state, never over it.
// A note too long for the place says what happened ("矩阵未切换：…") and
// leaves why to its tooltip, which holds the whole note with the time it was
// said; noted() hands it to the command log.
// What the window's operator is told of one of their own actions that ended
// without anything else to show for it ("预案 2 已保存"); empty: nothing.
QString noteOnJournalLine(const actions::JournalEntry& entry, bool english);

class StatusNotePlace : public FittedLabel {
    Q_OBJECT
public:
    explicit StatusNotePlace(std::function<QDateTime()> now, QWidget* parent = nullptr);

    void say(const QString& note);

Q_SIGNALS:
    void noted(const QString& note);

protected:
    // A note that does not fit keeps what happened whole and leaves out why.
    QString shortened(const QString& text, int width) const override;

private:
    std::function<QDateTime()> now_;
};

}  // namespace qv::ui
