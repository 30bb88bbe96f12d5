/*
 * Builds the soft-ID page. Three buttons on the left each play an identification plan with a fixed
 * idcode value. A group box holds four labelled edit fields and an apply button, which gathers
 * their text into a SoftIdFields and plays the soft-ID plan. These buttons do not use settingFor
 * or the shared addressing; they build plans straight from the wall link with playPlan.
 * retranslate writes into widgets that only build creates, so build must come first.
 */
#include "unitsettings/softidpage.h"

#include "common/named.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"
#include "unitsettings/settingplans.h"
#include "unitsettings/settingsender.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

SoftIdPage::SoftIdPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet8", context, parent)
{
}

void SoftIdPage::build()
{
    generate_ = button(this, "Button32", QStringLiteral("产生识别码"));
    view_ = button(this, "Button33", QStringLiteral("查看识别码"));
    closeMenu_ = button(this, "Button34", QStringLiteral("关闭菜单"));
    group_ = named(new QGroupBox(QStringLiteral("设置"), this), "GroupBox9");
    // The three arrays run in parallel: index k names and captions the k-th label and its edit, in
    // the same order as labels_ and edits_.
    const char* labelNames[] = {"Label21", "Label23", "Label22", "Label24"};
    const char* labelTexts[] = {"识别码1", "识别码2", "行数值", "列数值"};
    const char* editNames[] = {"Edit4", "Edit5", "Edit6", "Edit7"};
    auto* grid = new QGridLayout(group_);
    for (int k = 0; k < 4; ++k) {
        labels_[k] = named(new QLabel(QString::fromUtf8(labelTexts[k]), group_), labelNames[k]);
        edits_[k] = named(new QLineEdit(group_), editNames[k]);
        edits_[k]->setMaximumWidth(70);
        labels_[k]->setBuddy(edits_[k]);
        // k / 2 gives the row and (k % 2) * 2 the column, so labels for k = 0..3 land at (0,0),
        // (0,2), (1,0) and (1,2), with each edit one column to their right.
        grid->addWidget(labels_[k], k / 2, (k % 2) * 2);
        grid->addWidget(edits_[k], k / 2, (k % 2) * 2 + 1);
    }
    apply_ = button(group_, "Button35", QStringLiteral("应用"));
    hint_ = named(new QLabel(QStringLiteral("在行或列处输入0值可关闭软地址"), group_), "Label30");
    // Apply takes column 4 of the first row, just past the two label and edit pairs. The hint
    // spans all five columns of row 2 beneath them.
    grid->addWidget(apply_, 0, 4);
    grid->addWidget(hint_, 2, 0, 1, 5);

    auto* codes = new QVBoxLayout;
    codes->addWidget(generate_);
    codes->addWidget(view_);
    codes->addWidget(closeMenu_);
    codes->addStretch(1);
    auto* layout = compact(new QHBoxLayout(this));
    layout->addLayout(codes);
    layout->addWidget(group_);
    layout->addStretch(1);

    // Each value is copied into its own lambda, so the three buttons keep distinct codes after the
    // loop ends.
    const QList<QPair<QPushButton*, int>> identification{
        {generate_, idcode::Generate}, {view_, idcode::View}, {closeMenu_, idcode::CloseMenu}};
    for (const auto& [b, value] : identification) {
        connect(b, &QPushButton::clicked, this,
                [this, value] { playPlan(context_, unitsettings::identificationPlan(context_.commands->wallLink(), value)); });
    }
    connect(apply_, &QPushButton::clicked, this, &SoftIdPage::apply);
}

void SoftIdPage::retranslate(int language)
{
    // Each entry pairs a setter with its English and Chinese caption; the first two labels also
    // get tooltips through these setters.
    applyCaptions(language, {
        {textOf(group_), "Settings ", "设置"},
        {textOf(labels_[0]), "UDID1", "识别码1"},
        {textOf(labels_[1]), "UDID2", "识别码2"},
        {[this](const QString& t) { labels_[0]->setToolTip(t); }, "Unit identification code 1", "单元识别码1"},
        {[this](const QString& t) { labels_[1]->setToolTip(t); }, "Unit identification code 2", "单元识别码2"},
        {textOf(labels_[2]), "Row", "行数值"},
        {textOf(labels_[3]), "Line", "列数值"},
        {textOf(hint_), "Rows or columns in the soft address 0 value can be closed", "在行或列处输入0值可关闭软地址"},
        {textOf(apply_), "Apply", "应用"},
        {textOf(generate_), "Produce UDID", "产生识别码"},
        {textOf(view_), "View UDID", "查看识别码"},
        {textOf(closeMenu_), "Close", "关闭菜单"},
    });
}

void SoftIdPage::apply()
{
    // The fields go out as raw text in label order: code 1, code 2, row value, column value. The
    // page itself parses and checks none of them.
    const unitsettings::SoftIdFields fields{edits_[0]->text(), edits_[1]->text(), edits_[2]->text(),
                                            edits_[3]->text()};
    playPlan(context_, unitsettings::softIdPlan(context_.commands->wallLink(), fields));
}

}  // namespace qv::ui
