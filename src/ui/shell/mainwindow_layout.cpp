// Where the main window's controls sit. Every control carries its documented
// name as objectName so that tests and people can find it.

#include "common/named.h"

#include "shell/mainwindow.h"
#include "shell/page.h"
#include "shell/pagehost.h"
#include "shell/planprogress.h"

#include "scenes/browsepages.h"
#include "scenes/matrixcyclepage.h"
#include "scenes/schedulepage.h"
#include "scenes/scenespage.h"
#include "unitsettings/pages.h"

#include "wall/wallgridwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace qv::ui {

namespace {
// Builds the item texts "1" up to last in order, e.g. numbers(3) gives "1", "2", "3", so position
// k of a box filled from it holds channel k + 1; a last of zero or less gives an empty list.
QStringList numbers(int last)
{
    QStringList list;
    list.reserve(last);
    for (int n = 1; n <= last; ++n)
        list << QString::number(n);
    return list;
}
// Makes a push button on parent with the given caption and object name; the buttons in these
// layouts all come through here and share the 28-pixel minimum height.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setMinimumHeight(28);
    return b;
}
// Appends an entry at the end of the menu, so entries show in call order, and gives it the Latin-1
// name as object name.
QAction* action(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

void MainWindow::buildMenus()
{
    // Menus and entries appear in the order they are added here, and each is kept in a member so
    // other code of the window can reach it.
    fileMenu_ = named(menuBar()->addMenu(QStringLiteral("文件")), "FILE1");
    adminAction_ = action(fileMenu_, "N3", QStringLiteral("管理员"));
    exitAction_ = action(fileMenu_, "EXIT1", QStringLiteral("退出"));
    settingMenu_ = named(menuBar()->addMenu(QStringLiteral("系统配置")), "SETTING1");
    commAction_ = action(settingMenu_, "WALL1", QStringLiteral("通讯设置"));
    systemAction_ = action(settingMenu_, "CONFIG1", QStringLiteral("系统配置"));
    imageAction_ = action(settingMenu_, "N5", QStringLiteral("图像调整"));
    subtitleAction_ = action(settingMenu_, "N8", QStringLiteral("字幕设定"));
    helpMenu_ = named(menuBar()->addMenu(QStringLiteral("帮助")), "N1");
    languageAction_ = action(helpMenu_, "English1", QStringLiteral("语言| English"));
    aboutAction_ = action(helpMenu_, "N2", QStringLiteral("关于"));
    consoleAction_ = action(helpMenu_, "N4", QStringLiteral("手动调试"));
    dipAction_ = action(helpMenu_, "N11", QStringLiteral("显示拨码提示"));
}

void MainWindow::buildRightPanel()
{
    // The right-hand column, top to bottom: the model group, the signal and channel grid, the
    // linkage and execute row, the loop-through tabs and the ten-button grid, with a final stretch
    // taking any spare height.
    panel4_ = named(new QWidget, "Panel4");
    panel4_->setMinimumWidth(250);
    auto* layout = new QVBoxLayout(panel4_);

    matrixModelGroup_ = named(new QGroupBox(QStringLiteral("矩阵型号"), panel4_), "GroupBox3");
    matrixModel_ = named(new QLabel(QStringLiteral(" "), matrixModelGroup_), "Label7");
    (new QVBoxLayout(matrixModelGroup_))->addWidget(matrixModel_);
    keepPlaceWhenHidden(matrixModelGroup_);  // "矩阵联动" must not move "执行"
    layout->addWidget(matrixModelGroup_);

    auto* source = new QGridLayout;
    signalLabel_ = named(new QLabel(QStringLiteral("信号类型"), panel4_), "Label1");
    signalBox_ = named(new QComboBox(panel4_), "ComboBox4");
    makeEditable(signalBox_);
    channelLabel_ = named(new QLabel(QStringLiteral("矩阵输入通道"), panel4_), "Label2");
    const char* boxNames[] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8"};
    const char* labelNames[] = {"Label14", "Label15", "Label16", "Label17"};
    // Four channel boxes, but only the first shows at start; the V1 to V4 labels and the other
    // three boxes stay hidden until modelStartup finds a model with quad input controls.
    for (int k = 0; k < 4; ++k) {
        channelBoxes_[k] = named(new QComboBox(panel4_), boxNames[k]);
        makeEditable(channelBoxes_[k]);  // a channel beyond the list can be typed
        quadLabels_[k] = named(new QLabel(QStringLiteral("V%1:").arg(k + 1), panel4_), labelNames[k]);
        quadLabels_[k]->hide();
        if (k > 0)
            channelBoxes_[k]->hide();
    }
    // Row 0 holds the signal box across columns 1 to 3, row 1 the channel label, V1 and the first
    // box, and the other boxes go to rows 2 to 4; e.g. k = 3 puts its label in row 4, column 1 and
    // its box in columns 2 to 3.
    source->addWidget(signalLabel_, 0, 0);
    source->addWidget(signalBox_, 0, 1, 1, 3);
    source->addWidget(channelLabel_, 1, 0);
    source->addWidget(quadLabels_[0], 1, 1);
    source->addWidget(channelBoxes_[0], 1, 2, 1, 2);
    for (int k = 1; k < 4; ++k) {
        source->addWidget(quadLabels_[k], 1 + k, 1);
        source->addWidget(channelBoxes_[k], 1 + k, 2, 1, 2);
    }
    layout->addLayout(source);

    linkage_ = named(new QCheckBox(QStringLiteral("矩阵联动"), panel4_), "CheckBox3");
    execute_ = button(panel4_, "BitBtn3", QStringLiteral("执行"));
    auto* run = new QHBoxLayout;
    run->addWidget(linkage_);
    // Stretch factor 1 gives the execute button all the width the checkbox leaves over.
    run->addWidget(execute_, 1);
    layout->addLayout(run);

    // The loop-through pages exist only for one unit model.
    loopPages_ = named(new QTabWidget(panel4_), "RzPageControl1");
    normalPage_ = named(new QWidget, "TabSheet12");
    loopPage_ = named(new QWidget, "TabSheet13");
    loopPages_->addTab(normalPage_, QStringLiteral("普通"));
    loopPages_->addTab(loopPage_, QStringLiteral("环接"));
    normalSignal_ = named(new QComboBox(normalPage_), "cbb1");
    normalChannelLabel_ = named(new QLabel(QStringLiteral("矩阵输入通道"), normalPage_), "lbl4");
    normalChannel_ = named(new QComboBox(normalPage_), "cbb2");
    makeEditable(normalChannel_);
    // 255 channels at positions 0 to 254; signalTypeChanged later swaps this list for the one
    // refillChannelBoxes returns.
    normalChannel_->addItems(numbers(255));
    normalExecute_ = button(normalPage_, "btn6", QStringLiteral("执行"));
    auto* normal = new QFormLayout(normalPage_);
    normal->addRow(normalSignal_);
    normal->addRow(normalChannelLabel_, normalChannel_);
    normal->addRow(normalExecute_);
    loopNode_ = named(new QLabel(QStringLiteral("请选择"), loopPage_), "Label18");
    pickNode_ = button(loopPage_, "Button12", QStringLiteral("选取接点"));
    loopSignal_ = named(new QComboBox(loopPage_), "ComboBox2");
    // A fixed list of five types that does not depend on the model; loopSignalChanged and the
    // loop-through steps read its current text.
    loopSignal_->addItems({QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("RGBHV"),
                           QStringLiteral("YUV")});
    loopChannel_ = named(new QComboBox(loopPage_), "ComboBox9");
    loopChannel_->addItems(numbers(255));
    loopExecute_ = button(loopPage_, "BitBtn30", QStringLiteral("执行"));
    auto* loop = new QFormLayout(loopPage_);
    loop->addRow(loopNode_, pickNode_);
    loop->addRow(loopSignal_, loopChannel_);
    loop->addRow(loopExecute_);
    // Hidden at start; modelStartup sets its visibility from the model and fills the normal page's
    // signal box when it shows.
    loopPages_->hide();
    layout->addWidget(loopPages_);

    auto* buttons = new QGridLayout;
    openButton_ = button(panel4_, "BitBtn1", QStringLiteral("打开串口"));
    closeButton_ = button(panel4_, "BitBtn2", QStringLiteral("关闭串口"));
    powerOn_ = button(panel4_, "BitBtn5", QStringLiteral("电源开"));
    powerOff_ = button(panel4_, "BitBtn6", QStringLiteral("电源关"));
    localSave_ = button(panel4_, "BitBtn7", QStringLiteral("本机保存"));
    unitDisplay_ = button(panel4_, "BitBtn8", QStringLiteral("单元显示"));
    freeze_ = button(panel4_, "BitBtn14", QStringLiteral("画面静止"));
    imageButton_ = button(panel4_, "BitBtn4", QStringLiteral("图像调整"));
    subtitleButton_ = button(panel4_, "BitBtn28", QStringLiteral("字幕设定"));
    subtitleSync_ = button(panel4_, "BitBtn29", QStringLiteral("字幕同步"));
    QPushButton* grid[] = {openButton_, closeButton_, powerOn_, powerOff_, localSave_,
                           unitDisplay_, freeze_, imageButton_, subtitleButton_, subtitleSync_};
    // Two buttons per row in array order, row k / 2 and column k % 2, so k = 7 lands in row 3,
    // column 1; the array and the count 10 must change together.
    for (int k = 0; k < 10; ++k)
        buttons->addWidget(grid[k], k / 2, k % 2);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void MainWindow::buildPages()
{
    pages_ = named(new QTabWidget, "PageControl1");
    pages_->setMinimumHeight(150);
    pageHost_ = std::make_unique<PageHost>(pages_);
    // Each name is made and appended in PageHost::order(), the order PageHost::add asserts.
    for (const char* name : PageHost::order())
        pageHost_->add(makePage(name));
    // Pages the operator does not see until rights or settings show them.
    for (const char* name : {"TabSheet5", "TabSheet11", "TabSheet17", "TabSheet18"})
        setPageVisible(name, false);
    // The page every show makes current, already now: the first page is not
    // built for a glimpse before the first show switches away from it.
    pageHost_->setCurrent("TabSheet1");
}

// Adds the 999 channels only while the box is empty, so it can run on every popup show and every
// execute without duplicating items.
void MainWindow::fillToolbarChannels()
{
    if (popupChannel_->count() == 0)
        popupChannel_->addItems(numbers(999));
}

QWidget* MainWindow::makePage(const char* name)
{
    // Pages with behaviour of their own are made here, each from its subsystem.
    const QLatin1String n(name);
    // Five names get their own classes; then makeUnitSettingsPage may supply a page, and any name
    // left becomes an empty widget that only carries the name.
    if (n == QLatin1String("TabSheet5"))
        return new ScenesPage(*context_);
    if (n == QLatin1String("TabSheet6"))
        return new MatrixBrowsePage(*context_);
    if (n == QLatin1String("TabSheet7"))
        return new SceneBrowsePage(*context_);
    if (n == QLatin1String("TabSheet11"))
        return new MatrixCyclePage(*context_);
    if (n == QLatin1String("TabSheet16"))
        return new SchedulePage(*context_);
    if (Page* p = makeUnitSettingsPage(name, *context_))
        return p;
    return named(new QWidget, name);
}

QWidget* MainWindow::page(const char* name) const
{
    return pageHost_->page(name);
}

void MainWindow::setPageVisible(const char* name, bool visible)
{
    pageHost_->setPageVisible(name, visible);
}

void MainWindow::buildBottom()
{
    panel3_ = named(new QWidget, "Panel3");
    // The log and its clear button both start hidden; once 20000 blocks are reached the edit drops
    // the oldest first.
    log_ = named(new QPlainTextEdit(panel3_), "Memo1");
    log_->setReadOnly(true);
    log_->setMaximumBlockCount(20000);  // a long session must not grow memory without end
    clearLog_ = button(panel3_, "Button19", QStringLiteral("清除"));
    auto* l = new QHBoxLayout(panel3_);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(log_, 1);
    // AlignTop keeps the button at the log's top edge instead of centring it along the log's
    // height.
    l->addWidget(clearLog_, 0, Qt::AlignTop);
    log_->hide();
    clearLog_->hide();
}

void MainWindow::buildPopup()
{
    // The popup opens with a widget action holding the channel label and box, then the five signal
    // entries.
    popup_ = named(new QMenu(this), "dxBarPopupMenu1");
    auto* holder = new QWidget(popup_);
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(new QLabel(QStringLiteral("输入通道"), holder));
    popupChannel_ = named(new QComboBox(holder), "ChannelCombo");
    l->addWidget(popupChannel_, 1);
    // Its 999 channels are put in when the toolbar is first needed.
    connect(popup_, &QMenu::aboutToShow, this, &MainWindow::fillToolbarChannels);
    auto* wa = new QWidgetAction(popup_);
    wa->setDefaultWidget(holder);
    popupChannelAction_ = wa;
    popup_->addAction(wa);
    const char* names[] = {"VIDEOBtn", "RGBBtn", "DVIBtn", "HDMIBtn", "SDIBtn"};
    for (const char* n : names) {
        // The entries get empty captions here; popupSignals_ keeps them in the same order as
        // names.
        QAction* a = popup_->addAction(QString());
        a->setObjectName(QString::fromLatin1(n));
        popupSignals_ << a;
    }
}

void MainWindow::buildStatusBar()
{
    // Three panels: a stretching first one at least 200 wide, a second of 200 and a third of 160,
    // named StatusBar1Panel0 to StatusBar1Panel2.
    const char* texts[] = {"串行通讯口", "操作权限 ：操作员", ""};
    for (int k = 0; k < 3; ++k) {
        status_[k] = new QLabel(QString::fromUtf8(texts[k]));
        status_[k]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(k));
        status_[k]->setMinimumWidth(k == 2 ? 160 : 200);
        statusBar()->addWidget(status_[k], k == 0 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Shown only while a long plan plays; the operator can stop it between frames.
    progress_ = new PlanProgress(sequencer_, state_);
    // As a permanent widget it sits at the bar's right end, after the three panels.
    statusBar()->addPermanentWidget(progress_);
}

}  // namespace qv::ui
