#pragma once

#include "common/lazywindow.h"
#include "plan/sequencer.h"
#include "base/page.h"
#include "scenes/reportonce.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qv::timed {
class SceneCycleRunner;
}

namespace qv::ui {

class MiniPanel;
class RenameDialog;
class SceneCycleCover;

// "预案管理" (TabSheet5): save, recall and show scenes, their names, the mini
// panel, and the boxes and buttons of the engine's scene cycle.
class ScenesPage : public Page {
    Q_OBJECT
public:
    explicit ScenesPage(ShellContext& context, QWidget* parent = nullptr);
    ~ScenesPage() override;

    void firstShow() override;  // the scene names
    void everyShow() override;  // the cycle's counter from "起始预案"

    timed::SceneCycleRunner& cycle() const { return cycle_; }
    QStringList names() const { return names_; }

    // Selects scene n's entry (n from 1 to 16), or none.
    void selectScene(int n);
    // The operations on the scene the list shows, as the buttons run them;
    // the action layer queues them.
    PlanId saveCurrent();
    // "保存预案": asks before the stored scene is overwritten; 0 when the operator declines.
    PlanId askAndSaveCurrent();
    PlanId recallCurrent();
    PlanId showCurrent();

protected:
    void build() override;
    void retranslate(int language) override;

private:
    int currentPosition();
    void listEdited(const QString& text);
    void startSceneChanged(const QString& text);
    void openRename();
    void rename(const QString& name);
    void openMiniPanel();
    void showCycleEntry(int position);

    QStringList names_;
    timed::SceneCycleRunner& cycle_;
    std::unique_ptr<SceneCycleCover> cover_;
    ReportOnce startReport_;
    LazyWindow<RenameDialog> renameWindow_;
    LazyWindow<MiniPanel> miniPanel_;

    QComboBox* list_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* recall_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    QPushButton* mini_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLabel* endLabel_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLabel* intervalLabel_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    QPushButton* cycleStart_ = nullptr;
    QPushButton* cycleStop_ = nullptr;
};

}  // namespace qv::ui
