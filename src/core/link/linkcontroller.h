#pragma once

#include "link/linksettings.h"
#include "link/networkclient.h"
#include "link/transport.h"
#include "plan/sequencer.h"

#include <QObject>

#include <array>
#include <memory>

namespace qv {

// The link to the wall and the matrices: the three serial port objects (wall,
// video matrix, RGB/DVI matrix) and the network client. It opens and closes
// them as the operator's open and close buttons do, tells the window what to
// show (status text, message boxes, open and connecting state) and is the
// PortRouter through which the sequencer plays plans.
//
// Usage: configure() whenever the communication settings change ("hand the
// names and rates to the ports"), then open() / close(). A serial open is
// done when open() returns. A network open returns at once: isConnecting()
// stays true, and the event loop keeps turning, until the connect succeeds,
// fails or times out (5000 ms); openChanged() tells the outcome.
//
// Writes, resolved when a plan plays them:
//  - Wall: the wall port.
//  - Video: the wall port when the video matrix port is at the wall port's
//    list position, otherwise the video matrix port (so with its linkage off
//    nothing, even when the RGB/DVI port is open on the same COM port).
//  - RgbDvi: the open port object at the RGB/DVI port's list position, so an
//    RGB/DVI port on the wall's or the video matrix's COM port writes there;
//    otherwise its own port.
//  - Net: one message through the network client, if one exists; a failure
//    gives the send-failure message, once per message.
// A write to a port that is not open is dropped without notice.
//
// A line that goes away while open (the peer closed, an adapter pulled) is
// reported once; the whole link is then closed, like the close button, and
// lost() is emitted. Received blocks come from the serial ports only.
class LinkController : public QObject, public PortRouter {
    Q_OBJECT
public:
    // Without a factory the real serial and TCP transports are used.
    explicit LinkController(TransportFactory* factory = nullptr, QObject* parent = nullptr);
    ~LinkController() override;

    void configure(const LinkSettings& settings);
    // The language of the texts produced from now on (0 Chinese, else English).
    void setLanguage(int language);
    const LinkSettings& settings() const { return settings_; }

    // Opens the link the settings choose. Does nothing while the link is open
    // or connecting (the window's buttons prevent it anyway).
    void open();
    // Closes whatever is open and gives the close status text.
    void close();

    bool isOpen() const { return open_; }
    bool isConnecting() const { return connecting_; }
    bool hasNetworkClient() const { return network_ != nullptr; }
    // Why the last open failed, in the words of the port or the connection.
    const QString& lastFailure() const { return lastFailure_; }
    // Whether a write to the port would go anywhere now.
    bool reaches(PortId port) const;
    // Bytes handed to the open lines and not yet taken by the system.
    qint64 bytesToWrite() const;
    // Bytes the system took for the network link that the peer has not acknowledged.
    qint64 bytesUnacknowledged() const { return network_ ? network_->bytesUnacknowledged() : 0; }

    // What the plan builders need to know about the link now.
    WallLink wallLink(bool superAdmin) const;

    void write(PortId port, const QByteArray& bytes) override;
    // The manual console always writes the wall port, whatever the link choice.
    void writeWallPort(const QByteArray& bytes);

    static constexpr int kNetworkConnectTimeoutMs = 5000;
    static inline const QString kErrorCaption = QStringLiteral("错误");

Q_SIGNALS:
    void statusText(const QString& text);  // status bar, first panel
    void openChanged(bool open);
    void connectingChanged(bool connecting);
    // Every message box of the link; the window shows it, the link never does.
    void errorMessage(const QString& caption, const QString& text);
    void received(qv::PortId source, const QByteArray& block);
    void lost(const QString& text);

private:
    enum Slot { WallSlot, VideoSlot, RgbDviSlot, SlotCount };
    struct PortObject {
        Transport* transport = nullptr;
        int position = -1;  // list position it was opened at
    };

    bool english() const { return settings_.language != 0; }
    QString openFailedText() const;
    QString threeNames() const;
    void openSerial();
    void openNetwork();
    struct PortFailure {
        QString name;
        QString reason;
    };
    void openPort(Slot slot, QList<PortFailure>& failures);
    Transport* videoTransport() const;
    void networkConnectFinished(bool ok);
    void lineLost(const QString& messageText, const QString& status);
    void releasePort(Slot slot);
    void releaseAll();
    Transport* openTransportAt(int position) const;
    void setOpen(bool open);
    void setConnecting(bool connecting);

    std::unique_ptr<TransportFactory> ownFactory_;
    TransportFactory* factory_;
    LinkSettings settings_;
    std::array<PortObject, SlotCount> ports_;
    NetworkClient* network_ = nullptr;
    bool open_ = false;
    bool connecting_ = false;
    QString lastFailure_;
};

}  // namespace qv
