/*
 * Parses one line of the remote protocol into a Command, or into the error text sent back to the
 * client. The line is split into words on spaces and tabs, and the first word picks a verb without
 * regard to case. A parser for each verb then checks the word count and the range of each
 * argument, with selections checked against the wall size the caller passes in. The number parser,
 * the token comparison, the echo of a client's word and the reply-line builders live here as well.
 */
#include "control/controlcommand.h"

#include <QList>

namespace qv::control {

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

// Runs of blanks separate words, and leading or trailing blanks produce none, so " scene\tshow  3
// " yields three views into line, which must outlive them.
QList<QByteArrayView> words(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype k = 0;
    while (k < line.size()) {
        while (k < line.size() && isBlankByte(line[k]))
            ++k;
        const qsizetype start = k;
        while (k < line.size() && !isBlankByte(line[k]))
            ++k;
        if (k > start)
            out << line.sliced(start, k - start);
    }
    return out;
}

// The literal is written in lower case, so that "SCENE" and "Scene" both match "scene".
bool sameWord(QByteArrayView word, const char* lower)
{
    return word.compare(QByteArrayView(lower), Qt::CaseInsensitive) == 0;
}

Parsed fail(const QString& text)
{
    return {std::nullopt, text};
}

Parsed accept(Command c)
{
    return {std::move(c), {}};
}

Parsed accept(Verb verb)
{
    Command c;
    c.verb = verb;
    return accept(c);
}

// Refused when the text does not parse, or when its right column or bottom row lies past the wall:
// on a 4-row, 6-column wall, 1,1:7,2 is off the wall because 7 exceeds 6.
std::optional<Selection> selectionOnWall(QByteArrayView word, WallSize wall, QString* error)
{
    const auto s = parseSelectionText(QString::fromLatin1(word));
    if (!s) {
        *error = QStringLiteral("bad selection %1 (want C1,R1:C2,R2)").arg(printable(word));
        return std::nullopt;
    }
    if (s->right > wall.columns || s->bottom > wall.rows) {
        *error = QStringLiteral("selection %1 off the wall (%2 rows, %3 columns)")
                     .arg(printable(word))
                     .arg(wall.rows)
                     .arg(wall.columns);
        return std::nullopt;
    }
    return s;
}

// Both bounds are inclusive; the error names the value asked for, e.g. "bad channel 0 (want 1 to
// 99)".
std::optional<int> numberIn(QByteArrayView word, int low, int high, const char* what, QString* error)
{
    const auto n = parseNumber(word);
    if (!n || *n < low || *n > high) {
        *error = QStringLiteral("bad %1 %2 (want %3 to %4)")
                     .arg(QLatin1String(what), printable(word))
                     .arg(low)
                     .arg(high);
        return std::nullopt;
    }
    return n;
}

Parsed parseScene(const QList<QByteArrayView>& w)
{
    // Exactly three words are accepted; a fourth word is refused rather than ignored.
    if (w.size() != 3)
        return fail(QStringLiteral("usage: scene save|recall|show N"));
    Command c;
    if (sameWord(w[1], "save"))
        c.verb = Verb::SceneSave;
    else if (sameWord(w[1], "recall"))
        c.verb = Verb::SceneRecall;
    else if (sameWord(w[1], "show"))
        c.verb = Verb::SceneShow;
    else
        return fail(QStringLiteral("usage: scene save|recall|show N"));
    QString error;
    const auto n = numberIn(w[2], 1, kMaxScene, "scene", &error);
    if (!n)
        return fail(error);
    c.scene = *n;
    return accept(c);
}

Parsed parseExecute(const QList<QByteArrayView>& w, WallSize wall)
{
    if (w.size() != 4)
        return fail(QStringLiteral("usage: execute C1,R1:C2,R2 SIGNAL CHANNEL"));
    Command c;
    c.verb = Verb::Execute;
    QString error;
    const auto s = selectionOnWall(w[1], wall, &error);
    if (!s)
        return fail(error);
    c.selection = *s;
    // Signal types are short ASCII names; anything else names none of them.
    if (w[2].size() > 16 || printable(w[2]) != QString::fromLatin1(w[2]))
        return fail(QStringLiteral("unknown signal type %1").arg(printable(w[2])));
    // Reaching here means the word equals its printable() form: every byte lies in 0x21 to 0x7E,
    // since any other byte would have become '?', and there are at most 16 of them.
    c.signalType = QString::fromLatin1(w[2]);
    const auto channel = numberIn(w[3], 1, kMaxChannel, "channel", &error);
    if (!channel)
        return fail(error);
    c.channel = *channel;
    return accept(c);
}

Parsed parseFrame(const QList<QByteArrayView>& w, WallSize wall)
{
    if (w.size() != 4)
        return fail(QStringLiteral("usage: frame C1,R1:C2,R2 CMD VALUE"));
    Command c;
    c.verb = Verb::Frame;
    QString error;
    const auto s = selectionOnWall(w[1], wall, &error);
    if (!s)
        return fail(error);
    c.selection = *s;
    // Guarded commands are refused before the value is read, whatever value follows; the refusal
    // shows the byte as two upper-case hex digits, e.g. 10 as 0A.
    const auto command = numberIn(w[2], 0, 255, "command byte", &error);
    if (!command)
        return fail(error);
    if (isGuardedCommand(*command))
        return fail(QStringLiteral("command 0x%1 not allowed remotely")
                        .arg(QString::number(*command, 16).toUpper().rightJustified(2, u'0')));
    const auto value = numberIn(w[3], 0, 255, "value", &error);
    if (!value)
        return fail(error);
    c.command = *command;
    c.value = *value;
    return accept(c);
}

}  // namespace

namespace {

// browse matrix|scene on|off, cycle matrix|scene on|off, schedule on|off
Parsed parseTimed(const QList<QByteArrayView>& w)
{
    using actions::TimedFunction;
    // Schedule takes only on or off, while browse and cycle also take matrix or scene, so on/off
    // is always the last word: w[1] for schedule, w[2] for the rest.
    const bool schedule = sameWord(w[0], "schedule");
    const QString usage = schedule ? QStringLiteral("usage: schedule on|off")
                                   : QStringLiteral("usage: %1 matrix|scene on|off")
                                         .arg(sameWord(w[0], "browse") ? u"browse" : u"cycle");
    const qsizetype want = schedule ? 2 : 3;
    if (w.size() != want)
        return fail(usage);
    Command c;
    c.verb = Verb::Timed;
    const QByteArrayView onOff = w[want - 1];
    if (!sameWord(onOff, "on") && !sameWord(onOff, "off"))
        return fail(usage);
    c.run = sameWord(onOff, "on");
    if (schedule) {
        c.timed = TimedFunction::PowerSchedule;
        return accept(c);
    }
    // Any verb reaching here that is not browse is cycle, since parseLine sends only those three
    // to this parser.
    const bool browse = sameWord(w[0], "browse");
    if (sameWord(w[1], "matrix"))
        c.timed = browse ? TimedFunction::MatrixBrowse : TimedFunction::MatrixCycle;
    else if (sameWord(w[1], "scene"))
        c.timed = browse ? TimedFunction::SceneBrowse : TimedFunction::SceneCycle;
    else
        return fail(usage);
    return accept(c);
}

}  // namespace

// True for the verbs that queue a plan: the scene verbs, execute, power and frame.
bool Command::isAction() const
{
    return verb != Verb::Auth && verb != Verb::Stop && verb != Verb::Status && verb != Verb::Timed
           && verb != Verb::TimedStatus;
}

bool isBlank(QByteArrayView line)
{
    for (char c : line) {
        if (!isBlankByte(c))
            return false;
    }
    return true;
}

// "0x1F" gives 31 and "007" gives 7; "0x" alone is read as decimal and fails on the x. The largest
// results, 9999999 and 0xFFFFFFF (268435455), stay well inside an int.
std::optional<int> parseNumber(QByteArrayView text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text = text.sliced(2);
    }
    // Seven digits at most: no overflow, and far beyond every range asked for.
    if (text.isEmpty() || text.size() > 7)
        return std::nullopt;
    int n = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        n = n * base + digit;
    }
    return n;
}

bool isGuardedCommand(int command)
{
    return command == cmd::GeneralReset || command == cmd::FirmwareUpgrade;
}

Parsed parseLine(QByteArrayView line, WallSize wall)
{
    const QList<QByteArrayView> w = words(line);
    if (w.isEmpty())
        return fail(QStringLiteral("empty line"));
    const QByteArrayView verb = w[0];
    if (sameWord(verb, "auth")) {
        if (w.size() < 2)
            return fail(QStringLiteral("usage: auth TOKEN"));
        // The token is the rest of the line, so that it may hold blanks.
        const qsizetype at = w[1].data() - line.data();
        QByteArrayView rest = line.sliced(at);
        while (!rest.isEmpty() && isBlankByte(rest.back()))
            rest.chop(1);
        Command c;
        c.verb = Verb::Auth;
        c.token = rest.toByteArray();
        return accept(c);
    }
    if (sameWord(verb, "scene"))
        return parseScene(w);
    if (sameWord(verb, "execute"))
        return parseExecute(w, wall);
    if (sameWord(verb, "frame"))
        return parseFrame(w, wall);
    if (sameWord(verb, "power")) {
        if (w.size() == 2 && sameWord(w[1], "on"))
            return accept(Verb::PowerOn);
        if (w.size() == 2 && sameWord(w[1], "off"))
            return accept(Verb::PowerOff);
        return fail(QStringLiteral("usage: power on|off"));
    }
    // Browse, cycle and schedule share one parser, which tells them apart by the first word.
    if (sameWord(verb, "browse") || sameWord(verb, "cycle") || sameWord(verb, "schedule"))
        return parseTimed(w);
    if (sameWord(verb, "timed")) {
        if (w.size() != 1)
            return fail(QStringLiteral("usage: timed"));
        return accept(Verb::TimedStatus);
    }
    if (sameWord(verb, "stop") || sameWord(verb, "status")) {
        if (w.size() != 1)
            return fail(QStringLiteral("usage: %1").arg(sameWord(verb, "stop") ? u"stop" : u"status"));
        return accept(sameWord(verb, "stop") ? Verb::Stop : Verb::Status);
    }
    // An unknown verb is echoed through printable(), so at most 32 visible characters come back.
    return fail(QStringLiteral("unknown command %1").arg(printable(verb)));
}

bool constantTimeEquals(QByteArrayView a, QByteArrayView b)
{
    // Every byte of the longer input is looked at, whatever the other holds.
    const qsizetype n = std::max(a.size(), b.size());
    // A difference in length alone sets a bit, so a shorter input cannot match a longer one even
    // where the zero padding equals the longer one's bytes.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype k = 0; k < n; ++k) {
        const unsigned char x = k < a.size() ? static_cast<unsigned char>(a[k]) : 0;
        const unsigned char y = k < b.size() ? static_cast<unsigned char>(b[k]) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

QString printable(QByteArrayView word)
{
    QString out;
    // Bytes 0x21 to 0x7E pass; space, control and non-ASCII bytes become '?', and a word over 32
    // bytes keeps its first 32 followed by "...".
    for (qsizetype k = 0; k < word.size() && k < 32; ++k) {
        const char c = word[k];
        out += (c >= 0x21 && c < 0x7F) ? QChar(QLatin1Char(c)) : QChar(u'?');
    }
    if (word.size() > 32)
        out += QStringLiteral("...");
    return out;
}

namespace reply {
// "ok 7" answers a queued action with its id; done and stopped later report how that id ended.
QByteArray ok(quint64 id)
{
    return "ok " + QByteArray::number(id);
}
QByteArray done(quint64 id)
{
    return "done " + QByteArray::number(id);
}
QByteArray stopped(quint64 id)
{
    return "stopped " + QByteArray::number(id);
}
QByteArray error(const QString& text)
{
    // toLatin1() turns characters outside Latin-1 into '?'.
    return "error " + text.toLatin1();
}
}  // namespace reply

}  // namespace qv::control
