/*
 * Builds the about dialog's labels once, then refreshes the version, date and captions on every
 * show. The date line is worked out once from the executable's last-modified time, or "-1" when
 * that file is missing. setLines can change the title and the hidden user line, but for languages
 * 0 and 1 each show sets the title back to "Quorvane".
 */
#include "shell/aboutdialog.h"

#include "session/appstate.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

AboutDialog::AboutDialog(AppState& state, const QString& executablePath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , state_(state)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("关于系统"));
    // An empty or missing path gives "Date: -1" rather than a date.
    const QFileInfo exe(executablePath);
    dateText_ = QStringLiteral("Date: ")
                + (exe.exists() ? QLocale::system().toString(exe.lastModified(), QLocale::ShortFormat)
                                : QStringLiteral("-1"));

    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("Quorvane"), this);
    title_->setObjectName(QStringLiteral("Label1"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title_->setFont(big);
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("Label2"));
    user_ = new QLabel(this);
    user_->setObjectName(QStringLiteral("Label3"));
    // setLines fills this line's text, but nothing here ever shows it again.
    user_->hide();
    date_ = new QLabel(this);
    date_->setObjectName(QStringLiteral("Label4"));
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    close_->setObjectName(QStringLiteral("BitBtn1"));
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    for (QWidget* w : {static_cast<QWidget*>(title_), static_cast<QWidget*>(version_),
                       static_cast<QWidget*>(user_), static_cast<QWidget*>(date_)})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    layout->addWidget(close_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
}

void AboutDialog::setLines(const QString& user, const QString& title)
{
    user_->setText(user);
    title_->setText(title);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    version_->setText(QStringLiteral(" Version 2.0.3"));
    date_->setText(dateText_);
    // Only a super administrator sees the date line.
    date_->setVisible(state_.superAdministrator);
    // Any language other than 0 or 1 keeps whatever captions were set last.
    if (state_.language == 1) {
        setWindowTitle(QStringLiteral(" About"));
        title_->setText(QStringLiteral("Quorvane"));
        close_->setText(QStringLiteral("Close"));
    } else if (state_.language == 0) {
        setWindowTitle(QStringLiteral("关于"));
        title_->setText(QStringLiteral("Quorvane"));
        close_->setText(QStringLiteral("关闭"));
    }
    QDialog::showEvent(event);
    // Resized after the texts change so the dialog fits the longer or shorter captions.
    adjustSize();
}

}  // namespace qv::ui
