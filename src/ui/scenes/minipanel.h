#pragma once

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TForm10: the always-on-top panel that stands in for the main window. Its
// recall sends only the unit command; closing it brings the main window back
// as the operator left it, where it was.
class MiniPanel : public QWidget {
    Q_OBJECT
public:
    // While true, the main window's show is the return from the panel: only
    // what every show sends goes out, no choice, page or log is reset.
    static constexpr const char* kReturningProperty = "qvReturningFromMiniPanel";

    explicit MiniPanel(ShellContext& context);

    // Takes the main list's names and position, then shows the panel.
    void open(const QStringList& names, int position);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void recall();

    ShellContext& context_;
    QComboBox* scenes_;
    QPushButton* recall_;
    QPushButton* back_;
    QByteArray mainGeometry_;  // the main window's place and size when the panel took over
};

}  // namespace qv::ui
