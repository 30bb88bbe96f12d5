/*
 * Builds a whole ui::Program for a test and drives it through its main window. run() turns
 * RunOptions into ui::ProgramOptions, with the recording notifier and scripted file dialogs, and
 * on request a LinkController over a RecordingTransportFactory. The helpers then look pages and
 * controls up by name and end the test program with qFatal when one is missing.
 */
#include "runningprogram.h"

#include "link/linksettings.h"
#include "plan/sequencer.h"
#include "shell/pagehost.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace qv::test {

int portPosition(const QString& name, const QStringList& extraPorts)
{
    // indexOf is 0-based and gives -1 for a name not listed, so the first port yields 1 and an
    // unlisted one yields 0.
    return int(serialPortNames(extraPorts).indexOf(name)) + 1;
}

RunningProgram::RunningProgram(const ScratchConfig& cfg, RunOptions options)
{
    run(cfg.path(), std::move(options));
}

RunningProgram::~RunningProgram() = default;

void RunningProgram::run(const QString& configPath, RunOptions options)
{
    ui::ProgramOptions o;
    o.configPath = configPath;
    o.executablePath = options.executablePath;
    o.extraPorts = options.extraPorts;
    o.notifier = &notifier;
    o.files = &files;
    o.controlListen = options.controlListen;
    o.webListen = options.webListen;
    if (options.fakeLink) {
        // Both are owned here and handed over as raw pointers; link_ is declared after factory_,
        // so it is destroyed first.
        factory_ = std::make_unique<RecordingTransportFactory>();
        link_ = std::make_unique<LinkController>(factory_.get());
        o.link = link_.get();
    }
    program = std::make_unique<ui::Program>(o);
    if (options.recordSteps) {
        QObject::connect(&program->sequencer(), &Sequencer::stepStarted, &program->sequencer(),
                         [this](const Step& s) { played << formatStep(s); });
    }
    if (options.show)
        main().show();
}

RecordingTransportFactory& RunningProgram::factory() const
{
    if (!factory_)
        qFatal("the program runs on its own link, not a fake one");
    return *factory_;
}

QStringList RunningProgram::portWrites() const
{
    return factory().events(QStringLiteral("write"));
}

bool RunningProgram::idle() const
{
    return !program->sequencer().isBusy();
}

bool RunningProgram::waitIdle() const
{
    // Events keep being processed while it polls, for at most 10 s; a timeout returns false rather
    // than failing the test.
    return QTest::qWaitFor([this] { return idle(); }, 10000);
}

void RunningProgram::setLinkOpen(bool open) const
{
    LinkController& link = program->link();
    if (!open) {
        link.close();
        return;
    }
    // Closing works on any link; only opening needs the recording factory.
    if (!factory_)
        qFatal("setLinkOpen needs the fake link (RunOptions::fakeLink)");
    // The link as configured, its wall port a fake one: plans are built for
    // the link the settings choose, and the frames go nowhere real.
    LinkSettings s = link.settings();
    if (s.mode == LinkMode::Serial) {
        s.portNames = QStringList{QStringLiteral("ttyQVFAKE")};
        s.wallPort = 0;
    } else {
        s.host = QStringLiteral("fake.example");
        s.portText = QStringLiteral("4001");
    }
    link.configure(s);
    link.open();
    // Opening is polled for, up to 2 s, with events processed meanwhile.
    if (!QTest::qWaitFor([&link] { return link.isOpen(); }, 2000))
        qFatal("the fake link did not open");
}

qv::ui::PageName RunningProgram::pageNamed(const char* name)
{
    const auto page = qv::ui::Pages::named(name);
    if (!page)
        qFatal("no page %s", name);
    return *page;
}

QWidget* RunningProgram::showPage(const char* name) const
{
    const qv::ui::PageName page = pageNamed(name);
    main().pages().setPageVisible(page, true);
    main().pages().setCurrent(page);
    return main().pages().page(page);
}

void RunningProgram::click(const char* name) const
{
    click(main(), name);
}

void RunningProgram::click(const QWidget& in, const char* name)
{
    QTest::mouseClick(find<QPushButton>(in, QString::fromLatin1(name)), Qt::LeftButton);
}

void RunningProgram::pick(const char* box, const QString& text) const
{
    auto* b = find<QComboBox>(QString::fromLatin1(box));
    const int i = b->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    b->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted here for the slots that react to the operator.
    Q_EMIT b->activated(i);
}

}  // namespace qv::test
