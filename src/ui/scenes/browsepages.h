#pragma once

#include "base/page.h"
#include "scenes/reportonce.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::timed {
class BrowseRunner;
class MatrixBrowseRunner;
class SceneBrowseRunner;
}  // namespace qv::timed

namespace qv::ui {

// A browse page: the edit boxes of the engine's browse, and one button whose
// caption is the state ("关闭浏览" while browsing).
class BrowsePage : public Page {
    Q_OBJECT
public:
    struct Field {
        const char* name;     // the edit box
        const char* caption;  // its label
        const char* english = nullptr;  // the label in English; null: the design caption stays
    };

    timed::BrowseRunner& runner() const { return runner_; }

    void firstShow() override;  // the fields as loaded
    void everyShow() override;  // the position from the start field, the counter cleared

protected:
    BrowsePage(const char* pageName, const char* buttonName, const char* idleCaption, QList<Field> fields,
               timed::BrowseRunner& runner, ShellContext& context);

    void build() override;
    void retranslate(int language) override;

private:
    void showBrowsing(bool on);

    timed::BrowseRunner& runner_;
    const char* buttonName_;
    QString idleCaption_;
    QList<Field> fields_;
    QList<QLineEdit*> edits_;
    QList<QLabel*> labels_;
    QPushButton* button_ = nullptr;
    ReportOnce startReport_;
};

// "矩阵浏览" (TabSheet6): one matrix output steps through a range of inputs.
class MatrixBrowsePage : public BrowsePage {
    Q_OBJECT
public:
    explicit MatrixBrowsePage(ShellContext& context);
};

// "预案浏览" (TabSheet7): the wall and the matrices step through a range of scenes.
class SceneBrowsePage : public BrowsePage {
    Q_OBJECT
public:
    explicit SceneBrowsePage(ShellContext& context);
};

}  // namespace qv::ui
