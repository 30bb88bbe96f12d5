/*
 * Builds the test page. It has five columns, each a choice above an apply button that sends its
 * setting with the chosen position, followed by a version query with its answer label and a hidden
 * edit field. Three choices are loose radio pairs made by pairBox and read with checkedIndex; the
 * other two are RadioGroups read with itemIndex. The hidden field is registered with the rights
 * policy, and the page filters its mouse releases. retranslate also redraws the query's answer
 * label.
 */
#include "unitsettings/testpage.h"

#include "common/named.h"
#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "unitsettings/querybutton.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// Two named choices in a titled box, the first or second checked.
QGroupBox* pairBox(QWidget* parent, const char* name, const QString& title, QRadioButton*& first, const char* firstName,
                   const QString& firstText, QRadioButton*& second, const char* secondName, const QString& secondText,
                   bool secondChecked)
{
    // name may be null, which leaves the box unnamed, as the TI and AB boxes below are.
    auto* box = new QGroupBox(title, parent);
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    // The out-parameters are filled here, so the caller's pointers are valid as soon as pairBox
    // returns, before any lambda that reads them can run.
    first = named(new QRadioButton(firstText, box), firstName);
    second = named(new QRadioButton(secondText, box), secondName);
    (secondChecked ? second : first)->setChecked(true);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(6, 0, 6, 2);
    l->setSpacing(0);
    l->addWidget(first);
    l->addWidget(second);
    return box;
}

}  // namespace

TestPage::TestPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet4", context, parent)
{
}

void TestPage::build()
{
    tiGroup_ = pairBox(this, nullptr, QStringLiteral("TI MODE"), ti0_, "RadioButton4", QStringLiteral("0"), ti1_,
                       "RadioButton5", QStringLiteral("1"), false);
    // checkedIndex gives 0 for the first button, 1 for the second and -1 for neither. For example,
    // with the 1 button checked, a click sends item 1.
    tiApply_ = settingButton(this, "Button1", QStringLiteral("应用"), [this] { return checkedIndex({ti0_, ti1_}); });
    version_ = queryButton(this, "Button3", QStringLiteral("版本信息"));
    abGroup_ = pairBox(this, nullptr, QStringLiteral("AB MODE"), a_, "RadioButton9", QStringLiteral("A"), b_,
                       "RadioButton10", QStringLiteral("B"), false);
    abApply_ = settingButton(this, "btn5", QStringLiteral("应用"), [this] { return checkedIndex({a_, b_}); });
    // This group starts on its first item, unlike bitDepth_, which starts on its second.
    burnIn_ = new RadioGroup("RadioGroup5", QStringLiteral("烤机模式"), {QStringLiteral("关"), QStringLiteral("开")}, 0,
                             this);
    burnInApply_ = settingButton(this, "Button29", QStringLiteral("应用"), [this] { return burnIn_->itemIndex(); });
    polarityGroup_ = pairBox(this, "GroupBox8", QStringLiteral("LVDS极性"), polarity0_, "RadioButton11",
                             QStringLiteral("0"), polarity1_, "RadioButton12", QStringLiteral("1"), true);
    polarityApply_ = settingButton(this, "Button30", QStringLiteral("应用"),
                                   [this] { return checkedIndex({polarity0_, polarity1_}); });
    // Three items, so this group sends 0, 1 or 2 by position.
    bitDepth_ = new RadioGroup("RadioGroup7", QStringLiteral("LVDS位数"),
                               {QStringLiteral("10bit"), QStringLiteral("8bit"), QStringLiteral("6bit")}, 1, this);
    bitDepthApply_ = settingButton(this, "Button31", QStringLiteral("应用"), [this] { return bitDepth_->itemIndex(); });
    field_ = named(new QLineEdit(this), "Edit1");
    field_->setMaximumWidth(120);
    // Nothing on this page shows the field again.
    field_->hide();
    // The page watches the field's events so that eventFilter below can react to mouse releases on
    // it.
    field_->installEventFilter(this);

    auto* layout = compact(new QGridLayout(this));
    const QList<QPair<QWidget*, QPushButton*>> columns{
        {tiGroup_, tiApply_}, {abGroup_, abApply_}, {burnIn_, burnInApply_}, {polarityGroup_, polarityApply_},
        {bitDepth_, bitDepthApply_}};
    for (int k = 0; k < columns.size(); ++k) {
        layout->addWidget(columns[k].first, 0, k);
        layout->addWidget(columns[k].second, 1, k);
    }
    // The version button and its answer take columns 5 and 6, after the five pairs, aligned to the
    // top. The field sits under the button in column 5.
    layout->addWidget(version_->button(), 0, int(columns.size()), Qt::AlignTop);
    layout->addWidget(version_->label(), 0, int(columns.size()) + 1, Qt::AlignTop);
    layout->addWidget(field_, 1, int(columns.size()));
    // Stretch in column 7 and row 2 keeps the grid packed at the top left.
    layout->setColumnStretch(int(columns.size()) + 2, 1);
    layout->setRowStretch(2, 1);
    context_.policy.add(field_, Rule::SuperAdministratorTool);
}

void TestPage::retranslate(int language)
{
    applyCaptions(language, {
        {textOf(polarityGroup_), "LVDS Polarity ", "LVDS极性"},
        {textOf(bitDepth_), "LVDS Digits", "LVDS位数"},
        {textOf(burnIn_), "Copy Machine Model", "拷机模式"},
        {[this](const QString& t) { burnIn_->setItemText(0, t); }, "OFF", "关"},
        {[this](const QString& t) { burnIn_->setItemText(1, t); }, "ON", "开"},
        {textOf(tiApply_), "Apply", "应用"},
        {textOf(abApply_), "Apply", "应用"},
        {textOf(burnInApply_), "Apply", "应用"},
        {textOf(polarityApply_), "Apply", "应用"},
        {textOf(bitDepthApply_), "Apply", "应用"},
        {textOf(version_->button()), "Version", "版本信息"},
    });
    // The answer label is not in the caption list, so it is redrawn here from the answer's state.
    version_->retranslate();
}

bool TestPage::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse release on the field, whichever button it is, replaces the field's text with 5.
    // The base class filter still decides what happens to the event.
    if (watched == field_ && event->type() == QEvent::MouseButtonRelease)
        field_->setText(QStringLiteral("5"));
    return SettingsPage::eventFilter(watched, event);
}

}  // namespace qv::ui
