// Serves the web panel with the fake actions, for the browser tests and for
// pictures of the page. Not shipped.
//   qv_web_testhost [--listen ADDRESS:PORT] [--token TOKEN] [--demo] [--devices FILE]
// Prints "url URL", "token TOKEN" and "ready", then takes one command a line
// on stdin and answers each with "ok" (or its lines, then "ok"):
//   calls                    the actions asked for, one "call ..." line each
//   clear                    forgets them
//   text C R TEXT            a unit's cell text
//   matrix C R STATE         a unit's matrix state: none, switched, not-switched, unknown
//   wall ROWS COLUMNS        a wall of that size, every cell "RGB 1"
//   link STATE               closed, connecting, open, lost, reconnecting
//   refuse [REASON]          the next actions are refused (no reason: taken again)
//   end ID done|error|stopped [MESSAGE]
//   endlast done|error|stopped [MESSAGE]   the latest action still open
//   progress MSLEFT MSTOTAL ACTION | idle
//   journal ORIGIN|ACTION|OUTCOME
//   scene N                  the window's scene list shows N
//   language N               0 Chinese, 1 English
//   retry SECONDS            the link lost, its next attempt in SECONDS
//   pair                     a new pairing code: "pair URL" (the QR code's address)
//   revoke NAME              ends the sessions listed under NAME ("Tablet 1")
//   restart                  the panel again on the same port, as after a restart
//   gone                     the panel stops, as when the program ends (restart brings it back)
//   quit

#include "fakefrontendactions.h"
#include "fakelinkcommands.h"
#include "webpanel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace qv;
using namespace qv::actions;

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void fillDemo(test::FakeFrontEndActions& fake)
{
    fake.setWall(3, 4);
    const char* texts[] = {"RGB 1", "RGB 1", "DVI 3", "HDMI 2", "RGB 1", "RGB 1", "DVI 3", "HDMI 2", "V1 5", "V1 6", "", ""};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c)
            fake.setUnitText(c, r, QString::fromUtf8(texts[(r - 1) * 4 + (c - 1)]));
    }
    fake.setUnit({4, 3, QString(), true, false});
    fake.setUnit({3, 3, QStringLiteral("DVI 3"), false, true});
    SourceView s = fake.source();
    s.signalTypes = {"V1", "RGB", "DVI", "HDMI", "YPBPR"};
    s.signalType = QStringLiteral("RGB");
    const QStringList rgb{QStringLiteral("会议室电脑"), QStringLiteral("值班台"), "3", "4", "5", "6", "7", "8"};
    QStringList plain;
    for (int k = 1; k <= 8; ++k)
        plain << QString::number(k);
    s.channelsByType = {plain, rgb, plain, plain, plain};
    s.channels = rgb;
    s.channel = 1;
    s.linkage = true;
    fake.setSource(s);
    QStringList names = fake.sceneNames();
    names[0] = QStringLiteral("大屏全景");
    names[1] = QStringLiteral("监控四分屏");
    names[2] = QStringLiteral("会议模式");
    fake.setSceneNames(names);
    const QDate day(2026, 12, 13);
    fake.appendJournal({QDateTime(day, QTime(3, 0, 2)), "schedule", "power on", "done"});
    fake.appendJournal({QDateTime(day, QTime(8, 41, 17)), "window", "execute 1,1:2,2 RGB 1", "done"});
    fake.appendJournal({QDateTime(day, QTime(8, 42, 5)), "remote", "scene recall 2", "done"});
    fake.appendJournal({QDateTime(day, QTime(8, 45, 30)), "web", "execute 3,1:3,2 DVI 3", "stopped: operator"});
    ProgressView busy;
    busy.busy = true;
    busy.id = 9;
    busy.action = QStringLiteral("execute 1,1:4,3 DVI 3");
    busy.origin = QStringLiteral("window");
    busy.msLeft = 50000;
    busy.msTotal = 60000;
    busy.queued = 1;
    fake.setProgress(busy);
}

PlanOutcome outcomeOf(const QString& word)
{
    if (word == u"done")
        return PlanOutcome::Played;
    if (word == u"error")
        return PlanOutcome::Stopped;
    return PlanOutcome::Dropped;
}

std::optional<LinkState> linkOf(const QString& word)
{
    for (LinkState s : {LinkState::Closed, LinkState::Connecting, LinkState::Open, LinkState::Lost, LinkState::Reconnecting}) {
        if (linkStateName(s) == word)
            return s;
    }
    return std::nullopt;
}

std::optional<wall::MatrixState> matrixOf(const QString& word)
{
    for (wall::MatrixState s : {wall::MatrixState::None, wall::MatrixState::Switched, wall::MatrixState::NotSwitched,
                                wall::MatrixState::Unknown}) {
        if (wall::matrixStateName(s) == word)
            return s;
    }
    return std::nullopt;
}

// What the commands act on; restart makes the panel again.
struct Host {
    test::FakeFrontEndActions& fake;
    test::FakeLinkCommands& link;
    std::function<void()> restart;
    std::unique_ptr<web::WebPanel>& panel;
};

void command(Host& host, const QString& line)
{
    test::FakeFrontEndActions& fake = host.fake;
    const QString verb = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    if (verb == u"calls") {
        for (const QString& c : fake.calls)
            say(QStringLiteral("call ") + c);
    } else if (verb == u"clear") {
        fake.calls.clear();
    } else if (verb == u"text" && words.size() >= 2) {
        fake.setUnitText(words[0].toInt(), words[1].toInt(), rest.section(u' ', 2));
    } else if (verb == u"matrix" && words.size() == 3 && matrixOf(words[2])) {
        for (UnitView u : fake.wall().units) {
            if (u.column == words[0].toInt() && u.row == words[1].toInt()) {
                // As a unit frame leaves it (the grid shows the cell text's first
                // line), so that the face keeps showing the text.
                u.knowledge.text = u.text + QChar(13);
                u.knowledge.source = u.text;
                u.knowledge.matrix = *matrixOf(words[2]);
                fake.setUnit(u);
            }
        }
    } else if (verb == u"wall" && words.size() == 2) {
        fake.setWall(words[0].toInt(), words[1].toInt());
        for (const UnitView& u : fake.wall().units)
            fake.setUnitText(u.column, u.row, QStringLiteral("RGB 1"));
    } else if (verb == u"link" && linkOf(rest)) {
        fake.setLinkState(*linkOf(rest));
    } else if (verb == u"refuse") {
        fake.refusal = rest;
    } else if (verb == u"end" && words.size() >= 2) {
        fake.end(words[0].toULongLong(), outcomeOf(words[1]), rest.section(u' ', 2));
    } else if (verb == u"endlast" && !words.isEmpty() && !fake.open.isEmpty()) {
        fake.end(fake.open.back(), outcomeOf(words[0]), rest.section(u' ', 1));
    } else if (verb == u"progress" && words.size() >= 3) {
        ProgressView p;
        p.busy = true;
        p.id = 1;
        p.msLeft = words[0].toLongLong();
        p.msTotal = words[1].toLongLong();
        p.action = rest.section(u' ', 2);
        p.origin = QStringLiteral("window");
        fake.setProgress(p);
    } else if (verb == u"idle") {
        fake.setProgress({});
    } else if (verb == u"journal") {
        const QStringList f = rest.split(u'|');
        fake.appendJournal({QDateTime::currentDateTime(), f.value(0), f.value(1), f.value(2)});
    } else if (verb == u"scene") {
        fake.chooseScene(rest.toInt());
    } else if (verb == u"language") {
        fake.setLanguage(rest.toInt());
    } else if (verb == u"retry" && words.size() == 1) {
        host.link.waitToRetry(words[0].toInt());
    } else if (verb == u"pair") {
        say(QStringLiteral("pair ") + host.panel->startPairing().url.toString());
    } else if (verb == u"revoke" && !rest.isEmpty()) {
        for (const web::SessionEntry& e : host.panel->sessionList()) {
            if (e.name == rest)
                host.panel->revoke(e.key);
        }
    } else if (verb == u"restart") {
        host.restart();
    } else if (verb == u"gone") {
        host.panel.reset();
    } else if (verb == u"quit") {
        QCoreApplication::quit();
    } else {
        say(QStringLiteral("error unknown command"));
        return;
    }
    say(QStringLiteral("ok"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Where to listen."), QStringLiteral("ADDRESS:PORT"),
                                    QStringLiteral("127.0.0.1:0"));
    const QCommandLineOption token(QStringLiteral("token"), QStringLiteral("The token."), QStringLiteral("TOKEN"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("A wall with texts, scenes and a journal."));
    const QCommandLineOption devices(QStringLiteral("devices"), QStringLiteral("The paired devices' file."),
                                     QStringLiteral("FILE"));
    parser.addOptions({listen, token, demo, devices});
    parser.addHelpOption();
    parser.process(app);

    test::FakeFrontEndActions fake;
    if (parser.isSet(demo))
        fillDemo(fake);
    QString error;
    const auto address = control::parseListenAddress(parser.value(listen), &error);
    if (!address) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    web::WebSettings settings;
    settings.address = *address;
    settings.token = parser.isSet(token) ? parser.value(token).toUtf8()
                                         : QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    settings.devicesFile = parser.value(devices);
    frontends::ClientActions clients(fake);
    test::FakeLinkCommands link(fake);
    std::unique_ptr<web::WebPanel> panel;
    const auto start = [&] {
        panel = std::make_unique<web::WebPanel>(clients, settings);
        panel->setLinkCommands(&link);
        if (!panel->listen(&error)) {
            std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
            return false;
        }
        settings.address.port = panel->port();
        return true;
    };
    if (!start())
        return 1;
    Host host{fake, link, [&] {
                  panel.reset();
                  if (!start())
                      QCoreApplication::exit(1);
              },
              panel};
    say(QStringLiteral("url ") + panel->url().toString());
    say(QStringLiteral("token ") + QString::fromUtf8(settings.token));
    say(QStringLiteral("ready"));

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();  // the harness went away
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                command(host, line);
        }
    });
    return app.exec();
}
