/*
 * Builds the parameter adjustment window: tabbed pages of stepped settings generated from the
 * step-pair table, a colour table with a direction choice, save, reset and close buttons, and
 * colour-temperature preset controls that start hidden. Arrow buttons send the setting listed
 * under this window's key through StepButtons. The colour table and the direction button go
 * straight to the selection as plans. The front-end/back-end choice is written into the shared
 * state. Each show made by the program refreshes the range text, the visible tabs and the
 * captions.
 */
#include "unitsettings/imageadjustwindow.h"

#include "common/named.h"
#include "session/appstate.h"
#include "common/radiogroup.h"
#include "common/windowplacement.h"
#include "i18n/captions.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "unitsettings/colourtable.h"
#include "unitsettings/settingsender.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// The window's key among the unit settings.
constexpr const char* kWindowKey = "TForm4";

// Local helpers, separate from the page ones, that give every button of this window the same
// minimum height.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setMinimumHeight(26);
    return b;
}

// A button that sends the setting listed for its key in the window.
QPushButton* settingButton(ShellContext& context, QWidget* parent, const char* name, const QString& caption)
{
    QPushButton* b = button(parent, name, caption);
    // The setting is looked up once, by this window's key and the button's object name.
    connectSetting(b, context, settingFor(kWindowKey, name));
    return b;
}

// Arrow buttons have no text, so a minimum size keeps them clickable.
QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type)
{
    auto* b = named(new QToolButton(parent), name);
    b->setArrowType(type);
    b->setMinimumSize(28, 22);
    return b;
}

}  // namespace

ImageAdjustWindow::ImageAdjustWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , context_(context)
    , steps_(std::make_unique<StepButtons>(context))
{
    setObjectName(QLatin1String(kWindowKey));
    setWindowTitle(QStringLiteral("参数调整"));

    rangeLabel_ = named(new QLabel(QStringLiteral("调整范围:"), this), "Label1");
    range_ = named(new QLabel(this), "Label2");
    frontEnd_ = named(new QRadioButton(QStringLiteral("前端 "), this), "RadioButton1");
    backEnd_ = named(new QRadioButton(QStringLiteral("后端"), this), "RadioButton2");
    (context_.state.backEnd ? backEnd_ : frontEnd_)->setChecked(true);
    auto* top = new QHBoxLayout;
    top->addWidget(rangeLabel_);
    top->addWidget(range_);
    top->addStretch(1);
    top->addWidget(frontEnd_);
    top->addWidget(backEnd_);

    pages_ = named(new QTabWidget(this), "t1");
    buildStepPages();

    colourTable_ = new ColourTable(this);
    direction_ = new RadioGroup("RadioGroup1", QStringLiteral("色表调整栏"), {QStringLiteral("正调"), QStringLiteral("反调")},
                                1, this);
    applyDirection_ = button(this, "Button25", QStringLiteral("应用"));
    auto* directionColumn = new QVBoxLayout;
    directionColumn->addWidget(direction_);
    directionColumn->addWidget(applyDirection_);
    directionColumn->addStretch(1);
    auto* colours = new QHBoxLayout;
    colours->addWidget(colourTable_);
    colours->addLayout(directionColumn);

    // The colour-temperature presets: no unit model offers them.
    presetScene_ = named(new QComboBox(this), "ComboBox3");
    loadPreset_ = button(this, "BitBtn13", QStringLiteral("调入色温预案："));
    savePreset_ = button(this, "BitBtn12", QStringLiteral("保存色温预案："));
    save_ = settingButton(context_, this, "Button2", QStringLiteral("保存调整"));
    reset_ = settingButton(context_, this, "BitBtn8", QStringLiteral("本机复位"));
    close_ = button(this, "Button3", QStringLiteral("关闭"));
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(presetScene_), static_cast<QWidget*>(loadPreset_),
                       static_cast<QWidget*>(savePreset_)}) {
        // The presets are hidden here and also handed to the policy under ModelColourPresets.
        w->hide();
        bottom->addWidget(w);
        context_.policy.add(w, Rule::ModelColourPresets);
    }
    bottom->addStretch(1);
    bottom->addWidget(save_);
    bottom->addWidget(reset_);
    bottom->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages_, 1);
    layout->addLayout(colours);
    layout->addLayout(bottom);

    // Only the reset button goes under LinkOpen here; save and the step arrows are not registered.
    context_.policy.add(reset_, Rule::LinkOpen);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // clicked fires only on user action, so setting the first check above does not write the
    // state.
    connect(frontEnd_, &QRadioButton::clicked, this, [this] {
        if (frontEnd_->isChecked())
            context_.state.backEnd = false;
    });
    connect(backEnd_, &QRadioButton::clicked, this, [this] {
        // Only the back-end choice re-picks the tabs; choosing the front end just clears the flag.
        if (!backEnd_->isChecked())
            return;
        context_.state.backEnd = true;
        choosePages();
    });
    // The colour table always goes to the selection, whatever the addressing.
    connect(colourTable_, &ColourTable::swatchClicked, this, [this](int i, int j) {
        playPlan(context_, unitsettings::swatchPlan(context_.commands->wallLink(), context_.commands->selection(), i, j));
    });
    // The direction index is read at click time: 0 for forward, 1 for reverse.
    connect(applyDirection_, &QPushButton::clicked, this, [this] {
        playPlan(context_,
                 unitsettings::colourDirectionPlan(context_.commands->wallLink(), context_.commands->selection(), direction_->itemIndex()));
    });
}

// Defined out of line so that StepButtons is complete where the unique_ptr deletes it.
ImageAdjustWindow::~ImageAdjustWindow() = default;

void ImageAdjustWindow::buildStepPages()
{
    using unitsettings::ImagePage;
    // Created without a parent; addTab below makes pages_ their owner.
    colourPage_ = named(new QWidget, "TabSheet1");
    vgaFinePage_ = named(new QWidget, "TabSheet2");
    vgaDvi1Page_ = named(new QWidget, "VgaDvi1Page");
    vgaDvi2Page_ = named(new QWidget, "VgaDvi2Page");
    backEndPage_ = named(new QWidget, "TabSheet7");
    pages_->addTab(colourPage_, QStringLiteral("色彩调整"));
    pages_->addTab(vgaFinePage_, QStringLiteral("VGA微调"));
    pages_->addTab(vgaDvi1Page_, QStringLiteral("VGA/DVI - 1"));
    pages_->addTab(vgaDvi2Page_, QStringLiteral("VGA/DVI -2"));
    pages_->addTab(backEndPage_, QStringLiteral("后端"));
    // Each page gets one horizontal layout that holds, in order, its group boxes, then the
    // one-shot button column, then a stretch.
    QHash<QWidget*, QHBoxLayout*> pageLayouts;
    for (QWidget* p : {colourPage_, vgaFinePage_, vgaDvi1Page_, vgaDvi2Page_, backEndPage_})
        pageLayouts.insert(p, new QHBoxLayout(p));

    // One group box per group of the table, its rows in table order; the
    // colour temperature has its offsets in a second column beside the gains.
    QHash<QString, int> rowsUsed;
    for (const unitsettings::StepPair& pair : unitsettings::stepPairs()) {
        QWidget* page = stepPage(pair.page);
        // Boxes are keyed by page and group title, so the same title on two pages gives two boxes;
        // for example, group X on TabSheet2 has the key "TabSheet2/X".
        const QString key = page->objectName() + u'/' + QString::fromUtf8(pair.group);
        QGroupBox* group = groups_.value(key);
        if (!group) {
            group = new QGroupBox(QString::fromUtf8(pair.group), page);
            if (pair.groupName)
                group->setObjectName(QString::fromLatin1(pair.groupName));
            auto* grid = new QGridLayout(group);
            grid->setVerticalSpacing(2);
            groups_.insert(key, group);
            pageLayouts.value(page)->addWidget(group);
            // qstrcmp treats a null name as unequal, so groups without a name never take the
            // header row.
            if (qstrcmp(pair.groupName, "GroupBox7") == 0) {
                auto* gain = named(new QLabel(QStringLiteral("增益"), group), "lbl1");
                auto* offset = named(new QLabel(QStringLiteral("补偿"), group), "lbl2");
                labels_.insert(gain->objectName(), gain);
                labels_.insert(offset->objectName(), offset);
                grid->addWidget(gain, 0, 0, 1, 3, Qt::AlignCenter);
                grid->addWidget(offset, 0, 3, 1, 3, Qt::AlignCenter);
                // The gain and offset headers take row 0, so both columns of this group start
                // their rows at 1.
                rowsUsed[key + QStringLiteral("/0")] = rowsUsed[key + QStringLiteral("/1")] = 1;
            }
        }
        auto* grid = static_cast<QGridLayout*>(group->layout());
        // Rows are counted per group and column. For example, the third pair in column 0 of a
        // group without headers lands in row 2.
        const int row = rowsUsed[key + u'/' + QString::number(pair.column)]++;
        // Each table column takes three grid columns: the label, then the lower arrow, then the
        // higher arrow. Column 1 therefore uses grid columns 3 to 5, under the header that spans 3
        // to 5.
        const int column = pair.column * 3;
        auto* label = new QLabel(QString::fromUtf8(pair.parameter), group);
        // Only labels with a name go into labels_, so only they can be found by retranslate.
        if (pair.labelName) {
            label->setObjectName(QString::fromLatin1(pair.labelName));
            labels_.insert(label->objectName(), label);
        }
        grid->addWidget(label, row, column);
        int at = column + 1;
        ArrowPair arrows{label, nullptr, nullptr, group};
        for (const auto& [name, type] : {std::pair{pair.lower, Qt::LeftArrow}, std::pair{pair.higher, Qt::RightArrow}}) {
            QToolButton* b = arrow(group, name, type);
            const unitsettings::SettingControl* setting = settingFor(kWindowKey, name);
            // Whether an arrow repeats while held comes from its table row.
            steps_->bind(b, [this, setting] { return sendSetting(context_, setting); }, pair.repeats);
            grid->addWidget(b, row, at++);
            (type == Qt::LeftArrow ? arrows.lower : arrows.higher) = b;
        }
        arrows_.append(arrows);
    }

    for (QGroupBox* g : std::as_const(groups_)) {
        auto* grid = static_cast<QGridLayout*>(g->layout());
        // A stretching empty row after the last one keeps the rows packed at the top of each box.
        grid->setRowStretch(grid->rowCount(), 1);
    }

    // The one-shot buttons of the pages.
    auto oneShots = [this](QWidget* page, std::initializer_list<std::pair<const char*, const char*>> buttons) {
        auto* column = new QVBoxLayout;
        for (const auto& [name, caption] : buttons) {
            QPushButton* b = settingButton(context_, page, name, QString::fromUtf8(caption));
            column->addWidget(b);
            // Only the VGA fine page's two buttons are kept in members, so only they get
            // translated captions in retranslate.
            if (qstrcmp(name, "Button1") == 0)
                autoPosition_ = b;
            if (qstrcmp(name, "Button4") == 0)
                autoColour_ = b;
        }
        column->addStretch(1);
        // Every page's layout was created above as a QHBoxLayout, so this cast holds.
        static_cast<QHBoxLayout*>(page->layout())->addLayout(column);
    };
    oneShots(vgaFinePage_, {{"Button1", "位置自动调整"}, {"Button4", "色彩自动调整"}});
    oneShots(vgaDvi1Page_, {{"Button18", "位置自动调整"}, {"Button23", "色彩自动调整"}});
    oneShots(backEndPage_, {{"Button24", "位置自动调整"}});
    for (QWidget* p : {colourPage_, vgaFinePage_, vgaDvi1Page_, vgaDvi2Page_, backEndPage_})
        static_cast<QHBoxLayout*>(p->layout())->addStretch(1);
}

QWidget* ImageAdjustWindow::stepPage(unitsettings::ImagePage page) const
{
    using unitsettings::ImagePage;
    switch (page) {
    case ImagePage::ColourAdjust: return colourPage_;
    case ImagePage::VgaFine: return vgaFinePage_;
    case ImagePage::VgaDvi1: return vgaDvi1Page_;
    case ImagePage::VgaDvi2: return vgaDvi2Page_;
    case ImagePage::BackEnd: return backEndPage_;
    }
    // Reached only for a value outside the listed enum cases.
    return colourPage_;
}

void ImageAdjustWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // leave the window as it was. Only shows made by the program release the steps and refresh the
    // window.
    if (event->spontaneous())
        return;
    steps_->release();
    range_->setText(unitsettings::selectionText(context_.commands->selection()));
    // The tabs are re-picked before the captions are applied; the colour page stays visible and
    // index 0 becomes current.
    choosePages();
    retranslate(context_.state.language);
    openOverMainWindow(*this, context_.window);
}

void ImageAdjustWindow::choosePages()
{
    // The visible tabs depend only on the startup model, not on the selection.
    const unitsettings::ImagePages p = unitsettings::imagePagesFor(context_.models->startupModel());
    pages_->setTabVisible(pages_->indexOf(vgaFinePage_), p.vgaFine);
    // The three analogue pages share one flag.
    for (QWidget* page : {vgaDvi1Page_, vgaDvi2Page_, backEndPage_})
        pages_->setTabVisible(pages_->indexOf(page), p.analogue);
    frontEnd_->setVisible(p.addressingChoice);
    backEnd_->setVisible(p.addressingChoice);
    // Tab 0 is the colour page, which this method never hides.
    pages_->setCurrentIndex(0);
}

// A smaller set than retranslate: only the reset button and the front/back-end choice.
void ImageAdjustWindow::applyMainWindowCaptions(int language)
{
    applyCaptions(language, {
        {textOf(reset_), "Reset", "本机复位"},
        {textOf(frontEnd_), "Front-end", "前端"},
        {textOf(backEnd_), "Back-end", "后端"},
    });
}

void ImageAdjustWindow::retranslate(int language)
{
    // A missing name gives textOf(nullptr), the same result the group lookup below gives.
    auto label = [this](const char* name) { return textOf(labels_.value(QString::fromLatin1(name))); };
    auto group = [this](const char* name) {
        // Groups are found by object name, so a group created without a groupName is never
        // retranslated.
        for (QGroupBox* g : std::as_const(groups_)) {
            if (g->objectName() == QLatin1String(name))
                return textOf(g);
        }
        return textOf(nullptr);
    };
    // The VGA/DVI tabs and the one-shot buttons outside the VGA fine page have no entry here and
    // keep their Chinese text.
    applyCaptions(language, {
        {textOf(this), "Parameter Adjust", "参数调整"},
        {textOf(rangeLabel_), "Effect Range:", "调整范围:"},
        {textOf(save_), "Save", "保存调整"},
        {textOf(close_), "Close", "关闭"},
        {textOf(autoPosition_), "Position Adjust", "位置自动调整"},
        {textOf(autoColour_), "Auto Color", "色彩自动调整"},
        {textOf(applyDirection_), "Apply", "应用"},
        {textOf(direction_), "Color Table Adjustment", "色表调整栏"},
        {[this](const QString& t) { direction_->setItemText(0, t); }, "Is Adjustable", "正调"},
        {[this](const QString& t) { direction_->setItemText(1, t); }, "Anti-tune", "反调"},
        {textOf(reset_), "Reset", "本机复位"},
        {tabTextOf(pages_, colourPage_), "Color Adjustment", "色彩调整"},
        {tabTextOf(pages_, vgaFinePage_), "VGA Fine", "VGA微调"},
        {tabTextOf(pages_, backEndPage_), "Back-end", "后端"},
        {textOf(frontEnd_), "Front-end ", "前端 "},
        {textOf(backEnd_), "Back-end", "后端"},
        {group("GroupBox5"), "Picture", "图像"},
        {label("Label8"), "Brightness", "亮度"},
        {label("Label16"), "Contrast", "对比度"},
        {label("Label17"), "Satuation", "饱和度"},
        {label("Label18"), "Sharpness", "清晰度"},
        {group("GroupBox7"), "Color Temperature", "色温调整栏"},
        {label("lbl1"), "Gain", "增益"},
        {label("lbl2"), "Compensation ", "补偿"},
        {label("Label27"), "Red", "红"},
        {label("Label28"), "Green", "绿"},
        {label("Label29"), "Blue", "蓝"},
        {label("Label5"), "Red", "红"},
        {label("Label6"), "Green", "绿"},
        {label("Label7"), "Blue", "蓝"},
        {group("GroupBox1"), "Picture", "几何调整"},
        {label("Label10"), "H Position", "水平位置"},
        {label("Label11"), "V Position", "垂直位置"},
        {label("Label12"), "Clock", "时钟"},
        {label("Label13"), "Phase", "相位"},
        {group("GroupBox2"), "Color Bright Balance", "前端亮度补偿"},
        {group("GroupBox3"), "Color Contrast Balance", "前端亮度增益"},
        {label("Label14"), "Red", "红色"},
        {label("Label15"), "Green", "绿色"},
        {label("Label21"), "Blue", "蓝色"},
        {label("Label22"), "Red", "红色"},
        {label("Label23"), "Green", "绿色"},
        {label("Label24"), "Blue", "蓝色"},
    });
    // Runs after the captions so the tooltips use the new group and label words. Any language
    // other than 1 gets Chinese tips.
    tipArrows(arrows_, language == 1);
}

}  // namespace qv::ui
