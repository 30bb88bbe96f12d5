#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QMessageBox;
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
    // An error box that waits for nobody, so the program can take it back
    // (withdraw) once what it reports is over. A second one under the same
    // key replaces the first.
    virtual void standingError(QWidget* parent, const QString& key, const QString& caption, const QString& text) = 0;
    virtual void withdraw(const QString& key) = 0;
};

class MessageBoxNotifier : public Notifier {
public:
    void error(QWidget* parent, const QString& caption, const QString& text) override;
    void warning(QWidget* parent, const QString& caption, const QString& text) override;
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    bool question(QWidget* parent, const QString& caption, const QString& text) override;
    void standingError(QWidget* parent, const QString& key, const QString& caption, const QString& text) override;
    void withdraw(const QString& key) override;

private:
    QHash<QString, QPointer<QMessageBox>> standing_;
};

// Captions the program's own boxes carry, in the interface language of the
// moment (anything but Chinese is English, as for every run-time text).
inline QString errorCaption(bool english) { return english ? QStringLiteral("Error") : QStringLiteral("错误"); }
inline QString warningCaption(bool english) { return english ? QStringLiteral("Warning") : QStringLiteral("警告"); }

}  // namespace qv::ui
