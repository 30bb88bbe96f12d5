/*
 * Builds and reads plans. Each Plan method wraps one action in a Step and passes it through add,
 * which drops anything once the last step is a Stop, so a plan holds at most one Stop and it is
 * always last. The free functions print steps as text lines, count sent writes per destination,
 * and turn typed text into an integer or a Stop.
 */
#include "plan/plan.h"

#include "config/configstore.h"

namespace qv {

QString portName(PortId port)
{
    switch (port) {
    case PortId::Wall: return QStringLiteral("wall");
    case PortId::Video: return QStringLiteral("video");
    case PortId::RgbDvi: return QStringLiteral("rgbdvi");
    case PortId::Net: return QStringLiteral("net");
    }
    // A value outside the enum gives an empty name.
    return {};
}

namespace {

Step stepOf(Step::Kind kind, QString text = {}, QString english = {})
{
    Step s;
    s.kind = kind;
    s.text = std::move(text);
    s.english = std::move(english);
    return s;
}

}  // namespace

void Plan::add(Step step)
{
    // Nothing goes out after a Stop.
    if (!stopped())
        steps_.append(std::move(step));
}

void Plan::write(PortId port, QByteArray bytes)
{
    Step s = stepOf(Step::Kind::Write);
    s.port = port;
    s.bytes = std::move(bytes);
    add(std::move(s));
}

void Plan::pause(int ms)
{
    // Zero or negative pauses add no step, so they never reach nominalMs or a timer.
    if (ms <= 0)
        return;
    Step s = stepOf(Step::Kind::Pause);
    s.ms = ms;
    add(std::move(s));
}

void Plan::log(QString text)
{
    add(stepOf(Step::Kind::Log, std::move(text)));
}

void Plan::stop(QString message, QString englishMessage)
{
    add(stepOf(Step::Kind::Stop, std::move(message), std::move(englishMessage)));
}

void Plan::beginUncuttable(QString what, QString englishWhat)
{
    add(stepOf(Step::Kind::UncutBegin, std::move(what), std::move(englishWhat)));
}

void Plan::endUncuttable()
{
    add(stepOf(Step::Kind::UncutEnd));
}

// Steps are copied one at a time, checking before each, so copying ends right after other's Stop,
// and nothing is copied once this plan has stopped.
void Plan::append(const Plan& other)
{
    for (const Step& s : other.steps_) {
        if (stopped())
            return;
        steps_.append(s);
    }
}

qint64 Plan::nominalMs() const
{
    // Only Pause steps count; the time taken to send writes is not included.
    qint64 total = 0;
    for (const Step& s : steps_) {
        if (s.kind == Step::Kind::Pause)
            total += s.ms;
    }
    return total;
}

int Plan::writeCount() const
{
    int n = 0;
    for (const Step& s : steps_)
        n += s.kind == Step::Kind::Write ? 1 : 0;
    return n;
}

// A write counts as done when its index is below stepsTaken; Net and Wall writes both count as
// wall. E.g. [write video, pause, write wall] with stepsTaken 2 gives matrixDone 1 of 1 and
// wallDone 0 of 1.
PlanTally tally(const Plan& plan, int stepsTaken)
{
    PlanTally t;
    const auto& steps = plan.steps();
    for (qsizetype k = 0; k < steps.size(); ++k) {
        if (steps[k].kind != Step::Kind::Write)
            continue;
        const bool matrix = steps[k].port == PortId::Video || steps[k].port == PortId::RgbDvi;
        const bool done = k < stepsTaken;
        (matrix ? t.matrixTotal : t.wallTotal) += 1;
        (matrix ? t.matrixDone : t.wallDone) += done ? 1 : 0;
    }
    return t;
}

QString hexSpaced(const QByteArray& bytes)
{
    // Bytes 0xd5 0x11 give "D5 11"; an empty array gives an empty string.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString formatStep(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Write: return QStringLiteral("write %1 %2").arg(portName(step.port), hexSpaced(step.bytes));
    case Step::Kind::Pause: return QStringLiteral("pause %1").arg(step.ms);
    case Step::Kind::Log: return QStringLiteral("log ") + step.text;
    case Step::Kind::Stop: return QStringLiteral("error ") + step.text;
    case Step::Kind::UncutBegin: return QStringLiteral("uncuttable ") + step.text;
    case Step::Kind::UncutEnd: return QStringLiteral("uncuttable end");
    }
    return {};
}

bool isMarker(const Step& step)
{
    return step.kind == Step::Kind::UncutBegin || step.kind == Step::Kind::UncutEnd;
}

// Uncuttable markers are left out because they send nothing.
QStringList Plan::toLines() const
{
    QStringList lines;
    for (const Step& s : steps_) {
        if (!isMarker(s))
            lines << formatStep(s);
    }
    return lines;
}

// On failure the Stop gets the Chinese message as its text and the English one as its english,
// both ending with "(caption)", which unconvertedSetting matches. The parsed value, or nullopt, is
// returned either way.
std::optional<int> toIntOrStop(Plan& plan, const QString& text, const FieldName& field)
{
    const auto value = parseInteger(text);
    if (!value) {
        const QString message = QStringLiteral("'%1' is not a valid integer value (%2)");
        plan.stop(message.arg(text, field.chinese), message.arg(text, field.english));
    }
    return value;
}

}  // namespace qv
