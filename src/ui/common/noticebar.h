#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace qv::ui {

// What the operator should know but nobody waits on: an action another front
// end or a timed function asked for that failed, a lost link. One notice at a
// time, in a bar the window places where it likes, with a button that closes
// it. The same text again is counted ("×37") rather than shown again; another
// text takes its place. Nothing here is modal, so no number of errors can
// pile up windows or event loops.
class NoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit NoticeBar(QWidget* parent = nullptr);

    // `key` names what it reports, so that it can be taken back (withdraw) once over.
    void post(const QString& text, const QString& key = {});
    // Closes the notice if it was posted under `key`.
    void withdraw(const QString& key);
    void dismiss();

    bool showing() const { return !isHidden(); }
    QString text() const { return text_; }  // as posted, without the count
    int repeats() const { return repeats_; }
    QString shownText() const;              // as the operator reads it
    void retranslate(int language);

private:
    QLabel* label_;
    QToolButton* close_;
    QString text_;
    QString key_;
    int repeats_ = 0;
};

}  // namespace qv::ui
