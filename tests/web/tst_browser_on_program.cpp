// The page in Debian's chromium against the running program and the wall
// simulator: tests/web/browser/panel_browser_test.py drives the browser and
// steers this program over a loopback connection (the journal for the
// actions taken, the simulator's frames, the window's own buttons).
// Skipped only where chromium or chromedriver is not installed.

#include "programonsimulator.h"

#include "link/linkcontroller.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "wall/wallgridwidget.h"
#include "webpanel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

const QString kToken = QStringLiteral("browser-on-program-token-0123456789");

// Searches PATH first, then falls back to /usr/bin. An empty result means neither place has the
// executable, which the test turns into a skip.
QString installed(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    const QFileInfo usual(QStringLiteral("/usr/bin/") + name);
    return usual.isExecutable() ? usual.filePath() : QString();
}

// Answers the browser script's commands, one a line, each with its lines and "ok" (or "error ...").
class Steering : public QObject {
public:
    // Listens on a loopback port the system picks, and gives each incoming connection its own line
    // reader. Every journal entry of the program's actions is recorded twice: as "action origin"
    // text for the calls command, and in full for endlast.
    explicit Steering(ProgramOnSimulator& r)
        : r_(r)
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readLines(s); });
        });
        connect(&r_.program->actions(), &actions::FrontEndActions::journalAppended, this,
                [this](const actions::JournalEntry& e) {
                    calls_ << e.action + u' ' + e.origin;
                    journal_ << e;
                });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    void readLines(QTcpSocket* s)
    {
        // Handles each complete line already buffered, leaving a partial one for the next
        // readyRead. A command's output lines go out first, then exactly one "ok" or "error ..."
        // line, so the script reads up to that terminator.
        while (s->canReadLine()) {
            const QString line = QString::fromUtf8(s->readLine()).trimmed();
            QStringList out;
            const QString error = answer(line, out);
            for (const QString& o : out)
                s->write((o + u'\n').toUtf8());
            s->write(error.isEmpty() ? QByteArray("ok\n") : ("error " + error + u'\n').toUtf8());
            s->flush();
        }
    }

    // The simulator's frames after the mark, once they stop coming.
    QStringList frames()
    {
        // Starting at -1 makes the loop run at least once. It polls every 150 ms until two reads
        // in a row see the same frame count. Then it reports one "frame <port> <bytes>" line for
        // each frame from mark_ on.
        qsizetype count = -1;
        while (count != r_.sim.frames().size()) {
            count = r_.sim.frames().size();
            QTest::qWait(150);
        }
        QStringList out;
        for (const QJsonObject& f : r_.sim.frames().mid(mark_))
            out << QStringLiteral("frame ") + f.value(u"port").toString() + u' ' + f.value(u"bytes").toString();
        return out;
    }

    QString answer(const QString& line, QStringList& out)
    {
        // The first word picks the command. An empty line gives an empty verb, which ends in
        // "unknown command".
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        if (verb == u"calls") {
            for (const QString& c : calls_)
                out << QStringLiteral("call ") + c;
        } else if (verb == u"clear") {
            calls_.clear();
        } else if (verb == u"mark") {
            (void)frames();  // whatever was still on its way belongs before the mark
            // Frames reported by later "frames" commands start at this index.
            mark_ = r_.sim.frames().size();
        } else if (verb == u"frames") {
            out = frames();
        } else if (verb == u"execute" && words.size() == 4) {
            const auto selection = parseSelectionText(words[1]);
            if (!selection)
                return QStringLiteral("bad selection");
            r_.main().grid()->select(*selection);
            auto* signal = r_.find<QComboBox>(QStringLiteral("ComboBox4"));
            if (signal->findText(words[2]) < 0)
                return QStringLiteral("no signal type ") + words[2];
            r_.pick("ComboBox4", words[2]);
            auto* channel = r_.find<QComboBox>(QStringLiteral("ComboBox5"));
            r_.pick("ComboBox5", channel->itemText(words[3].toInt() - 1));
            r_.click("BitBtn3");
            if (!r_.waitIdle())
                return QStringLiteral("the execute did not end");
            // What the window's grid draws there, as the page draws it too.
            out << QStringLiteral("text ")
                       + r_.main().grid()->unitFace(std::min(selection->left, selection->right),
                                                    std::min(selection->top, selection->bottom)).text;
        } else if (verb == u"link" && words.size() == 2) {
            // Any word other than "open" clicks the close button. The link's state must then match
            // within 5 seconds.
            const bool open = words[1] == u"open";
            r_.click(open ? "BitBtn1" : "BitBtn2");
            if (!QTest::qWaitFor([&] { return r_.program->link().isOpen() == open; }, 5000))
                return open ? QStringLiteral("the link did not open") : QStringLiteral("the link did not close");
        } else if (verb == u"endlast" && words.size() == 2) {
            if (!r_.waitIdle())
                return QStringLiteral("still busy");
            // Walks the journal from newest to oldest, skipping entries not from the web and those
            // whose outcome starts with "refused". The first entry left decides the result:
            // "endlast done" passes only if its outcome begins with "done".
            for (qsizetype k = journal_.size() - 1; k >= 0; --k) {
                const actions::JournalEntry& e = journal_[k];
                if (e.origin != u"web" || e.outcome.startsWith(u"refused"))
                    continue;
                return e.outcome.startsWith(words[1]) ? QString() : QStringLiteral("it ended ") + e.outcome;
            }
            return QStringLiteral("no action of the page ended");
        } else {
            return QStringLiteral("unknown command");
        }
        return {};
    }

    // Refers to the harness the test owns, which is declared before the Steering object and so
    // outlives it.
    ProgramOnSimulator& r_;
    QTcpServer server_;
    QStringList calls_;
    QList<actions::JournalEntry> journal_;
    // Stays 0 until the first mark, so "frames" before any mark reports every frame.
    qsizetype mark_ = 0;
};

}  // namespace

class TestBrowserOnProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void browserDrivesTheProgram();
};

void TestBrowserOnProgram::browserDrivesTheProgram()
{
    // Missing browser pieces skip the test. Once both are present, any failure of the script
    // counts.
    if (installed(QStringLiteral("chromium")).isEmpty() || installed(QStringLiteral("chromedriver")).isEmpty())
        QSKIP("no chromium or chromedriver here");
    const QString python = QStringLiteral(QV_PYTHON);
    QVERIFY2(!python.isEmpty(), "no Python 3 was found when the build was configured");

    ProgramOnSimulator r;
    SimulatedWall wall;
    // A 3 x 3 wall whose web token is kToken. The web panel listens on port 0, so the system
    // chooses the port and the script is given the URL the panel reports.
    wall.config = QStringLiteral("row=3\r\ncol=3\r\n");
    wall.settings = QStringLiteral("auto open port A=1\r\n矩阵联动=1\r\nvideomux=7\r\nvideo_id=01\r\n"
                                   "[Matrixinput1]\r\n1=Lobby camera\r\n[web]\r\ntoken=%1\r\n")
                        .arg(kToken);
    wall.webListen = QStringLiteral("127.0.0.1:0");
    QVERIFY2(r.start(wall), qPrintable(r.sim.errors()));
    QVERIFY(r.program->webPanel());
    // The link is open before the script starts, and the test waits until it is.
    r.openLink();
    QTRY_VERIFY(r.program->link().isOpen());
    Steering steering(r);
    QVERIFY(steering.port() != 0);

    QStringList args{QStringLiteral(QV_BROWSER_SCRIPT),
                     QStringLiteral("--url"),
                     r.program->webPanel()->url().toString(),
                     QStringLiteral("--token"),
                     kToken,
                     QStringLiteral("--steer"),
                     QStringLiteral("127.0.0.1:%1").arg(steering.port())};
    const QString pictures = qEnvironmentVariable("QV_WEB_PICTURES");
    if (!pictures.isEmpty())
        args << QStringLiteral("--pictures") << pictures;
    QProcess script;
    // Stdout and stderr arrive through one readyRead. They are kept for the failure message and
    // echoed live to this test's output.
    script.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&script, &QProcess::readyRead, &script, [&] {
        const QString more = QString::fromUtf8(script.readAll());
        output += more;
        std::fputs(qPrintable(more), stdout);
    });
    script.start(python, args);
    QVERIFY2(script.waitForStarted(10000), qPrintable(script.errorString()));
    // This event loop serves the page and the steering while the browser works.
    const bool ended = QTest::qWaitFor([&] { return script.state() == QProcess::NotRunning; }, 180000);
    if (!ended) {
        script.kill();
        script.waitForFinished(5000);
        QFAIL("the browser script did not end within 3 minutes");
    }
    // Collects whatever the script wrote after the last readyRead.
    output += QString::fromUtf8(script.readAll());
    QVERIFY2(script.exitStatus() == QProcess::NormalExit, "the browser script crashed");
    // 77 means "no browser", which was found above: a failure here.
    QVERIFY2(script.exitCode() == 0, qPrintable(QStringLiteral("exit %1:\n%2").arg(script.exitCode()).arg(output)));
    // Output that mentions a skipped window fails the test, even when the exit code is 0.
    QVERIFY2(!output.contains(QStringLiteral("skipped window")), qPrintable(output));
}

QTEST_MAIN(TestBrowserOnProgram)
#include "tst_browser_on_program.moc"
