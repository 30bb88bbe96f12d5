#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace qv::ui {

class RightsPolicy;

// Panel3: the command log (every frame echoed for the super administrator,
// what stopped and why) with its "清除" button; shown to the super administrator only.
class CommandLog : public QWidget {
    Q_OBJECT
public:
    explicit CommandLog(RightsPolicy& policy, QWidget* parent = nullptr);

    void addLine(const QString& line);
    // A status bar note: a line unless the log has just said it.
    void addNote(const QString& note);
    void clear();
    void retranslate(int language);

    // A long session must not grow memory without end.
    static constexpr int kMaxLines = 20000;

private:
    QPlainTextEdit* log_;
    QPushButton* clear_;
};

}  // namespace qv::ui
