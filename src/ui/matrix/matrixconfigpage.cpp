/*
 * Builds the matrix configuration page and keeps its controls equal to the shared MatrixSettings.
 * Every edit runs takeValues, which copies all controls into the settings at once. showSettings
 * writes the settings into the controls under the updating_ guard and then takes them back once.
 * The page also shows the OutputMaps: the view list picks which map is current, showCurrentMap
 * fills a table with one cell per wall unit, and commitGrid writes every cell back into the
 * current map. updating_ is shared by all these paths, so changes made by code do not echo back
 * into the settings or the maps.
 */
#include "matrix/matrixconfigpage.h"

#include "common/named.h"
#include "common/singleline.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "matrix/configtab.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "matrix/protocollists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// Index k of protocols_ and protocolLabels_ stands for the k-th family here. The settings, by
// contrast, are indexed by the family's value, not by k.
constexpr matrix::Family kListFamilies[] = {matrix::Family::Video, matrix::Family::Vga, matrix::Family::Dvi,
                                            matrix::Family::Hdmi, matrix::Family::Sdi};

}  // namespace

MatrixConfigPage::MatrixConfigPage(matrix::MatrixSettings& settings, matrix::OutputMaps& maps, WallSize wallSize,
                                   QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , maps_(maps)
    , wallSize_(std::move(wallSize))
{
    const char* listNames[] = {"ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    const char* labelNames[] = {"Label3", "Label4", "Label5", "Label18", "Label19"};
    const char* captions[] = {"视频矩阵：", "VGA 矩阵：", "DVI矩阵：", "HDMI矩阵：", "SDI矩阵："};
    auto* lists = new QGridLayout;
    for (int k = 0; k < 5; ++k) {
        protocolLabels_[k] = named(new QLabel(QString::fromUtf8(captions[k]), this), labelNames[k]);
        protocols_[k] = named(new QComboBox(this), listNames[k]);
        // Editable, so that with no row picked the box can still display a text.
        makeEditable(protocols_[k]);  // shows its text while nothing is picked
        protocols_[k]->addItems(matrix::protocolList(kListFamilies[k]));
        // Nothing is picked at first; the design text sits in the edit field instead.
        protocols_[k]->setCurrentIndex(-1);
        protocols_[k]->setEditText(matrix::designText(kListFamilies[k]));
        lists->addWidget(protocolLabels_[k], k, 0);
        lists->addWidget(protocols_[k], k, 1);
        // The hint follows the operator's pick only, not the start-up load.
        connect(protocols_[k], &QComboBox::activated, this, [this, k](int position) { protocolPicked(k, position); });
        connect(protocols_[k], &QComboBox::currentIndexChanged, this, &MatrixConfigPage::takeValues);
        connect(protocols_[k], &QComboBox::editTextChanged, this, &MatrixConfigPage::takeValues);
    }
    formatLabel_ = named(new QLabel(QStringLiteral("协议格式："), this), "Label11");
    formatHint_ = named(new QLabel(QStringLiteral(" "), this), "Label14");
    formatHint2_ = named(new QLabel(QStringLiteral(" "), this), "Label15");
    lists->addWidget(formatLabel_, 5, 0);
    lists->addWidget(formatHint_, 5, 1);
    lists->addWidget(formatHint2_, 6, 1);

    advanced_ = named(new QGroupBox(QStringLiteral("高级设置"), this), "GroupBox1");
    advancedPages_ = named(new QTabWidget(advanced_), "PageControl2");
    startPage_ = named(new QWidget, "TabSheet3");
    idPage_ = named(new QWidget, "TabSheet4");
    timePage_ = named(new QWidget, "TabSheet5");
    advancedPages_->addTab(startPage_, QStringLiteral("起始地址"));
    advancedPages_->addTab(idPage_, QStringLiteral("矩阵地址"));
    advancedPages_->addTab(timePage_, QStringLiteral("响应时间"));
    // Tab 0 is the start-address page; it is hidden, yet its two fields still feed takeValues.
    advancedPages_->setTabVisible(0, false);  // stored and used, never shown
    (new QVBoxLayout(advanced_))->addWidget(advancedPages_);

    auto* starts = new QFormLayout(startPage_);
    outStart_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("1"), startPage_), "MaskEdit1"));
    inStart_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("1"), startPage_), "MaskEdit2"));
    starts->addRow(QStringLiteral("矩阵输出起始端口"), outStart_);
    starts->addRow(QStringLiteral("矩阵输入起始端口"), inStart_);

    auto* ids = new QFormLayout(idPage_);
    const char* idNames[] = {"LabeledEdit1", "LabeledEdit2", "LabeledEdit7", "LabeledEdit6", "LabeledEdit3", "LabeledEdit8"};
    const char* idCaptions[] = {"视频矩阵ID     ", "VGA矩阵ID      ", "DVI矩阵ID      ", "HDMI矩阵ID     ", "用户ID         ",
                                "临时窗口"};
    // Design values in idEdits order; the DVI ID starts empty.
    const char* idDesign[] = {"01", "254", "", "1", "1", "02"};
    // Pointers to the member pointers, so the loop can create and store each edit.
    QLineEdit** idEdits[] = {&videoId_, &vgaId_, &dviId_, &hdmiId_, &customerId_, &temporary_};
    for (int k = 0; k < 6; ++k) {
        *idEdits[k] = refuseControlCharacters(named(new QLineEdit(QString::fromLatin1(idDesign[k]), idPage_), idNames[k]));
        idLabels_[k] = new QLabel(QString::fromUtf8(idCaptions[k]), idPage_);
        ids->addRow(idLabels_[k], *idEdits[k]);
    }
    // The field and its label idLabels_[5] are hidden together; setTemporaryWindowVisible shows or
    // hides both.
    temporary_->hide();  // shown for the super administrator
    idLabels_[5]->hide();

    auto* times = new QGridLayout(timePage_);
    responseTime_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("5"), timePage_), "LabeledEdit4"));
    intervalTime_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("5"), timePage_), "LabeledEdit5"));
    timeLabels_[0] = new QLabel(QStringLiteral("响应时间      "), timePage_);
    timeLabels_[1] = new QLabel(QStringLiteral("间隔时间       "), timePage_);
    times->addWidget(timeLabels_[0], 0, 0);
    times->addWidget(responseTime_, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("ms"), timePage_), 0, 2);
    times->addWidget(timeLabels_[1], 1, 0);
    times->addWidget(intervalTime_, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("ms"), timePage_), 1, 2);
    sendOrder_ = named(new QGroupBox(QStringLiteral("指令发送顺序"), timePage_), "RadioGroup1");
    screenFirst_ = new QRadioButton(QStringLiteral("屏幕优先"), sendOrder_);
    matrixFirst_ = new QRadioButton(QStringLiteral("矩阵优先"), sendOrder_);
    screenFirst_->setChecked(true);
    auto* order = new QVBoxLayout(sendOrder_);
    order->addWidget(screenFirst_);
    order->addWidget(matrixFirst_);
    times->addWidget(sendOrder_, 0, 3, 2, 1);

    viewLabel_ = named(new QLabel(QStringLiteral("配置查看："), this), "Label13");
    view_ = named(new QComboBox(this), "cbb_Matrix_Cfg");
    view_->addItems({QStringLiteral("AV"), QStringLiteral("VGA"), QStringLiteral("DVI"), QStringLiteral("HDMI")});
    const char* manualNames[] = {"chk_AV", "chk_VGA", "chk_DVI", "chk_HDMI"};
    const char* manualCaptions[] = {"AV矩阵手动配置", "VGA矩阵手动配置", "DVI矩阵手动配置", "HDMI矩阵手动配置"};
    auto* manualRow = new QHBoxLayout;
    manualRow->addWidget(viewLabel_);
    manualRow->addWidget(view_);
    for (int k = 0; k < 4; ++k) {
        manual_[k] = named(new QCheckBox(QString::fromUtf8(manualCaptions[k]), this), manualNames[k]);
        manualRow->addWidget(manual_[k]);
        // kMapIds[k] is the map for check box k, in the same order as the items of view_.
        const MapId map = kMapIds[k];
        connect(manual_[k], &QCheckBox::clicked, this, [this, map](bool on) { manualClicked(map, on); });
    }
    manualRow->addStretch(1);
    manualHint_ = named(new QLabel(QStringLiteral("手动配置：从1开始，0为空。手动配置必须为数字"), this), "lbl2");
    grid_ = named(new QTableWidget(this), "StringGrid1");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setMinimumSectionSize(18);
    grid_->horizontalHeader()->setDefaultSectionSize(36);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    defaultMapping_ = named(new QPushButton(QStringLiteral("矩阵输出通道默认对应关系"), this), "Button3");

    auto* layout = new QGridLayout(this);
    layout->addLayout(lists, 0, 0);
    layout->addWidget(advanced_, 0, 1);
    layout->addLayout(manualRow, 1, 0, 1, 2);
    layout->addWidget(grid_, 2, 0, 1, 2);
    layout->addWidget(manualHint_, 3, 0);
    layout->addWidget(defaultMapping_, 3, 1, Qt::AlignRight);
    layout->setRowStretch(2, 1);

    for (QLineEdit* e : {outStart_, inStart_, videoId_, vgaId_, customerId_, dviId_, hdmiId_, temporary_,
                         responseTime_, intervalTime_})
        connect(e, &QLineEdit::textChanged, this, &MatrixConfigPage::takeValues);
    connect(screenFirst_, &QRadioButton::toggled, this, &MatrixConfigPage::takeValues);
    connect(view_, &QComboBox::currentIndexChanged, this, &MatrixConfigPage::viewChanged);
    // Moving between cells commits the whole grid. cellChanged commits too, but it is skipped
    // while showCurrentMap is filling the grid.
    connect(grid_, &QTableWidget::currentCellChanged, this, &MatrixConfigPage::commitGrid);
    connect(grid_, &QTableWidget::cellChanged, this, [this] {
        if (!updating_)
            commitGrid();
    });
    connect(defaultMapping_, &QPushButton::clicked, this, [this] {
        // Only the current map is reset, and the grid is redrawn from it.
        maps_.resetToIdentity(maps_.current());
        showCurrentMap();
    });
}

void MatrixConfigPage::showSettings()
{
    updating_ = true;
    for (int k = 0; k < 4; ++k) {
        protocols_[k]->setCurrentIndex(settings_.pos(kListFamilies[k]));
        // A negative position means the stored value is free text, so that text is put back into
        // the edit field.
        if (settings_.pos(kListFamilies[k]) < 0)
            protocols_[k]->setEditText(settings_.listText(kListFamilies[k]));
    }
    outStart_->setText(settings_.outStart);
    inStart_->setText(settings_.inStart);
    videoId_->setText(settings_.videoId);
    customerId_->setText(settings_.customerId);
    vgaId_->setText(settings_.vgaId);
    dviId_->setText(settings_.dviId);
    hdmiId_->setText(settings_.hdmiId);
    temporary_->setText(settings_.temporary);
    responseTime_->setText(settings_.responseTime);
    intervalTime_->setText(settings_.intervalTime);
    (settings_.sendOrder == 1 ? matrixFirst_ : screenFirst_)->setChecked(true);
    // The guard is lowered before the final takeValues, so that call runs and stores what the
    // controls now hold, with the picked positions worked out again.
    updating_ = false;
    takeValues();
}

void MatrixConfigPage::showManualFlags()
{
    for (int k = 0; k < 4; ++k)
        manual_[k]->setChecked(maps_.manual(kMapIds[k]));
}

void MatrixConfigPage::takeValues()
{
    if (updating_)
        return;
    for (int k = 0; k < 5; ++k) {
        // Typing over a picked row leaves nothing picked, as the list box of the wall's Windows tools does.
        const QComboBox* list = protocols_[k];
        const int position = list->currentIndex();
        // A row counts as picked only while its text still matches the edit field. For example, if
        // the operator picks row 2 and then types one more character, position -1 is stored
        // together with the typed text.
        const bool picked = position >= 0 && list->itemText(position) == list->currentText();
        settings_.position[int(kListFamilies[k])] = picked ? position : -1;
        settings_.text[int(kListFamilies[k])] = list->currentText();
    }
    settings_.outStart = outStart_->text();
    settings_.inStart = inStart_->text();
    settings_.videoId = videoId_->text();
    settings_.vgaId = vgaId_->text();
    settings_.customerId = customerId_->text();
    settings_.dviId = dviId_->text();
    settings_.hdmiId = hdmiId_->text();
    settings_.temporary = temporary_->text();
    settings_.responseTime = responseTime_->text();
    settings_.intervalTime = intervalTime_->text();
    settings_.sendOrder = matrixFirst_->isChecked() ? 1 : 0;
}

void MatrixConfigPage::protocolPicked(int family, int position)
{
    // Rows without a reminder leave the last one on screen.
    if (const auto hint = matrix::formatHint(kListFamilies[family], position))
        formatHint_->setText(*hint);
    takeValues();
}

void MatrixConfigPage::windowOpened()
{
    // Each time the window opens, the AV map is made current. The view is reset under the guard so
    // viewChanged does not draw a second time; the edit mode and the grid are then set here
    // directly.
    maps_.setCurrent(MapId::Av);
    updating_ = true;
    view_->setCurrentIndex(0);
    updating_ = false;
    grid_->setEditTriggers(maps_.manual(MapId::Av) ? QAbstractItemView::AllEditTriggers
                                                   : QAbstractItemView::NoEditTriggers);
    showCurrentMap();
}

void MatrixConfigPage::viewChanged(int index)
{
    // The index is -1 when the list has no current item, and kMapIds must not be indexed with it.
    if (updating_ || index < 0)
        return;
    const MapId map = kMapIds[index];
    maps_.setCurrent(map);
    grid_->setEditTriggers(maps_.manual(map) ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    showCurrentMap();
}

void MatrixConfigPage::manualClicked(MapId map, bool on)
{
    maps_.setManual(map, on);
    // std::max turns -1 into 0. The grid's edit mode changes only if the clicked map is the one
    // shown; otherwise the flag is only stored in the maps.
    if (kMapIds[std::max(view_->currentIndex(), 0)] == map)
        grid_->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void MatrixConfigPage::showCurrentMap()
{
    // Without a wall-size callback the grid shows a single 1×1 cell.
    const QSize wall = wallSize_ ? wallSize_() : QSize(1, 1);
    const int columns = wall.width(), rows = wall.height();
    updating_ = true;
    grid_->setRowCount(rows);
    grid_->setColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Units are numbered row by row from 1: in a 4-column wall, row 1 column 2 is unit
            // 1*4+2+1 = 7.
            const int unit = r * columns + c + 1;
            auto* item = grid_->item(r, c);
            // Existing items are reused; new ones are made only for cells added when the grid
            // grew.
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(QString::number(maps_.currentEntry(unit)));
        }
    }
    // The guard is held for the whole fill, so the setText calls do not trigger commitGrid.
    updating_ = false;
}

void MatrixConfigPage::commitGrid()
{
    if (updating_)
        return;
    // Uses the same numbering as showCurrentMap. A cell without an item gives mapCellValue an
    // empty text.
    const int columns = grid_->columnCount();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const auto* item = grid_->item(r, c);
            // Written to whichever map is current, which is the one the view list selected.
            maps_.setEntry(maps_.current(), r * columns + c + 1, matrix::mapCellValue(item ? item->text() : QString()));
        }
    }
}

void MatrixConfigPage::showSetting(matrix::Field field)
{
    using matrix::Field;
    QLineEdit* box = nullptr;
    switch (field) {
    case Field::VideoId: box = videoId_; break;
    case Field::VgaId: box = vgaId_; break;
    case Field::DviId: box = dviId_; break;
    case Field::HdmiId: box = hdmiId_; break;
    case Field::CustomerId: box = customerId_; break;
    case Field::Temporary: box = temporary_; break;
    case Field::OutStart: box = outStart_; break;
    case Field::InStart: box = inStart_; break;
    }
    QWidget* page = box->parentWidget();
    // Fields on the hidden start-address tab get focus without a tab switch, because a hidden tab
    // is never made current.
    if (advancedPages_->isTabVisible(advancedPages_->indexOf(page)))
        advancedPages_->setCurrentWidget(page);
    box->setFocus();
    box->selectAll();
}

void MatrixConfigPage::setTemporaryWindowVisible(bool visible)
{
    temporary_->setVisible(visible);
    idLabels_[5]->setVisible(visible);
}

void MatrixConfigPage::applyCaptions(int language)
{
    // Qualified because this member has the same name; each entry pairs the English text with the
    // Chinese one.
    qv::ui::applyCaptions(language, {
        {textOf(protocolLabels_[0]), "Video Matrix", "视频矩阵："},
        {textOf(protocolLabels_[1]), "VGA Matrix", "VGA 矩阵："},
        {textOf(protocolLabels_[2]), "DVI Matrix", "DVI矩阵："},
        {textOf(protocolLabels_[3]), "HDMI Matrix", "HDMI矩阵："},
        {textOf(protocolLabels_[4]), "SDI Matrix", "SDI矩阵："},
        {textOf(defaultMapping_), "Port Match", "矩阵输出通道默认对应关系"},
        {textOf(advanced_), "Advanced set", "高级设置"},
        {tabTextOf(advancedPages_, idPage_), "ID", "矩阵地址"},
        {textOf(idLabels_[0]), "Video Matrix", "视频矩阵ID     "},
        {textOf(idLabels_[1]), "VGA Matrix", "VGA矩阵ID      "},
        {textOf(idLabels_[2]), "DVI Matrix", "DVI矩阵ID      "},
        {textOf(idLabels_[3]), "HDMI Matrix", "HDMI矩阵ID     "},
        {textOf(idLabels_[4]), "Customer ID", "用户ID         "},
        {textOf(formatLabel_), "Format:", "协议格式："},
        {tabTextOf(advancedPages_, timePage_), "The response time", "响应时间"},
        {textOf(timeLabels_[0]), "The response time", "响应时间      "},
        {textOf(timeLabels_[1]), "Time interval", "间隔时间       "},
        {textOf(sendOrder_), "Instructions sending sequence", "指令发送顺序"},
        {textOf(screenFirst_), "Screen  preferred", "屏幕优先"},
        {textOf(matrixFirst_), "Matrix preferred", "矩阵优先"},
        {textOf(viewLabel_), "configure", "配置查看："},
        {textOf(manualHint_), "Manual configuration: starting from 1,0empty. Manual configuration must be a number",
         "手动配置：从1开始，0为空。手动配置必须为数字"},
        {textOf(manual_[0]), "AV Custom", "AV矩阵手动配置"},
        {textOf(manual_[1]), "VGACustom", "VGA矩阵手动配置"},
        {textOf(manual_[2]), "DVICustom", "DVI矩阵手动配置"},
        {textOf(manual_[3]), "HDMICustom", "HDMI矩阵手动配置"},
    });
}

}  // namespace qv::ui
