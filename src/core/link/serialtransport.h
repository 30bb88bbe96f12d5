#pragma once

#include "link/transport.h"

#include <QSerialPort>
#include <QTimer>

namespace qv {

// A serial line: 8 data bits, no parity, 1 stop bit, no flow control, DTR and
// RTS off. Received bytes are gathered into blocks; a block ends after 100 ms
// of silence (or at 4096 bytes, so a chattering device still gets shown).
//
// A port another program holds (the window and the server on one wall, say)
// is refused as "in use by another program".
//
// When the far end vanishes (a pseudo-terminal's master closed, a USB adapter
// pulled) the port can report read errors over and over; the first read,
// write or resource error closes the port and is reported once.
class SerialTransport : public Transport {
    Q_OBJECT
public:
    static constexpr int kBlockSilenceMs = 100;
    static constexpr int kMaxBlock = 4096;

    SerialTransport(QString portName, qint32 baudRate, QObject* parent = nullptr);
    ~SerialTransport() override;

    bool open() override;
    bool close() override;
    State state() const override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override;
    QString errorString() const override { return error_; }
    QString name() const override { return portName_; }
    qint32 baudRate() const { return baudRate_; }

private:
    bool heldElsewhere() const;
    void readAvailable();
    void endBlock();
    void portError(QSerialPort::SerialPortError error);
    void lineLost(const QString& reason);

    QString portName_;
    qint32 baudRate_;
    QSerialPort port_;
    QTimer silence_;
    QByteArray block_;
    QString error_;
    bool lost_ = false;  // the line went away; the close is on its way
};

}  // namespace qv
