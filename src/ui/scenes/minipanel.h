#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TForm10: the always-on-top panel that stands in for the main window. Its
// recall sends only the unit command; closing it brings the main window back
// without its start-up steps.
class MiniPanel : public QWidget {
    Q_OBJECT
public:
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
};

}  // namespace qv::ui
