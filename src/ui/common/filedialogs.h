#pragma once

#include <QString>

class QWidget;

namespace qv::ui {

// File dialogs behind an interface, for the same reason as the notifier.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An empty string when the operator cancelled.
    virtual QString openPicture(QWidget* parent) = 0;
};

class SystemFileDialogs : public FileDialogs {
public:
    QString openPicture(QWidget* parent) override;
};

}  // namespace qv::ui
