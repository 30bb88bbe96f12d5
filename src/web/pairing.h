#pragma once

// Tablets paired by a code instead of the token: the one-time code the
// window shows (in a QR code), and the devices paired with it, which keep
// their sessions across restarts of the program.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace qv::web {

using PairingClock = std::chrono::steady_clock;

// One code at a time, good for one pairing within two minutes.
class PairingCodes {
public:
    static constexpr std::chrono::minutes kValidFor{2};
    static constexpr int kLength = 8;

    // A new code; the one before it is void from now on.
    QString issue(PairingClock::time_point now);
    // True once for the code of the moment, before it expires; it is used up then.
    // Case, spaces and dashes do not matter (it may be typed from the window).
    bool redeem(QByteArrayView code, PairingClock::time_point now);
    // The current code's end; none when there is no code left to redeem.
    std::optional<PairingClock::time_point> expiry(PairingClock::time_point now) const;
    void cancel() { code_.clear(); }

private:
    QByteArray code_;
    PairingClock::time_point expires_;
};

struct PairedDevice {
    QString id;            // how the window names it to revoke it; no secret
    QString name;          // "Tablet 1", editable
    QByteArray tokenHash;  // SHA-256 of the session cookie, hex: the cookie itself is kept nowhere
    QString address;       // where it was last used from
    QDateTime paired;
    QDateTime lastUse;
};

// The paired devices, kept in a file of their own beside cfg.ini, written
// whole and atomically, readable by the owner only.
class PairedDevices {
public:
    // An empty path keeps them in memory only.
    explicit PairedDevices(QString path);

    static QString pathBeside(const QString& configPath);
    const QString& path() const { return path_; }

    // What the file holds; false with the reason when it cannot be read (none is kept then).
    bool load(QString* error = nullptr);
    // A new device for a session cookie, named "Tablet N" with the first N free.
    PairedDevice add(QByteArrayView sessionId, const QString& address, const QDateTime& now);
    // The device behind a session cookie.
    std::optional<PairedDevice> byToken(QByteArrayView sessionId) const;
    std::optional<PairedDevice> byId(const QString& id) const;
    // A use from `address` now; the file is written when the address changed
    // or the last use it holds is a minute old.
    void used(const QString& id, const QString& address, const QDateTime& now);
    bool rename(const QString& id, const QString& name);
    bool remove(const QString& id);
    const QList<PairedDevice>& list() const { return devices_; }
    // The last write's trouble; empty after one that worked.
    const QString& writeError() const { return writeError_; }

    static QByteArray hashOf(QByteArrayView sessionId);

private:
    bool save();

    QString path_;
    QList<PairedDevice> devices_;
    QList<QDateTime> storedUse_;  // the last use the file holds, per device
    QString writeError_;
};

// What the panel's requests and the window share of the pairing.
struct Pairing {
    explicit Pairing(QString devicesFile)
        : devices(std::move(devicesFile))
    {
    }
    PairingCodes codes;
    PairedDevices devices;
    std::function<PairingClock::time_point()> now = [] { return PairingClock::now(); };
};

}  // namespace qv::web
