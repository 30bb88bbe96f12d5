/*
 * Builds the system configuration window from two tabs: a user interface page built here, and a
 * matrix page that reads the current grid size through a lambda. The main window fills the user
 * tab through the setters. Each show reloads the name and captions and places the window. "确定" and
 * save() both run write(), which first checks the values. It then sets every key inside one
 * ConfigStore batch, copies a newly picked logo into the program's picture folder, emits
 * userInterfaceSaved and closes. Only the confirmed path checks matrix settings against their
 * protocol, saves the output maps and reports a failed commit.
 */
#include "config/systemconfigdialog.h"

#include "common/filedialogs.h"
#include "session/appstate.h"
#include "common/windowplacement.h"
#include "common/named.h"
#include "common/notifier.h"
#include "matrix/outputmaps.h"
#include "common/singleline.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "matrix/matrixconfigpage.h"
#include "matrix/matrixsettings.h"
#include "matrix/row.h"
#include "wall/unitmodels.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv::ui {


SystemConfigDialog::SystemConfigDialog(ConfigStore& config, AppState& state, Notifier& notifier, FileDialogs& files,
                                       QString programFolder, matrix::MatrixSettings& matrixSettings,
                                       matrix::OutputMaps& maps, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , config_(config)
    , state_(state)
    , notifier_(notifier)
    , files_(files)
    , programFolder_(std::move(programFolder))
    , matrixSettings_(matrixSettings)
    , maps_(maps)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("系统配置"));
    pages_ = named(new QTabWidget(this), "PageControl1");
    userPage_ = named(new QWidget, "TabSheet1");
    // The lambda reads the combo positions each time it is called, so the matrix page always sees
    // the grid size as it stands in this window, saved or not.
    matrixPage_ = named(new MatrixConfigPage(matrixSettings, maps, [this] { return QSize(columns(), rows()); }),
                        "TabSheet2");
    pages_->addTab(userPage_, QStringLiteral("用户界面"));
    pages_->addTab(matrixPage_, QStringLiteral("矩阵配置"));

    nameLabel_ = named(new QLabel(QStringLiteral("用户名称："), userPage_), "Label1");
    name_ = refuseControlCharacters(named(new QLineEdit(userPage_), "Edit1"));
    sizeLabel_ = named(new QLabel(QStringLiteral("拼接形式："), userPage_), "Label2");
    rows_ = named(new QComboBox(userPage_), "ComboBox1");
    rowsLabel_ = named(new QLabel(QStringLiteral("行   X "), userPage_), "Label7");
    columns_ = named(new QComboBox(userPage_), "ComboBox2");
    columnsLabel_ = named(new QLabel(QStringLiteral("列"), userPage_), "Label8");
    // Both lists offer 1 to 15 at positions 0 to 14. Position 8 starts them at 9 by 9, the same as
    // the UserInterfaceValues defaults.
    for (QComboBox* list : {rows_, columns_}) {
        for (int n = 1; n <= 15; ++n)
            list->addItem(QString::number(n));
        list->setCurrentIndex(8);
    }
    pictureLabel_ = named(new QLabel(QStringLiteral("用户标志图片: "), userPage_), "Label6");
    preview_ = named(new QLabel(userPage_), "Image1");
    preview_->setFixedSize(160, 90);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setScaledContents(true);
    choosePicture_ = named(new QPushButton(QStringLiteral("选择图像文件"), userPage_), "Button2");
    // The unit model is chosen by editing cfg.ini; the selector is kept hidden.
    modelLabel_ = named(new QLabel(QStringLiteral("型    号："), userPage_), "lbl1");
    modelSelector_ = named(new QComboBox(userPage_), "cbb_Model");
    modelSelector_->addItems(wall::modelIdentifiers());
    // Index -1 leaves no model selected until something sets one through modelSelector().
    modelSelector_->setCurrentIndex(-1);
    modelLabel_->hide();
    modelSelector_->hide();

    auto* grid = new QGridLayout(userPage_);
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(name_, 0, 1, 1, 4);
    grid->addWidget(sizeLabel_, 1, 0);
    grid->addWidget(rows_, 1, 1);
    grid->addWidget(rowsLabel_, 1, 2);
    grid->addWidget(columns_, 1, 3);
    grid->addWidget(columnsLabel_, 1, 4);
    grid->addWidget(pictureLabel_, 2, 0, Qt::AlignTop);
    grid->addWidget(preview_, 2, 1, 1, 3);
    grid->addWidget(choosePicture_, 3, 1, 1, 3);
    grid->addWidget(modelLabel_, 4, 0);
    grid->addWidget(modelSelector_, 4, 1, 1, 3);
    // The empty row 5 takes all spare height, so the rows above stay at the top of the page.
    grid->setRowStretch(5, 1);

    ok_ = named(new QPushButton(QStringLiteral("确定"), this), "Button4");
    close_ = named(new QPushButton(QStringLiteral("关闭"), this), "Button1");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    connect(choosePicture_, &QPushButton::clicked, this, &SystemConfigDialog::choosePicture);
    connect(ok_, &QPushButton::clicked, this, [this] { write(true); });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void SystemConfigDialog::setName(const QString& name)
{
    name_->setText(name);
}

void SystemConfigDialog::setRowsAndColumns(int rows, int columns)
{
    // Each value goes through its key's valid() first, then maps to list position value - 1; for
    // example, 9 rows selects position 8.
    rows_->setCurrentIndex(keys::Row.valid(rows) - 1);
    columns_->setCurrentIndex(keys::Col.valid(columns) - 1);
}

void SystemConfigDialog::setPreview(const QPixmap& picture)
{
    preview_->setPixmap(picture);
}

QString SystemConfigDialog::name() const
{
    return name_->text();
}

int SystemConfigDialog::rows() const
{
    return rows_->currentIndex() + 1;
}

int SystemConfigDialog::columns() const
{
    return columns_->currentIndex() + 1;
}

void SystemConfigDialog::choosePicture()
{
    const QString file = files_.openPicture(this);
    // An empty result leaves the earlier choice and its preview as they were.
    if (file.isEmpty())
        return;
    // The file is only remembered here; nothing is copied or written until write() runs.
    chosenPicture_ = file;
    preview_->setPixmap(QPixmap(file));
}

bool SystemConfigDialog::save()
{
    return write(false);
}

bool SystemConfigDialog::write(bool confirmed)
{
    // Only the file name is stored and copied under: a/b/logo.png becomes logo.png, the value for
    // keys::PictureName and the name of the copy in the picture folder.
    const QString fileName = chosenPicture_.isEmpty() ? QString() : QFileInfo(chosenPicture_).fileName();
    // Checked before anything is written or copied, so that the operator
    // corrects the value and nothing is half saved.
    if (!config_.canHold(keys::Name, name())
        || (!fileName.isEmpty() && !config_.canHold(keys::PictureName, fileName))) {
        // The message comes from the store's own explanation of the refused value, in the current
        // language.
        notifier_.error(this, errorCaption(state_.english()), config_.lastError(state_.english()));
        return false;
    }
    // A matrix setting a picked protocol converts must be a number: refused
    // here, not at "执行" after the units were switched.
    if (confirmed) {
        // The result holds the first matrix setting that fails this check, if there is one.
        if (const auto field = matrix::unconvertedSetting(matrixSettings_)) {
            const FieldName m = matrix::notANumberMessage(matrix::settingText(matrixSettings_, *field), *field);
            notifier_.error(this, errorCaption(state_.english()), state_.english() ? m.english : m.chinese);
            // The matrix tab is brought forward and the offending field shown, so the operator
            // sees what to correct.
            pages_->setCurrentWidget(matrixPage_);
            matrixPage_->showSetting(*field);
            return false;
        }
    }
    {
        // Keys set while the batch lives are gathered and written together by batch.commit(),
        // whose result tells whether the write succeeded.
        ConfigStore::Batch batch(config_);
        config_.set(keys::Name, name());
        config_.set(keys::Row, rows());
        config_.set(keys::Col, columns());
        if (!fileName.isEmpty()) {
            config_.set(keys::PictureName, fileName);
            const QString folder = QDir(programFolder_).filePath(QStringLiteral("picture"));
            // Creates the picture folder under the program folder if it does not exist yet.
            QDir().mkpath(folder);
            const QString target = QDir(folder).filePath(fileName);
            if (!QFile::exists(target))  // an installed logo of that name is never overwritten
                QFile::copy(chosenPicture_, target);
        }
        // The matrix settings are written on both paths, unlike the output maps below.
        matrixSettings_.save(config_);
        config_.set(keys::Model, modelSelector_->currentText());
        // The output maps are edited only here; their 3,600 keys wait for "确定".
        if (confirmed)
            maps_.save(config_);
        // Other actions save on the operator's behalf, and say nothing of it.
        if (!batch.commit() && confirmed)
            notifier_.error(this, errorCaption(state_.english()), config_.lastError(state_.english()));
    }
    // These values are built after the write. The picture is the preview's current pixmap, so one
    // given through setPreview is sent even when no file was picked in this window.
    UserInterfaceValues values;
    values.name = name();
    values.rows = rows();
    values.columns = columns();
    values.picture = preview_->pixmap();
    Q_EMIT userInterfaceSaved(values);
    // save() closes the window too, not only "确定".
    close();
    return true;
}

void SystemConfigDialog::showEvent(QShowEvent* event)
{
    // Only languages 0 and 1 reload the name from cfg.ini and retitle the texts; any other value
    // leaves them as they are. The reload also drops a name edited but not saved before the window
    // was last closed.
    if (state_.language == 0 || state_.language == 1) {
        name_->setText(config_.get(keys::Name));
        applyCaptions();
    }
    // The matrix page is told of every opening, whatever the language.
    matrixPage_->windowOpened();
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. Only shows
    // the program asks for re-place the window, and only after the base handler has run.
    if (!event->spontaneous())
        openOverMainWindow(*this, parentWidget());
}

void SystemConfigDialog::applyCaptions()
{
    // Each entry pairs a text target with its English and Chinese caption; the namespace-level
    // applyCaptions picks one of them by state_.language.
    qv::ui::applyCaptions(state_.language, {
        {textOf(this), " System Config", "系统配置"},
        {tabTextOf(pages_, userPage_), "User interface", "用户界面"},
        {textOf(sizeLabel_), "Combination Type:", "拼接形式："},
        {textOf(nameLabel_), "User Name:", "用户名称："},
        {textOf(rowsLabel_), "row X ", "行 X "},
        {textOf(columnsLabel_), "col", "列"},
        {textOf(pictureLabel_), "User log", "用户标志图片: "},
        {textOf(choosePicture_), "Select picture", "选择图像文件"},
        {textOf(ok_), "OK", "确定"},
        {textOf(close_), "Close", "关闭"},
        {tabTextOf(pages_, matrixPage_), "Matrix Config", "矩阵配置"},
    });
    // The matrix page retitles its own texts in the same language.
    matrixPage_->applyCaptions(state_.language);
}

}  // namespace qv::ui
