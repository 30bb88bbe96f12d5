#pragma once

#include "base/pagenames.h"

// The whole program running in a test, its main window shown, with message
// boxes and file dialogs that never wait for anyone. On request: port names the system
// does not list, a fake link whose writes are journalled, and every step the
// sequencer plays recorded.

#include "uifakes.h"

#include "recordingtransport.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "base/shellcontext.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qv::test {

// The serial link chosen: frames reach the wall port (the network link would
// drop them without a client).
inline QString serialConfig(const QString& more = {})
{
    return QStringLiteral("[config]\r\nNET连接=0\r\n") + more;
}

// A menu caption as the operator reads it: "文件(&F)" is "文件", "&File" is "File".
inline QString withoutAccelerator(QString caption)
{
    if (caption.size() >= 4 && caption.endsWith(u')') && caption.at(caption.size() - 4) == u'('
        && caption.at(caption.size() - 3) == u'&')
        caption.chop(4);
    return caption.remove(u'&');
}

// Where cfg.ini's port settings find a port: its 1-based place in the list
// the program shows.
int portPosition(const QString& name, const QStringList& extraPorts);

struct RunOptions {
    QStringList extraPorts{};
    // The link on recording transports (factory(), portWrites()) instead of real ports.
    bool fakeLink = false;
    // Every step the sequencer plays goes into `played`.
    bool recordSteps = false;
    // The remote control's listen address; unset: what cfg.ini says.
    std::optional<QString> controlListen{};
    // The web panel's listen address; unset: what cfg.ini says.
    std::optional<QString> webListen{};
    // False for a fixture that sets the program up further before the first show.
    bool show = true;
    // There is no executable behind a test: the about box has no date.
    QString executablePath = QStringLiteral("/nonexistent/quorvane");
};

class RunningProgram {
public:
    explicit RunningProgram(const ScratchConfig& cfg, RunOptions options = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    ui::MainWindow& main() const { return program->mainWindow(); }
    ui::ShellContext& context() const { return main().context(); }
    AppState& state() const { return program->state(); }

    // The recording factory of a fake link; fails the test run without one.
    RecordingTransportFactory& factory() const;
    // "write PORT HEX" for every write that reached a fake port, in order.
    QStringList portWrites() const;
    // The "write ..." steps among those played.
    QStringList writes() const { return played.filter(QStringLiteral("write ")); }

    bool idle() const;
    bool waitIdle() const;

    // The window as an opened (or closed) link leaves it, with no port behind it.
    void setLinkOpen(bool open = true) const;
    // A page, built, made visible and current whatever the rights.
    QWidget* showPage(const char* name) const;
    // The page of that objectName; a name no page has ends the test program.
    static qv::ui::PageName pageNamed(const char* name);

    // A control by name; a missing one ends the test program at once.
    template <typename T>
    static T* find(const QWidget* in, const QString& name)
    {
        T* c = in->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    template <typename T>
    static T* find(const QWidget& in, const QString& name)
    {
        return find<T>(&in, name);
    }
    template <typename T>
    T* find(const QString& name) const
    {
        return find<T>(main(), name);
    }

    // A push button of the main window, clicked with the mouse.
    void click(const char* name) const;
    static void click(const QWidget& in, const char* name);
    // Picks a combo box entry by its text as the operator would: set and activated.
    void pick(const char* box, const QString& text) const;

    RecordingNotifier notifier;
    ScriptedFileDialogs files;
    QStringList played;

protected:
    // For fixtures that write their cfg.ini or start a peer first; run() follows.
    RunningProgram() = default;
    void run(const QString& configPath, RunOptions options);

private:
    std::unique_ptr<RecordingTransportFactory> factory_;
    std::unique_ptr<LinkController> link_;

public:
    // Declared last: it goes first, before the fakes it was handed.
    std::unique_ptr<ui::Program> program;
};

}  // namespace qv::test
