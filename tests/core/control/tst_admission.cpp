// Who gets one of the remote control's places when they are taken.

#include "control/admission.h"

#include <QTest>

using namespace qv::control;

namespace {

// "L" a client on this machine, "F" one from elsewhere; lower case: not yet authorised.
// Places are taken in this order, and the elsewhere ones come from 10.0.0.<n>, where n
// follows the letter ("f2"), 1 when none is given.
std::vector<PlaceHolder> holders(const QString& text)
{
    std::vector<PlaceHolder> out;
    ClientId id = 1;
    for (const QString& h : text.split(u' ', Qt::SkipEmptyParts)) {
        PlaceHolder p;
        p.id = id++;
        p.authorised = h[0].isUpper();
        p.peer = h[0].toUpper() == u'L' ? QHostAddress(QHostAddress::LocalHost)
                                       : QHostAddress(QStringLiteral("10.0.0.%1").arg(h.size() > 1 ? h.mid(1) : QStringLiteral("1")));
        out.push_back(p);
    }
    return out;
}

}  // namespace

class TestAdmission : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void places_data();
    void places();
};

void TestAdmission::places_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("newcomer");  // "L" or "F<n>"
    QTest::addColumn<int>("outcome");       // 0 no room, -1 a free place, else the id of the client it replaces
    QTest::newRow("room for anyone") << "F L f" << "F9" << -1;
    QTest::newRow("the last place is this machine's") << "F F F F F F F" << "F9" << 0;
    QTest::newRow("this machine takes it") << "F F F F F F F" << "L" << -1;
    QTest::newRow("all authorised: no room") << "F F F F F F F L" << "L" << 0;
    QTest::newRow("eight strangers: the first gives way") << "f f f f f f f l" << "F9" << 1;
    QTest::newRow("one from this machine waiting, the rest from elsewhere authorised")
        << "F F F F F F F l" << "F9" << 0;
    QTest::newRow("this machine replaces it") << "F F F F F F F l" << "L" << 8;
    QTest::newRow("the peer with most waiting clients gives way")
        << "f2 F f3 f3 F F f3 L" << "F9" << 3;
    QTest::newRow("one from elsewhere short of the kept place: a waiting local client gives way")
        << "F F F F F F l l" << "F9" << 7;
    QTest::newRow("the controller replaces the stranger that waited longest")
        << "F F F f4 f5 F F L" << "F9" << 4;
}

void TestAdmission::places()
{
    QFETCH(QString, taken);
    QFETCH(QString, newcomer);
    QFETCH(int, outcome);
    const QHostAddress peer = newcomer == u"L" ? QHostAddress(QHostAddress::LocalHost)
                                               : QHostAddress(QStringLiteral("10.0.0.%1").arg(newcomer.mid(1)));
    const Admission a = admit(holders(taken), peer, 8);
    QCOMPARE(a.admitted, outcome != 0);
    QCOMPARE(a.replaces.has_value(), outcome > 0);
    if (outcome > 0)
        QCOMPARE(*a.replaces, ClientId(outcome));
}

QTEST_GUILESS_MAIN(TestAdmission)
#include "tst_admission.moc"
