#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {
struct AppState;
}

namespace qv::ui {

// What sets one rename window apart from the other.
struct RenameWindowFacts {
    const char* objectName;
    const char* designTitle;  // until the first show with a known language
    const char* englishTitle;
    const char* chineseTitle;
    int fieldMinimumWidth;    // 0: as wide as the layout makes it
    bool closesAfterChange;   // otherwise the receiver closes it once the name is taken
    bool centredOnDesktop;
    bool dialogKeys;          // Enter presses "修改" and Esc closes
};

// TForm9: a new name for the selected scene; its opener sets the title.
inline constexpr RenameWindowFacts kSceneRenameWindow{"TForm9", "", "Change Name", "更改名称", 220, false, false, false};
// TForm14 "更改矩阵输入通道": a new name for the channel the input box shows.
inline constexpr RenameWindowFacts kChannelRenameWindow{
    "TForm14", "更改矩阵输入通道", "Change matrix input channel", "更改矩阵名称", 0, true, true, true};

// A small window with a name field, "修改" and "取消".
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    RenameDialog(AppState& state, const RenameWindowFacts& facts, QWidget* parent = nullptr);

    // The name to change in the field, focused; shown, not modal.
    void openFor(const QString& name);

Q_SIGNALS:
    void renameRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppState& state_;
    const RenameWindowFacts& facts_;
    QLabel* prompt_;
    QLineEdit* name_;
    QPushButton* change_;
    QPushButton* cancel_;
};

}  // namespace qv::ui
