#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv::ui {

class LimitedMemo;
class RadioGroup;
struct ShellContext;

// TForm18 "字幕设定": the subtitle text and its settings. Nothing of it is
// stored; the choices live while the program runs.
class SubtitleWindow : public QDialog {
    Q_OBJECT
public:
    explicit SubtitleWindow(ShellContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions();
    void sendText();
    void sendSync();

    ShellContext& context_;
    QLabel* contentLabel_;
    QLabel* byteCount_;
    LimitedMemo* memo_;
    QLabel* hint_;
    QPushButton* send_;
    QPushButton* sync_;
    struct Setting {
        RadioGroup* group;
        QPushButton* apply;
        int command;
    };
    // Switch, size, position, colour, background, mode.
    Setting settings_[6] = {};
};

}  // namespace qv::ui
