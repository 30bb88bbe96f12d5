/*
 * Edits a CommSettings in place. Every change to a combo box, check box, line edit or the mode
 * goes through takeValues into settings_ at once. updating_ guards the code paths where the dialog
 * writes to its own widgets. accept validates the network fields and then saves both the settings
 * and the closing keys. reject saves only the closing keys, after restoring any network field that
 * would be refused to the value it had when the dialog opened. showEvent records those values and
 * reapplies the captions.
 */
#include "link/commsettingsdialog.h"

#include "common/named.h"
#include "session/appstate.h"
#include "common/notifier.h"
#include "common/singleline.h"
#include "config/configstore.h"
#include "i18n/captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qv::ui {

CommSettingsDialog::CommSettingsDialog(CommSettings& settings, ConfigStore& config, AppState& state,
                                       Notifier& notifier, PortLister listPorts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , settings_(settings)
    , config_(config)
    , state_(state)
    , notifier_(notifier)
    , listPorts_(std::move(listPorts))
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("通讯配置"));
    // Modal, and not on top of everything: a box the program shows meanwhile
    // (a failed open, a refused field) comes up above it, never behind it.
    setWindowModality(Qt::ApplicationModal);

    linkGroup_ = named(new QGroupBox(QStringLiteral("连接方式选择"), this), "GroupBox1");
    serial_ = named(new QRadioButton(QStringLiteral("COM连接"), linkGroup_), "rb1");
    network_ = named(new QRadioButton(QStringLiteral("NET连接"), linkGroup_), "rb2");
    wallPortLabel_ = named(new QLabel(QStringLiteral("端口号："), linkGroup_), "Label1");
    wallPort_ = named(new QComboBox(linkGroup_), "ComboBox1");
    wallBaudLabel_ = named(new QLabel(QStringLiteral("波特率"), linkGroup_), "lbl10");
    wallBaud_ = named(new QComboBox(linkGroup_), "ComboBox6");
    hostLabel_ = named(new QLabel(QStringLiteral("IP地址"), linkGroup_), "lbl1");
    // These default texts are overwritten by showSettings at the end of the constructor.
    host_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("192.168.1.200"), linkGroup_), "edt1"));
    port_ = refuseControlCharacters(named(new QLineEdit(QStringLiteral("23"), linkGroup_), "edt2"));
    autoOpen_ = named(new QCheckBox(QStringLiteral("打开软件时自动点亮大屏"), linkGroup_), "CheckBox1");
    autoClose_ = named(new QCheckBox(QStringLiteral("关闭软件时自动关闭大屏（需要保持连接打开）"), linkGroup_), "CheckBox4");
    auto* linkLayout = new QGridLayout(linkGroup_);
    linkLayout->addWidget(serial_, 0, 0);
    linkLayout->addWidget(wallPortLabel_, 0, 1);
    linkLayout->addWidget(wallPort_, 0, 2);
    linkLayout->addWidget(wallBaudLabel_, 0, 3);
    linkLayout->addWidget(wallBaud_, 0, 4);
    linkLayout->addWidget(network_, 1, 0);
    linkLayout->addWidget(hostLabel_, 1, 1);
    linkLayout->addWidget(host_, 1, 2);
    linkLayout->addWidget(port_, 1, 3, 1, 2);
    linkLayout->addWidget(autoOpen_, 2, 0, 1, 5);
    linkLayout->addWidget(autoClose_, 3, 0, 1, 5);

    // The lambda builds the video group and the RGB/DVI group the same way. It hands the created
    // widgets back through its reference parameters and names each one.
    auto matrixGroup = [this](const char* name, const QString& title, QLabel*& portLabel, QComboBox*& port,
                              const char* portName, const char* portLabelName, QLabel*& baudLabel, QComboBox*& baud,
                              const char* baudName, const char* baudLabelName, QCheckBox*& linkage,
                              const char* linkageName) {
        auto* g = named(new QGroupBox(title, this), name);
        portLabel = named(new QLabel(QStringLiteral("端口号："), g), portLabelName);
        port = named(new QComboBox(g), portName);
        baudLabel = named(new QLabel(QStringLiteral("波特率"), g), baudLabelName);
        baud = named(new QComboBox(g), baudName);
        linkage = named(new QCheckBox(QStringLiteral("矩阵联动"), g), linkageName);
        auto* l = new QGridLayout(g);
        l->addWidget(portLabel, 0, 0);
        l->addWidget(port, 0, 1);
        l->addWidget(baudLabel, 1, 0);
        l->addWidget(baud, 1, 1);
        l->addWidget(linkage, 2, 0, 1, 2);
        return g;
    };
    videoGroup_ = matrixGroup("GroupBox2", QStringLiteral("视频矩阵控制端口"), videoPortLabel_, videoPort_, "ComboBox2",
                              "Label3", videoBaudLabel_, videoBaud_, "ComboBox4", "Label6", videoLinkage_, "CheckBox2");
    rgbGroup_ = matrixGroup("GroupBox3", QStringLiteral("RGB/DVI矩阵控制端口"), rgbPortLabel_, rgbPort_, "ComboBox3",
                            "Label4", rgbBaudLabel_, rgbBaud_, "ComboBox5", "Label7", rgbLinkage_, "CheckBox3");
    // The baud lists are filled before showSettings runs, so the stored indexes select from them.
    // Index 0 is the starting value.
    for (QComboBox* b : {wallBaud_, videoBaud_, rgbBaud_}) {
        b->addItems(baudRates());
        b->setCurrentIndex(0);
    }

    // The note is shown in red.
    note_ = named(new QLabel(QStringLiteral("注意：端口改变后务必重新打开串口"), this), "Label5");
    note_->setStyleSheet(QStringLiteral("color: #c00000"));
    refresh_ = named(new QPushButton(QStringLiteral("刷新端口"), this), "Button3");
    ok_ = named(new QPushButton(QStringLiteral("确定"), this), "Button1");
    cancel_ = named(new QPushButton(QStringLiteral("取消"), this), "Button2");

    auto* matrices = new QHBoxLayout;
    matrices->addWidget(videoGroup_);
    matrices->addWidget(rgbGroup_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note_, 1);
    buttons->addWidget(refresh_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(linkGroup_);
    layout->addLayout(matrices);
    layout->addLayout(buttons);

    connect(refresh_, &QPushButton::clicked, this, &CommSettingsDialog::refreshPorts);
    connect(ok_, &QPushButton::clicked, this, &CommSettingsDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Only serial_ is connected: the two radio buttons share a parent and are auto-exclusive, so
    // any switch toggles serial_ either way.
    connect(serial_, &QRadioButton::toggled, this, &CommSettingsDialog::modeChanged);
    // The settings follow each edit as it happens, not only on OK.
    for (QComboBox* b : {wallPort_, wallBaud_, videoPort_, videoBaud_, rgbPort_, rgbBaud_})
        connect(b, &QComboBox::currentIndexChanged, this, &CommSettingsDialog::takeValues);
    for (QCheckBox* c : {autoOpen_, autoClose_, videoLinkage_, rgbLinkage_})
        connect(c, &QCheckBox::toggled, this, &CommSettingsDialog::takeValues);
    for (QLineEdit* e : {host_, port_})
        connect(e, &QLineEdit::textChanged, this, &CommSettingsDialog::takeValues);

    // The program took the window's first "刷新端口" at start; the lists show what it found.
    fillPortLists();
    showSettings();
}

void CommSettingsDialog::fillPortLists()
{
    // clear() and addItems emit currentIndexChanged, which without this guard would write a port
    // index of -1 or 0 into settings_ before showSettings restores it.
    updating_ = true;
    for (QComboBox* b : {wallPort_, videoPort_, rgbPort_}) {
        b->clear();
        b->addItems(settings_.portNames);
    }
    updating_ = false;
}

void CommSettingsDialog::refreshPorts()
{
    // Without a lister, the settings receive an empty port list. The lists are then refilled and
    // the stored choices shown again.
    settings_.takePortList(listPorts_ ? listPorts_() : QStringList());
    fillPortLists();
    showSettings();
}

void CommSettingsDialog::showSettings()
{
    // The widgets are written under the guard. modeChanged then calls takeValues once, so
    // settings_ ends up holding what the widgets actually show.
    updating_ = true;
    host_->setText(settings_.host);
    port_->setText(settings_.portText);
    wallPort_->setCurrentIndex(settings_.wallPort);
    videoPort_->setCurrentIndex(settings_.videoPort);
    rgbPort_->setCurrentIndex(settings_.rgbDviPort);
    wallBaud_->setCurrentIndex(settings_.wallBaud);
    videoBaud_->setCurrentIndex(settings_.videoBaud);
    rgbBaud_->setCurrentIndex(settings_.rgbDviBaud);
    autoOpen_->setChecked(settings_.autoOpen);
    autoClose_->setChecked(settings_.autoClose);
    videoLinkage_->setChecked(settings_.videoLinkage);
    rgbLinkage_->setChecked(settings_.rgbDviLinkage);
    (settings_.mode == LinkMode::Serial ? serial_ : network_)->setChecked(true);
    updating_ = false;
    modeChanged();
}

void CommSettingsDialog::takeValues()
{
    // Writes made by the dialog itself are not read back mid-way.
    if (updating_)
        return;
    settings_.mode = serial_->isChecked() ? LinkMode::Serial : LinkMode::Network;
    settings_.wallPort = wallPort_->currentIndex();
    settings_.videoPort = videoPort_->currentIndex();
    settings_.rgbDviPort = rgbPort_->currentIndex();
    settings_.wallBaud = wallBaud_->currentIndex();
    settings_.videoBaud = videoBaud_->currentIndex();
    settings_.rgbDviBaud = rgbBaud_->currentIndex();
    settings_.autoOpen = autoOpen_->isChecked();
    settings_.autoClose = autoClose_->isChecked();
    settings_.videoLinkage = videoLinkage_->isChecked();
    settings_.rgbDviLinkage = rgbLinkage_->isChecked();
    settings_.host = host_->text();
    settings_.portText = port_->text();
}

void CommSettingsDialog::modeChanged()
{
    const bool serial = serial_->isChecked();
    // The wall port list stays usable in both modes.
    for (QWidget* w : std::initializer_list<QWidget*>{wallPortLabel_, wallBaudLabel_, wallBaud_, videoPortLabel_,
                                                      videoPort_, videoBaudLabel_, videoBaud_, videoLinkage_,
                                                      rgbPortLabel_, rgbPort_, rgbBaudLabel_, rgbBaud_, rgbLinkage_,
                                                      refresh_})
        w->setEnabled(serial);
    for (QWidget* w : std::initializer_list<QWidget*>{host_, port_, hostLabel_})
        w->setEnabled(!serial);
    // The mode may have just changed, so it is stored here.
    takeValues();
}

void CommSettingsDialog::accept()
{
    // The widgets are read once more, so the check and the save see exactly what is shown.
    takeValues();
    // The network fields are checked only while they are in use (enabled).
    if (settings_.mode == LinkMode::Network) {
        // If a field is refused, its message is shown and that field is focused and selected. The
        // dialog stays open and nothing is saved.
        if (const auto problem = settings_.networkFieldProblem(state_.english())) {
            notifier_.error(this, errorCaption(state_.english()), problem->message);
            QLineEdit* field = problem->field == CommSettings::FieldProblem::Host ? host_ : port_;
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // Everything the window holds, the closing sequence's keys too: a crash
    // or "退出" must not lose a commissioning session.
    bool written;
    {
        // Both writes go into one batch, whose commit reports whether the file was written.
        ConfigStore::Batch batch(config_);
        settings_.saveSettings(config_);
        settings_.saveAtExit(config_);
        written = batch.commit();
    }
    // A failed write is reported, but the dialog still closes and portsAccepted is still emitted.
    if (!written)
        notifier_.error(this, errorCaption(state_.english()), config_.lastError(state_.english()));
    Q_EMIT portsAccepted();
    QDialog::accept();
}

void CommSettingsDialog::reject()
{
    // The link choice and the network fields are in effect as typed, "取消"
    // or not: the file follows them as the closing sequence would. Fields
    // "确定" would refuse go back to what they were when the window opened.
    takeValues();
    if (settings_.mode == LinkMode::Network) {
        using Problem = CommSettings::FieldProblem;
        // The check runs with the English flag false because only the refused field is used. For
        // example, a typed port of "abc" goes back to the port text the dialog opened with.
        if (const auto p = settings_.networkFieldProblem(false); p && p->field == Problem::Port)
            settings_.portText = openedWith_.portText;
        CommSettings hostAlone = settings_;  // the host is checked behind a port the check takes
        // Port "1" is set on the copy so that the host can be judged on its own, whatever port was
        // typed.
        hostAlone.portText = QStringLiteral("1");
        if (const auto p = hostAlone.networkFieldProblem(false); p && p->field == Problem::Host)
            settings_.host = openedWith_.host;
        // The restored texts are shown again under the guard, so takeValues does not re-read them.
        updating_ = true;
        host_->setText(settings_.host);
        port_->setText(settings_.portText);
        updating_ = false;
    }
    bool written;
    {
        ConfigStore::Batch batch(config_);
        // Unlike accept, this saves only the closing sequence's keys.
        settings_.saveAtExit(config_);
        written = batch.commit();
    }
    if (!written)
        notifier_.error(this, errorCaption(state_.english()), config_.lastError(state_.english()));
    QDialog::reject();
}

void CommSettingsDialog::showEvent(QShowEvent* event)
{
    // A non-spontaneous show comes from the program opening the dialog. A spontaneous one, such as
    // a restore from the window system, keeps the earlier values.
    if (!event->spontaneous())
        openedWith_ = {settings_.host, settings_.portText};
    // The captions are reapplied on every show, so the dialog follows the current language.
    applyCaptions();
    QDialog::showEvent(event);
}

void CommSettingsDialog::applyCaptions()
{
    // Language 1 applies the English texts and 0 the Chinese ones. The port tooltips use their own
    // lambdas because textOf would set the label text instead.
    qv::ui::applyCaptions(state_.language, {
        {textOf(this), "Comm Config", "通讯配置"},
        {textOf(linkGroup_), "LCD  Control ports", "连接方式选择"},
        {textOf(videoGroup_), "Video Matrix Control ports", "视频矩阵控制端口"},
        {textOf(rgbGroup_), "VGA Matrix Control ports", "RGB/DVI矩阵控制端口"},
        {textOf(wallPortLabel_), "Com Num.", "端口号："},
        {textOf(videoPortLabel_), "Com Num.", "端口号："},
        {textOf(rgbPortLabel_), "Com Num.", "端口号："},
        {[this](const QString& t) { wallPortLabel_->setToolTip(t); }, "Serial port", "串口"},
        {[this](const QString& t) { videoPortLabel_->setToolTip(t); }, "Serial port", "串口"},
        {[this](const QString& t) { rgbPortLabel_->setToolTip(t); }, "Serial port", "串口"},
        {textOf(wallBaudLabel_), "BaudRate", "波特率"},
        {textOf(videoBaudLabel_), "BaudRate", "波特率"},
        {textOf(rgbBaudLabel_), "BaudRate", "波特率"},
        {textOf(hostLabel_), "IP address", "IP地址"},
        {textOf(serial_), "Com connect", "Com连接"},
        {textOf(network_), "Net connect", "Net连接"},
        {textOf(videoLinkage_), "Matrix linkage", "矩阵联动"},
        {textOf(rgbLinkage_), "Matrix linkage", "矩阵联动"},
        {textOf(autoOpen_), "Auto Open", "打开软件时自动点亮大屏"},
        {textOf(autoClose_), "Auto Close (keep the link open)", "关闭软件时自动关闭大屏（需要保持连接打开）"},
        {textOf(note_), "Port change restart", "注：端口改变后务必重新打开串口"},
        {textOf(refresh_), "Refresh Serial", "刷新端口"},
        {textOf(ok_), "OK", "确定"},
        {textOf(cancel_), "Cancel", "取消"},
    });
}

}  // namespace qv::ui
