#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace qv::sim {

// Where the simulator listens. Every arrival is handed on with the name of
// the stream it came on, so that each stream keeps its own decoder.
class Endpoint : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString where() const = 0;  // "tcp 127.0.0.1:4001", "pty /dev/pts/5"
    // Bytes back to the program on the stream they answer.
    virtual void send(const QString& stream, const QByteArray& bytes) = 0;

Q_SIGNALS:
    void arrived(const QString& stream, const QByteArray& bytes);
    void event(const QString& stream, const QString& what);
};

// A pseudo-terminal: the program opens its slave path as a serial port. The
// simulator keeps the slave open itself, so the program may close and open
// it again as often as it likes.
class PtyEndpoint : public Endpoint {
    Q_OBJECT
public:
    explicit PtyEndpoint(QObject* parent = nullptr);
    ~PtyEndpoint() override;
    bool isValid() const { return master_ >= 0; }
    QString where() const override { return QStringLiteral("pty ") + path_; }
    void send(const QString& stream, const QByteArray& bytes) override;
    const QString& path() const { return path_; }

private:
    void readable();

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

class TcpEndpoint : public Endpoint {
    Q_OBJECT
public:
    explicit TcpEndpoint(QObject* parent = nullptr);
    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return server_.errorString(); }
    QString where() const override;
    void send(const QString& stream, const QByteArray& bytes) override;

private:
    void accept();

    // Before the server: the server deletes its peers' sockets, whose last
    // word (disconnected) still reaches the list.
    QHash<QString, QPointer<QTcpSocket>> peers_;  // by stream name
    QTcpServer server_;
};

}  // namespace qv::sim
