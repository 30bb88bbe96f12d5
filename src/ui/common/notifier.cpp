/*
 * Shows the notifier's messages as QMessageBox dialogs. The plain ones block until they are
 * closed, while standing errors are non-modal boxes kept per key so that they can be withdrawn.
 */
#include "common/notifier.h"

#include <QMessageBox>

namespace qv::ui {

void MessageBoxNotifier::error(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::critical(parent, caption, text);
}

void MessageBoxNotifier::warning(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::warning(parent, caption, text);
}

void MessageBoxNotifier::information(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::information(parent, caption, text);
}

bool MessageBoxNotifier::question(QWidget* parent, const QString& caption, const QString& text)
{
    // "No" is the default: Enter alone does not start it.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void MessageBoxNotifier::standingError(QWidget* parent, const QString& key, const QString& caption,
                                       const QString& text)
{
    // Closing the earlier box under the same key first keeps at most one standing box per key.
    withdraw(key);
    auto* box = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // The box is deleted when it closes, which nulls its QPointer, so a later withdraw of a box
    // the operator already closed finds null and does nothing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    standing_.insert(key, box);
    box->show();
}

void MessageBoxNotifier::withdraw(const QString& key)
{
    // take() also removes the key from the map.
    if (QPointer<QMessageBox> box = standing_.take(key))
        box->close();
}

}  // namespace qv::ui
