/*
 * Builds a small rename dialog: a label, a line edit that refuses control characters, and
 * "修改"/"取消" buttons. openFor puts the given text in the edit, then shows, raises and focuses the
 * dialog. "修改" emits renameRequested with the edit's text and closes, while "取消" only closes and
 * emits nothing. Each show reapplies the captions for the language held in AppState and centres
 * the window.
 */
#include "wall/channelnamedialog.h"

#include "common/singleline.h"
#include "config/appstate.h"
#include "i18n/captions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv::ui {

ChannelNameDialog::ChannelNameDialog(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , state_(state)
{
    setObjectName(QStringLiteral("TForm14"));
    setWindowTitle(QStringLiteral("更改矩阵输入通道"));
    label_ = new QLabel(QStringLiteral("输入更改名称"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    name_ = refuseControlCharacters(new QLineEdit(this));
    name_->setObjectName(QStringLiteral("Edit1"));
    change_ = new QPushButton(QStringLiteral("修改"), this);
    change_->setObjectName(QStringLiteral("Button1"));
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(name_);
    layout->addLayout(buttons);
    connect(change_, &QPushButton::clicked, this, [this] {
        Q_EMIT renameRequested(name_->text());
        close();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
}

void ChannelNameDialog::openFor(const QString& currentText)
{
    name_->setText(currentText);
    show();
    raise();
    name_->setFocus();
}

void ChannelNameDialog::showEvent(QShowEvent* event)
{
    // Captions are set on every show rather than once, so a language changed while the dialog was
    // hidden takes effect the next time it opens.
    applyCaptions(state_.language, {
        {textOf(this), "Change matrix input channel", "更改矩阵名称"},
        {textOf(label_), "Input New Name", "输入更改名称"},
        {textOf(change_), "Change", "修改"},
        {textOf(cancel_), "Cancel", "取消"},
    });
    // Centred on each show, whatever its last position; with no primary screen it stays where it
    // was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace qv::ui
