/*
 * Opens the platform's file dialog limited to common picture extensions, returning the chosen path
 * or an empty string.
 */
#include "common/filedialogs.h"

#include <QFileDialog>

namespace qv::ui {

QString SystemFileDialogs::openPicture(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.ico)"));
}

}  // namespace qv::ui
