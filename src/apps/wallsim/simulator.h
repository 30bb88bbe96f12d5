#pragma once

#include "endpoints.h"
#include "sim/framedecoder.h"
#include "sim/wallstate.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <map>

namespace qv::sim {

// Ties the endpoints to the decoders and the wall state, and prints one line
// per frame (or matrix arrival): text for people, JSON lines for scripts.
class Simulator : public QObject {
    Q_OBJECT
public:
    Simulator(int rows, int columns, const QString& model, bool json, QTextStream& out, QObject* parent = nullptr);

    // role: "wall" decodes unit frames; "video" and "rgbdvi" only capture.
    void attach(Endpoint* endpoint, const QString& role);
    void printListening(const QString& role, const Endpoint& endpoint);
    void printReady();
    void printState();
    const WallState& wall() const { return wall_; }

    // How long a stream stays silent before a cut frame counts as garbage.
    static constexpr int kSilenceMs = 100;

private:
    struct Stream {
        FrameDecoder decoder;
        std::unique_ptr<QTimer> silence;
    };
    void wallBytes(Endpoint* endpoint, const QString& stream, const QByteArray& bytes);
    void answerQueries(Endpoint* endpoint, const QString& stream, const QList<Decoded>& items);
    void wallSilent(const QString& stream);
    void capture(const QString& role, const QByteArray& bytes);
    void note(const QString& role, const QString& stream, const QString& what);
    void printDecoded(const QList<Decoded>& items);
    void line(const QString& text);
    double now() const { return clock_.nsecsElapsed() / 1e6; }

    WallState wall_;
    bool json_;
    QTextStream& out_;
    QElapsedTimer clock_;
    std::map<QString, Stream> streams_;
};

}  // namespace qv::sim
