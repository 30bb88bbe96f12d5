/*
 * Holds the pairing state. PairingCodes keeps at most one random code with a deadline, and
 * redeeming it succeeds once. PairedDevices keeps the paired devices, each identified by the
 * SHA-256 hex of its session cookie, and mirrors the list into a JSON file. add, rename and remove
 * rewrite the whole file through save. used writes only when the address moved or the stored last
 * use is a minute old. storedUse_ runs parallel to devices_ by index and records what the file
 * last held. load replaces the list with the file's contents and skips malformed entries.
 */
#include "pairing.h"

#include "control/controlcommand.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace qv::web {

namespace {

// No 0/O or 1/I: the code may be read off the window and typed.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// sizeof counts the terminating NUL, hence the -1. The 32 symbols let bounded(kAlphabetSize)
// choose among them uniformly.
constexpr int kAlphabetSize = sizeof kAlphabet - 1;
static_assert(kAlphabetSize == 32);

// Drops spaces and dashes and uppercases ASCII letters, so "abcd-efgh" becomes "ABCDEFGH". Other
// characters pass through unchanged and then fail the comparison.
QByteArray normalised(QByteArrayView code)
{
    QByteArray out;
    for (char ch : code) {
        if (ch == ' ' || ch == '-')
            continue;
        out += (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    return out;
}

QString randomId()
{
    // 64 random bits written in base 36, which gives a short text id for the window to name a
    // device by.
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

constexpr auto kDateFormat = Qt::ISODate;

}  // namespace

// ---- Codes ----------------------------------------------------------------------------

QString PairingCodes::issue(PairingClock::time_point now)
{
    // kLength symbols from the system generator. Assigning code_ voids whatever code came before.
    QByteArray code(kLength, Qt::Uninitialized);
    for (char& ch : code)
        ch = kAlphabet[QRandomGenerator::system()->bounded(kAlphabetSize)];
    code_ = code;
    expires_ = now + kValidFor;
    return QString::fromLatin1(code_);
}

bool PairingCodes::redeem(QByteArrayView code, PairingClock::time_point now)
{
    if (code_.isEmpty())
        return false;
    // The first attempt after the deadline drops the code, and expiry reports none from then on.
    if (now >= expires_) {
        code_.clear();
        return false;
    }
    // A wrong code leaves the current code live, so the right one can still arrive before the
    // deadline. Only success or expiry clears it.
    if (!control::constantTimeEquals(normalised(code), code_))
        return false;
    // Cleared on success, so the same code can never pair a second device.
    code_.clear();
    return true;
}

std::optional<PairingClock::time_point> PairingCodes::expiry(PairingClock::time_point now) const
{
    if (code_.isEmpty() || now >= expires_)
        return std::nullopt;
    return expires_;
}

// ---- Devices --------------------------------------------------------------------------

PairedDevices::PairedDevices(QString path)
    : path_(std::move(path))
{
}

QString PairedDevices::pathBeside(const QString& configPath)
{
    // An empty config path gives an empty devices path, which keeps the devices in memory only.
    if (configPath.isEmpty())
        return {};
    return QFileInfo(configPath).absoluteDir().filePath(QStringLiteral("webdevices.json"));
}

QByteArray PairedDevices::hashOf(QByteArrayView sessionId)
{
    // The hex form of a SHA-256 digest is 64 characters long, which is the length load requires of
    // tokenHash.
    return QCryptographicHash::hash(sessionId, QCryptographicHash::Sha256).toHex();
}

bool PairedDevices::load(QString* error)
{
    // Both lists are cleared first, so a read that fails leaves no devices.
    devices_.clear();
    storedUse_.clear();
    // A missing file is not an error; it only means nothing has been paired yet.
    if (path_.isEmpty() || !QFileInfo::exists(path_))
        return true;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1: not the paired devices' file").arg(path_);
        return false;
    }
    // A file without a "devices" array yields an empty array and so no devices.
    for (const QJsonValue& v : doc.object().value(u"devices").toArray()) {
        const QJsonObject o = v.toObject();
        PairedDevice d;
        d.id = o.value(u"id").toString();
        d.name = o.value(u"name").toString();
        d.tokenHash = o.value(u"tokenHash").toString().toLatin1();
        d.address = o.value(u"address").toString();
        d.paired = QDateTime::fromString(o.value(u"paired").toString(), kDateFormat);
        d.lastUse = QDateTime::fromString(o.value(u"lastUse").toString(), kDateFormat);
        // Entries without an id, or whose hash is not 64 characters, are skipped silently. Dates
        // that do not parse stay as invalid QDateTimes.
        if (d.id.isEmpty() || d.tokenHash.size() != 64)
            continue;
        devices_ << d;
        // storedUse_ is appended in step with devices_, so index k in one matches index k in the
        // other.
        storedUse_ << d.lastUse;
    }
    return true;
}

bool PairedDevices::save()
{
    // storedUse_ is rebuilt before the write, whether or not the write succeeds, so used measures
    // its minute from this call.
    storedUse_.clear();
    for (const PairedDevice& d : devices_)
        storedUse_ << d.lastUse;
    // With no path, the devices live in memory only, and save reports success.
    if (path_.isEmpty())
        return true;
    QJsonArray list;
    for (const PairedDevice& d : devices_) {
        list.append(QJsonObject{{QStringLiteral("id"), d.id},
                                {QStringLiteral("name"), d.name},
                                {QStringLiteral("tokenHash"), QString::fromLatin1(d.tokenHash)},
                                {QStringLiteral("address"), d.address},
                                {QStringLiteral("paired"), d.paired.toString(kDateFormat)},
                                {QStringLiteral("lastUse"), d.lastUse.toString(kDateFormat)}});
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any step leaves the previous file whole. The && chain stops at the first step that fails.
    QSaveFile f(path_);
    // Owner only from the first byte: the hashes let nobody in, but say who may.
    const bool ok = f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    && f.write(QJsonDocument(QJsonObject{{QStringLiteral("devices"), list}}).toJson()) >= 0 && f.commit();
    writeError_ = ok ? QString() : QStringLiteral("%1: %2").arg(path_, f.errorString());
    // The devices stay paired for this run; after a restart they would have to pair again.
    if (!ok)
        qWarning("paired devices not written: %s", qPrintable(writeError_));
    return ok;
}

PairedDevice PairedDevices::add(QByteArrayView sessionId, const QString& address, const QDateTime& now)
{
    // taken(n) reports whether "Tablet n" is already in use. The loop picks the first free n: with
    // Tablet 1 and Tablet 3 present, the new device becomes Tablet 2. A renamed device frees its
    // number.
    const auto taken = [this](int n) {
        return std::any_of(devices_.begin(), devices_.end(),
                           [name = QStringLiteral("Tablet %1").arg(n)](const PairedDevice& d) { return d.name == name; });
    };
    int n = 1;
    while (taken(n))
        ++n;
    PairedDevice d;
    d.id = randomId();
    d.name = QStringLiteral("Tablet %1").arg(n);
    d.tokenHash = hashOf(sessionId);
    d.address = address;
    d.paired = now;
    d.lastUse = now;
    devices_ << d;
    // The result of save is not checked here; a failure is left in writeError_ and logged.
    save();
    return d;
}

std::optional<PairedDevice> PairedDevices::byToken(QByteArrayView sessionId) const
{
    const QByteArray hash = hashOf(sessionId);
    std::optional<PairedDevice> found;
    // Every entry is compared, each in constant time.
    for (const PairedDevice& d : devices_) {
        // The loop never returns early, and the last match wins. Since hashes come from distinct
        // session ids, at most one device is expected to match.
        if (control::constantTimeEquals(d.tokenHash, hash))
            found = d;
    }
    return found;
}

std::optional<PairedDevice> PairedDevices::byId(const QString& id) const
{
    for (const PairedDevice& d : devices_) {
        if (d.id == id)
            return d;
    }
    return std::nullopt;
}

void PairedDevices::used(const QString& id, const QString& address, const QDateTime& now)
{
    for (qsizetype k = 0; k < devices_.size(); ++k) {
        PairedDevice& d = devices_[k];
        if (d.id != id)
            continue;
        // An empty address keeps the previous one and never counts as a move.
        const bool moved = !address.isEmpty() && address != d.address;
        if (!address.isEmpty())
            d.address = address;
        d.lastUse = now;
        // value(k) returns an invalid QDateTime for an index beyond storedUse_, which forces a
        // write.
        const QDateTime stored = storedUse_.value(k);
        // With a stored 10:00:00, a use at 10:00:59 writes nothing, while one at 10:01:00 writes
        // the file. A new address always writes.
        if (moved || !stored.isValid() || stored.secsTo(now) >= 60)
            save();
        return;
    }
}

bool PairedDevices::rename(const QString& id, const QString& name)
{
    const QString trimmed = name.trimmed();
    // Names made only of whitespace are refused, and the device keeps its name.
    if (trimmed.isEmpty())
        return false;
    for (PairedDevice& d : devices_) {
        if (d.id == id) {
            d.name = trimmed;
            save();
            return true;
        }
    }
    return false;
}

bool PairedDevices::remove(const QString& id)
{
    for (qsizetype k = 0; k < devices_.size(); ++k) {
        if (devices_[k].id == id) {
            // removeAt shifts the later devices down, and save rebuilds storedUse_, so the two
            // lists stay aligned.
            devices_.removeAt(k);
            save();
            return true;
        }
    }
    return false;
}

}  // namespace qv::web
