#pragma once
// TEMPORARY placeholder in this branch until the real link controller lands.
#include "link/senders.h"
#include "plan/sequencer.h"
#include <QObject>
#include <QStringList>
namespace qv {
struct LinkSettings {
    LinkMode mode = LinkMode::Serial;
    QStringList portNames;
    int wallPort = -1, videoPort = -1, rgbDviPort = -1;
    qint32 wallBaud = 9600, videoBaud = 9600, rgbDviBaud = 9600;
    bool videoLinkage = false, rgbDviLinkage = false;
    QString host, portText;
    int language = 0;
};
class LinkController : public QObject, public PortRouter {
    Q_OBJECT
public:
    using QObject::QObject;
    void configure(const LinkSettings& s) { settings_ = s; }
    void open() { open_ = true; Q_EMIT openChanged(true); }
    void close() { open_ = false; Q_EMIT openChanged(false); }
    bool isOpen() const { return open_; }
    bool isConnecting() const { return false; }
    bool hasNetworkClient() const { return false; }
    WallLink wallLink(bool superAdmin) const { return WallLink{settings_.mode, hasNetworkClient(), superAdmin}; }
    void write(PortId, const QByteArray&) override {}
    void writeWallPort(const QByteArray&) {}
Q_SIGNALS:
    void statusText(const QString& text);
    void openChanged(bool open);
    void connectingChanged(bool connecting);
    void errorMessage(const QString& caption, const QString& text);
    void received(qv::PortId source, const QByteArray& block);
private:
    LinkSettings settings_;
    bool open_ = false;
};
QStringList serialPortNames(const QStringList& extra = {});
}
