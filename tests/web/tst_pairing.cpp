// Pairing a tablet without sockets: the one-time code (once, two minutes,
// typed loosely, void once a new one is issued) and the paired devices'
// file (hashes only, owner only, read back after a restart).

#include "pairing.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qv::web;
using namespace std::chrono_literals;

namespace {
// A fixed instant on the pairing clock, so every time in these tests is t0 plus an offset.
const PairingClock::time_point t0{std::chrono::hours(100)};
// A fixed wall-clock time for the devices, so that file round trips can be compared exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(8, 30));
// A 64-byte session cookie whose raw bytes must never appear in the file.
const QByteArray kCookie = QByteArray(64, 'c');
}  // namespace

class TestPairing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCodeIsGoodOnceWithinTwoMinutes_data();
    void aCodeIsGoodOnceWithinTwoMinutes();
    void aNewCodeVoidsTheOneBefore();
    void codesAreHardToReadWrong();
    void devicesAreNamedAndFoundByTheirCookie();
    void theFileHoldsHashesOnlyAndOnlyForItsOwner();
    void devicesComeBackFromTheFile();
    void aFileThatIsNotOursIsSaidSo();
};

void TestPairing::aCodeIsGoodOnceWithinTwoMinutes_data()
{
    QTest::addColumn<QString>("typed");  // %1: the code
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("taken");
    QTest::newRow("at once") << "%1" << 0 << true;
    QTest::newRow("just before two minutes") << "%1" << 119'999 << true;
    // The end of the window is exclusive: at exactly 120000 ms the code is refused.
    QTest::newRow("at two minutes") << "%1" << 120'000 << false;
    // Case and separators are ignored: the attempt is the code in lower case with " - " after its
    // fourth character.
    QTest::newRow("lower case, spaced") << "lower-spaced" << 1000 << true;
    QTest::newRow("another code") << "ABCDEFGH" << 1000 << false;
    QTest::newRow("one character short") << "short" << 1000 << false;
    QTest::newRow("empty") << "" << 1000 << false;
}

void TestPairing::aCodeIsGoodOnceWithinTwoMinutes()
{
    QFETCH(QString, typed);
    QFETCH(int, afterMs);
    QFETCH(bool, taken);
    PairingCodes codes;
    const QString code = codes.issue(t0);
    // For the %1 rows this is the issued code itself; the named rows are rebuilt below from the
    // code, and if the random code happens to equal ABCDEFGH, that row tries ABCDEFGJ so it stays
    // wrong.
    QString attempt = typed.arg(code);
    if (typed == u"lower-spaced")
        attempt = code.left(4).toLower() + QStringLiteral(" - ") + code.mid(4).toLower();
    else if (typed == u"short")
        attempt = code.left(PairingCodes::kLength - 1);
    else if (typed == u"ABCDEFGH" && code == typed)
        attempt = QStringLiteral("ABCDEFGJ");
    const auto at = t0 + std::chrono::milliseconds(afterMs);
    // redeem takes bytes, so the attempt is passed as UTF-8.
    QCOMPARE(codes.redeem(attempt.toUtf8(), at), taken);
    if (taken) {
        // Used up: the same code again is refused, however soon.
        QVERIFY(!codes.redeem(code.toUtf8(), at));
        // Once it is redeemed no code is pending, so expiry reports none.
        QVERIFY(!codes.expiry(at));
    } else if (afterMs < 120'000) {
        // A wrong guess leaves the code for the tablet (the throttle stops guessing).
        QCOMPARE(codes.expiry(at), std::optional(t0 + PairingCodes::kValidFor));
        // The real code still works after the wrong guess.
        QVERIFY(codes.redeem(code.toUtf8(), at));
    }
}

void TestPairing::aNewCodeVoidsTheOneBefore()
{
    PairingCodes codes;
    // Before any code is issued, any attempt is refused, even an empty one.
    QVERIFY(!codes.redeem("", t0));
    const QString first = codes.issue(t0);
    QString second = codes.issue(t0 + 10s);
    // Codes are random, so the second is reissued until it differs; otherwise the check that the
    // first is void would prove nothing.
    while (second == first)
        second = codes.issue(t0 + 10s);
    // Issuing the second code voided the first, though the first's own two minutes have not run
    // out.
    QVERIFY(!codes.redeem(first.toUtf8(), t0 + 11s));
    // The new code's two minutes run from its own issue.
    QCOMPARE(codes.expiry(t0 + 11s), std::optional(t0 + 130s));
    // 129 s is inside the second code's window (issued at 10 s, ending at 130 s) although past the
    // first code's 120 s.
    QVERIFY(codes.redeem(second.toUtf8(), t0 + 129s));
}

void TestPairing::codesAreHardToReadWrong()
{
    PairingCodes codes;
    QSet<QString> seen;
    // Each of 200 codes must have kLength characters, all from an alphabet that leaves out I, O, 0
    // and 1.
    for (int k = 0; k < 200; ++k) {
        const QString code = codes.issue(t0);
        QCOMPARE(code.size(), PairingCodes::kLength);
        for (QChar ch : code)
            QVERIFY2(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789").contains(ch), qPrintable(code));
        seen.insert(code);
    }
    QVERIFY(seen.size() > 190);  // 40 random bits each: repeats would mean no randomness
}

void TestPairing::devicesAreNamedAndFoundByTheirCookie()
{
    PairedDevices devices({});  // in memory
    // Names are numbered from 1 in the order devices are added.
    const PairedDevice one = devices.add(QByteArray(64, 'a'), QStringLiteral("10.0.0.5"), kNow);
    const PairedDevice two = devices.add(QByteArray(64, 'b'), QStringLiteral("10.0.0.6"), kNow);
    QCOMPARE(one.name, QStringLiteral("Tablet 1"));
    QCOMPARE(two.name, QStringLiteral("Tablet 2"));
    // Devices are found by the cookie's bytes; an unknown cookie yields nothing.
    QCOMPARE(devices.byToken(QByteArray(64, 'b'))->id, two.id);
    QVERIFY(!devices.byToken(QByteArray(64, 'z')));
    // rename trims the spaces around the name; a name that is only spaces is refused.
    QVERIFY(devices.rename(one.id, QStringLiteral("  值班台平板 ")));
    QCOMPARE(devices.byId(one.id)->name, QStringLiteral("值班台平板"));
    QVERIFY(!devices.rename(one.id, QStringLiteral("   ")));  // a name stays a name
    // A second remove of the same id fails, and the removed device's cookie no longer matches.
    QVERIFY(devices.remove(one.id));
    QVERIFY(!devices.remove(one.id));
    QVERIFY(!devices.byToken(QByteArray(64, 'a')));
    // The first free number is given again.
    QCOMPARE(devices.add(QByteArray(64, 'd'), {}, kNow).name, QStringLiteral("Tablet 1"));
}

void TestPairing::theFileHoldsHashesOnlyAndOnlyForItsOwner()
{
    QTemporaryDir dir;
    // pathBeside places the devices' file in the directory of the given config path.
    const QString path = PairedDevices::pathBeside(dir.filePath(QStringLiteral("cfg.ini")));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    PairedDevices devices(path);
    // A file that is not there yet loads as success, with no devices.
    QVERIFY(devices.load());  // none yet
    PairingCodes codes;
    // A code is issued here only to check below that it never reaches the file.
    const QString code = codes.issue(t0);
    devices.add(kCookie, QStringLiteral("10.0.0.5"), kNow);
    // add writes the file at once; writeError stays empty when the write succeeds.
    QVERIFY(devices.writeError().isEmpty());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner's read and write bits may be set.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.contains(kCookie));
    QVERIFY(!bytes.contains(code.toLatin1()));
    // The file holds hashOf the cookie in place of the cookie.
    QVERIFY(bytes.contains(PairedDevices::hashOf(kCookie)));
    // Written whole: no temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("webdevices.json")});
}

void TestPairing::devicesComeBackFromTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("webdevices.json"));
    QString id;
    {
        PairedDevices before(path);
        id = before.add(kCookie, QStringLiteral("10.0.0.5"), kNow).id;
        before.rename(id, QStringLiteral("Lobby"));
        // A use a minute later, from elsewhere, reaches the file.
        before.used(id, QStringLiteral("10.0.0.9"), kNow.addSecs(60));
    }
    PairedDevices after(path);
    QVERIFY(after.load());
    const auto d = after.byToken(kCookie);
    QVERIFY(d);
    QCOMPARE(d->id, id);
    QCOMPARE(d->name, QStringLiteral("Lobby"));
    QCOMPARE(d->address, QStringLiteral("10.0.0.9"));
    QCOMPARE(d->paired, kNow);
    QCOMPARE(d->lastUse, kNow.addSecs(60));
    // remove writes the file too, so a fresh instance loads an empty list.
    QVERIFY(after.remove(id));
    PairedDevices gone(path);
    QVERIFY(gone.load());
    QVERIFY(gone.list().isEmpty());
}

// A file that is not JSON makes load fail, with the path named in its reason and the list left
// empty.
void TestPairing::aFileThatIsNotOursIsSaidSo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("webdevices.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not json");
    f.close();
    PairedDevices devices(path);
    QString why;
    QVERIFY(!devices.load(&why));
    QVERIFY2(why.contains(path), qPrintable(why));
    QVERIFY(devices.list().isEmpty());
}

QTEST_MAIN(TestPairing)
#include "tst_pairing.moc"
