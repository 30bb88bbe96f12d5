#pragma once

#include <QPlainTextEdit>

namespace qv::ui {

// The subtitle box: holds at most a given number of bytes as the units'
// code page counts them (a Chinese character and a line break 2). What
// would go beyond, typed or pasted, is cut at the limit, never inside a
// character.
class LimitedMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedMemo(int limit, QWidget* parent = nullptr);

    // The text with its line breaks as the units get them (CR LF).
    QString memoText() const;
    int limit() const { return limit_; }

Q_SIGNALS:
    // The bytes the text counts, once a change has been held to the limit.
    void lengthChanged(int bytes);

private:
    void keepWithinLimit();

    int limit_;
    QString accepted_;  // the text as it was after the last change, within the limit
    bool checkPending_ = false;
};

}  // namespace qv::ui
