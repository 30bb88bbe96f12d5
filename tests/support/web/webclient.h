#pragma once

// Clients of the web panel as a browser or a script would be: plain HTTP
// requests written byte for byte (so that no header is added behind the
// test's back) and a WebSocket with the origin and cookie the test chose.

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTest>
#include <QWebSocket>

#include <optional>

namespace qv::test {

struct HttpResponse {
    int status = 0;  // 0: no answer
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [n, v] : headers) {
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        }
        return {};
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // The session cookie's value from Set-Cookie.
    QByteArray sessionCookie() const
    {
        const QByteArray c = header("Set-Cookie");
        const qsizetype eq = c.indexOf('=');
        const qsizetype end = c.indexOf(';');
        return eq < 0 ? QByteArray() : c.mid(eq + 1, end < 0 ? -1 : end - eq - 1);
    }
};

struct HttpClient {
    quint16 port = 0;
    bool tls = false;
    QHostAddress from;  // the local address to connect from; any when null
    int timeoutMs = 5000;

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port); }

    // One request on a connection of its own. headers: "Name: value" lines.
    HttpResponse request(const QByteArray& method, const QByteArray& path, const QList<QByteArray>& headers = {},
                         const QByteArray& body = {}, bool addHost = true) const
    {
        QByteArray raw = method + ' ' + path + " HTTP/1.1\r\n";
        if (addHost)
            raw += "Host: " + host() + "\r\n";
        for (const QByteArray& h : headers)
            raw += h + "\r\n";
        if (!body.isEmpty() || method == "POST")
            raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        raw += "Connection: close\r\n\r\n" + body;
        return exchange(raw);
    }

    HttpResponse login(const QByteArray& token) const
    {
        return request("POST", "/api/login", {"Content-Type: application/json"},
                       QJsonDocument(QJsonObject{{"token", QString::fromUtf8(token)}}).toJson());
    }
    // A session from the token: its cookie value and its CSRF value. A fixture
    // that cannot log in has nothing to test.
    std::pair<QByteArray, QByteArray> session(const QByteArray& token) const
    {
        const HttpResponse r = login(token);
        if (r.status != 200)
            qFatal("login failed: %d %s", r.status, r.body.constData());
        return {r.sessionCookie(), r.json().value(u"csrf").toString().toLatin1()};
    }

    HttpResponse exchange(const QByteArray& raw) const
    {
        QSslSocket socket;
        if (!from.isNull())
            socket.bind(from);
        // The server runs on this thread: wait with its event loop running, never block it.
        if (tls) {
            socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            if (!QTest::qWaitFor([&] { return socket.isEncrypted(); }, timeoutMs))
                return {};
        } else {
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs))
                return {};
        }
        socket.write(raw);
        QByteArray in;
        (void)QTest::qWaitFor(
            [&] {
                in += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState || complete(in);
            },
            timeoutMs);
        in += socket.readAll();
        return parse(in);
    }

    static bool complete(const QByteArray& in)
    {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const HttpResponse head = parse(in.left(end + 4));
        return in.size() - (end + 4) >= head.header("Content-Length").toLongLong();
    }

    static HttpResponse parse(const QByteArray& in)
    {
        HttpResponse r;
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return r;
        const QList<QByteArray> lines = in.left(end).split('\n');
        const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
        r.status = status.value(1).toInt();
        for (qsizetype k = 1; k < lines.size(); ++k) {
            const qsizetype colon = lines[k].indexOf(':');
            if (colon > 0)
                r.headers.append({lines[k].left(colon).trimmed(), lines[k].mid(colon + 1).trimmed()});
        }
        r.body = in.mid(end + 4);
        return r;
    }
};

struct SocketClient {
    QWebSocket socket;
    QList<QJsonObject> received;
    bool closed = false;

    explicit SocketClient(const QString& origin)
        : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString& text) {
            received << QJsonDocument::fromJson(text.toUtf8()).object();
        });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { closed = true; });
    }

    // True once open and the first state has come; false when closed first.
    bool open(quint16 port, const QByteArray& cookie, const QString& path = QStringLiteral("/ws"))
    {
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", "qv_session=" + cookie);
        socket.open(request);
        state = next("state");
        return state.has_value();
    }
    std::optional<QJsonObject> state;  // the first message, as the page starts from it

    void send(const QJsonObject& message) { socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson())); }

    // The next message of this type, taking it and those before it; none when
    // it did not come in time or the socket closed.
    std::optional<QJsonObject> next(const QString& type, int timeoutMs = 3000)
    {
        return nextOf(QStringList{type}, timeoutMs);
    }
    // The same, for the first of several types.
    std::optional<QJsonObject> nextOf(const QStringList& types, int timeoutMs = 3000)
    {
        std::optional<QJsonObject> found;
        (void)QTest::qWaitFor(
            [&] {
                while (!received.isEmpty()) {
                    const QJsonObject m = received.takeFirst();
                    if (types.contains(m.value(u"type").toString())) {
                        found = m;
                        return true;
                    }
                }
                return closed;
            },
            timeoutMs);
        return found;
    }

    bool waitClosed(int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return closed; }, timeoutMs);
    }
};

// What the page does with a "wall" message (the whole wall) or a "units"
// message (the units that changed, each whole) to the wall it holds.
inline void applyWallMessage(QJsonObject& wall, const QJsonObject& message)
{
    if (message.value(u"type").toString() == u"wall") {
        wall = message;
        wall.remove(QStringLiteral("type"));
        return;
    }
    QJsonArray units = wall.value(u"units").toArray();
    for (const QJsonValue& changed : message.value(u"units").toArray()) {
        for (qsizetype k = 0; k < units.size(); ++k) {
            if (units[k][u"c"] == changed[u"c"] && units[k][u"r"] == changed[u"r"])
                units[k] = changed;
        }
    }
    wall.insert(QStringLiteral("units"), units);
}

}  // namespace qv::test
