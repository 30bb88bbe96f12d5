#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv {

// Logical destinations. Where Video and RgbDvi really go (their own port, or
// the wall port when the same COM port is chosen) is decided when played.
enum class PortId { Wall, Video, RgbDvi, Net };

QString portName(PortId port);  // "wall", "video", "rgbdvi", "net"

struct Step {
    enum class Kind { Write, Pause, Log, Stop, UncutBegin, UncutEnd };
    Kind kind = Kind::Log;
    PortId port = PortId::Wall;
    QByteArray bytes;  // Write
    int ms = 0;        // Pause
    QString text;      // Log, Stop; UncutBegin: what must not be cut, for the message when it is
    QString english;   // Stop, UncutBegin: the text for an English interface (empty: the text)

    bool operator==(const Step&) const = default;
};

// What an operator action sends, in order, built from a snapshot of its inputs.
// A Stop ends the plan where the action meets a value it cannot use; the steps
// before it still go out. Nothing can be added after a Stop.
class Plan {
public:
    void write(PortId port, QByteArray bytes);
    void pause(int ms);
    void log(QString text);
    // The message names what the operator typed; the English form is shown
    // when the interface is not Chinese.
    void stop(QString message, QString englishMessage = {});
    // A stretch the operator's stop must not cut (units left half done by
    // it would not work): the stop waits for its end. Only a lost link cuts
    // it. The markers send nothing and are not listed in toLines().
    void beginUncuttable(QString what, QString englishWhat);
    void endUncuttable();
    void append(const Plan& other);

    const QList<Step>& steps() const { return steps_; }
    bool isEmpty() const { return steps_.isEmpty(); }
    bool stopped() const { return !steps_.isEmpty() && steps_.back().kind == Step::Kind::Stop; }
    qint64 nominalMs() const;  // sum of the pauses
    int writeCount() const;

    // One line per step that sends, waits or says something: "write wall D5 11 FF 10 01 AA",
    // "pause 20", "log TEXT", "error TEXT".
    QStringList toLines() const;

    bool operator==(const Plan&) const = default;

private:
    void add(Step step);
    QList<Step> steps_;
};

QString formatStep(const Step& step);
// A step that only marks a place in the plan: it sends nothing and takes no time.
bool isMarker(const Step& step);

// What of a plan has gone out: its writes to the wall (serial or network) and
// to the matrix ports, counted up to a step and in all.
struct PlanTally {
    int wallDone = 0, wallTotal = 0;
    int matrixDone = 0, matrixTotal = 0;
    bool operator==(const PlanTally&) const = default;
};
PlanTally tally(const Plan& plan, int stepsTaken);

// "D5 11 FF" (upper case, one blank between bytes).
QString hexSpaced(const QByteArray& bytes);

// A typed field, as the Chinese and the English interface name it.
struct FieldName {
    QString chinese;
    QString english;
};
// Conversion of a typed field at the moment of use. On failure the plan gets
// a Stop naming the field and the text, and nullopt is returned.
std::optional<int> toIntOrStop(Plan& plan, const QString& text, const FieldName& field);

}  // namespace qv
