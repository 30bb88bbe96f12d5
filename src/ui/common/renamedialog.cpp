/*
 * A non-modal rename window whose differences come from a RenameWindowFacts. openFor fills and
 * focuses the field, the change button emits renameRequested with the field's text, and every show
 * retitles the window in the current language. Only a reference to the facts is kept, so they must
 * outlive the dialog, as the constexpr instances do.
 */
#include "common/renamedialog.h"

#include "common/named.h"
#include "common/singleline.h"
#include "session/appstate.h"
#include "i18n/captions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv::ui {

RenameDialog::RenameDialog(AppState& state, const RenameWindowFacts& facts, QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , state_(state)
    , facts_(facts)
{
    setObjectName(QString::fromLatin1(facts_.objectName));
    setWindowTitle(QString::fromUtf8(facts_.designTitle));
    prompt_ = named(new QLabel(QStringLiteral("输入更改名称"), this), "Label1");
    // The name may be written to the configuration file, so line breaks and other control
    // characters are refused as they are typed or pasted.
    name_ = refuseControlCharacters(named(new QLineEdit(this), "Edit1"));
    name_->setMinimumWidth(facts_.fieldMinimumWidth);
    change_ = named(new QPushButton(QStringLiteral("修改"), this), "Button1");
    cancel_ = named(new QPushButton(QStringLiteral("取消"), this), "Button2");
    // Without dialog keys neither button takes the default role when it gets focus, so Enter
    // clicks neither. Esc is held back in keyPressEvent.
    if (!facts_.dialogKeys) {
        change_->setAutoDefault(false);
        cancel_->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(name_);
    layout->addLayout(buttons);
    connect(change_, &QPushButton::clicked, this, [this] {
        Q_EMIT renameRequested(name_->text());
        // When the facts keep the window open, closing it is left to whoever takes the name.
        if (facts_.closesAfterChange)
            close();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
}

void RenameDialog::openFor(const QString& name)
{
    name_->setText(name);
    show();
    raise();
    activateWindow();
    name_->setFocus();
}

void RenameDialog::showEvent(QShowEvent* event)
{
    // Runs on every show, so a language changed while the window was closed is in its captions the
    // next time it opens.
    applyCaptions(state_.language, {
                                       {textOf(this), facts_.englishTitle, facts_.chineseTitle},
                                       {textOf(prompt_), "Input New Name", "输入更改名称"},
                                       {textOf(change_), "Change", "修改"},
                                       {textOf(cancel_), "Cancel", "取消"},
                                   });
    // Placed before the base handler on every show, so a window moved by the operator returns to
    // the centre of the primary screen each time it opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && facts_.centredOnDesktop)
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void RenameDialog::keyPressEvent(QKeyEvent* event)
{
    // Ignoring Esc hands it to the parent instead of letting QDialog close the window; other keys
    // keep QDialog's handling.
    if (!facts_.dialogKeys && event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qv::ui
