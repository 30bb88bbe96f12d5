#pragma once

#include "config/schema.h"
#include "scenes/browse.h"
#include "scenes/planslot.h"
#include "base/page.h"
#include "scenes/reportonce.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

// A browse page: edit boxes stored in section `scene`, and one button whose
// caption is the state ("关闭浏览" while browsing). The clock steps it.
class BrowsePage : public Page {
    Q_OBJECT
public:
    struct Field {
        const char* name;     // the edit box
        const char* caption;  // its label
        const StringKey* key;
        const char* english = nullptr;  // the label in English; null: the design caption stays
    };

    bool browsing() const { return browsing_; }
    // The clock's tick: counts, and queues the step when one is due.
    void clockTick();
    // Toggles the browse as the button does, then writes the fields' keys.
    void toggle();

    void firstShow() override;  // the fields from cfg.ini
    void everyShow() override;  // the position from the start field, the counter cleared
    bool stopTimedSending() override;
    QString runningTimedFunction(bool english) const override;

protected:
    BrowsePage(const char* pageName, const char* buttonName, const char* idleCaption, QList<Field> fields,
               int startField, ShellContext& context);

    void build() override;
    void retranslate(int language) override;

    QString text(int field) const;
    virtual scenes::Browse& machine() = 0;
    // "Start" pressed: the plan holds a Stop when the start is no number.
    virtual Plan begin() = 0;
    virtual Plan step() = 0;
    // What a step is called in the journal and on the progress display.
    virtual ActionLabel stepLabel(const Plan& plan) const = 0;
    // The browse's name, as the question before closing gives it.
    virtual QString browseName(bool english) const = 0;

private:
    void setBrowsing(bool on);

    const char* buttonName_;
    QString idleCaption_;
    QList<Field> fields_;
    int startField_;
    QStringList texts_;  // the fields' texts until the page is built
    QList<QLineEdit*> edits_;
    QList<QLabel*> labels_;
    QPushButton* button_ = nullptr;
    bool browsing_ = false;
    PlanSlot slot_;
    ReportOnce startReport_;
};

// "矩阵浏览" (TabSheet6): one matrix output steps through a range of inputs.
class MatrixBrowsePage : public BrowsePage {
    Q_OBJECT
public:
    explicit MatrixBrowsePage(ShellContext& context);

protected:
    scenes::Browse& machine() override { return browse_; }
    Plan begin() override;
    Plan step() override;
    ActionLabel stepLabel(const Plan& plan) const override;
    QString browseName(bool english) const override;

private:
    scenes::MatrixBrowse browse_;
};

// "预案浏览" (TabSheet7): the wall and the matrices step through a range of scenes.
class SceneBrowsePage : public BrowsePage {
    Q_OBJECT
public:
    explicit SceneBrowsePage(ShellContext& context);

protected:
    scenes::Browse& machine() override { return browse_; }
    Plan begin() override;
    Plan step() override;
    ActionLabel stepLabel(const Plan& plan) const override;
    QString browseName(bool english) const override;

private:
    scenes::SceneBrowse browse_;
};

}  // namespace qv::ui
