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
    return {};
}

void Plan::write(PortId port, QByteArray bytes)
{
    if (stopped())
        return;
    Step s;
    s.kind = Step::Kind::Write;
    s.port = port;
    s.bytes = std::move(bytes);
    steps_.append(std::move(s));
}

void Plan::pause(int ms)
{
    if (stopped() || ms <= 0)
        return;
    Step s;
    s.kind = Step::Kind::Pause;
    s.ms = ms;
    steps_.append(std::move(s));
}

void Plan::log(QString text)
{
    if (stopped())
        return;
    Step s;
    s.kind = Step::Kind::Log;
    s.text = std::move(text);
    steps_.append(std::move(s));
}

void Plan::stop(QString message, QString englishMessage)
{
    if (stopped())
        return;
    Step s;
    s.kind = Step::Kind::Stop;
    s.text = std::move(message);
    s.english = std::move(englishMessage);
    steps_.append(std::move(s));
}

void Plan::beginUncuttable(QString what, QString englishWhat)
{
    if (stopped())
        return;
    Step s;
    s.kind = Step::Kind::UncutBegin;
    s.text = std::move(what);
    s.english = std::move(englishWhat);
    steps_.append(std::move(s));
}

void Plan::endUncuttable()
{
    if (stopped())
        return;
    Step s;
    s.kind = Step::Kind::UncutEnd;
    steps_.append(std::move(s));
}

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

QStringList Plan::toLines() const
{
    QStringList lines;
    for (const Step& s : steps_) {
        if (!isMarker(s))
            lines << formatStep(s);
    }
    return lines;
}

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
