#pragma once

#include <QString>

class QWidget;

namespace qv::ui {

// Every message box goes through here, so tests can replace it and never
// block on a modal window.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void error(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A yes-or-no question before something that cannot be taken back; true for yes.
    virtual bool question(QWidget* parent, const QString& caption, const QString& text) = 0;
};

class MessageBoxNotifier : public Notifier {
public:
    void error(QWidget* parent, const QString& caption, const QString& text) override;
    void warning(QWidget* parent, const QString& caption, const QString& text) override;
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    bool question(QWidget* parent, const QString& caption, const QString& text) override;
};

// Captions the program's own boxes carry.
inline QString errorCaption() { return QStringLiteral("错误"); }
inline QString warningCaption() { return QStringLiteral("警告"); }

}  // namespace qv::ui
