/*
 * Tests the login rules in qv::rights as plain functions. matchCode maps typed text to a Code
 * using five configured codes. loginSteps, logoutSteps and gridKeySteps turn a code or key event
 * and the wall model into a list of UI steps, which describe renders as short phrases so each row
 * can state its expected list. checkPasswordChange, statusText, messageText and
 * passwordChangeMessage give outcomes and run-time texts. ConfigStore is used only to read the
 * default codes.
 */
#include "config/configstore.h"
#include "rights/login.h"

#include <QTest>

using namespace qv;
using namespace qv::rights;

// Lets Code and an optional model be passed through QTest data columns.
Q_DECLARE_METATYPE(qv::rights::Code)
Q_DECLARE_METATYPE(std::optional<qv::wall::Model>)

namespace {

// The codes a cfg.ini without any of their keys gives.
Codes defaultCodes()
{
    const ConfigStore none;
    // The order must follow Codes' fields: administrator, super administrator, subtitle on,
    // subtitle off, page. The first-match rows rely on this order.
    return {none.get(keys::Password), none.get(keys::SuperAdministrator), none.get(keys::SubtitlePassword),
            none.get(keys::SubtitleOffPassword), none.get(keys::PagePassword)};
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codesAreTriedInOrder_data();
    void codesAreTriedInOrder();
    void administratorLogin_data();
    void administratorLogin();
    void superAdministratorLogin_data();
    void superAdministratorLogin();
    void otherCodes_data();
    void otherCodes();
    void logoutEndsWhatTheLoginsGave_data();
    void logoutEndsWhatTheLoginsGave();
    void gridKeys_data();
    void gridKeys();
    void passwordChange_data();
    void passwordChange();
    void runTimeTexts();
};

void TestLogin::codesAreTriedInOrder_data()
{
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Code>("code");
    const Codes d = defaultCodes();
    // Each default code yields its own Code.
    QTest::newRow("default administrator") << d << "580746" << Code::Administrator;
    QTest::newRow("default super administrator") << d << "WELTOP" << Code::SuperAdministrator;
    QTest::newRow("default subtitle on") << d << "qd" << Code::SubtitleOn;
    QTest::newRow("default subtitle off") << d << "tjwq" << Code::SubtitleOff;
    QTest::newRow("default page password") << d << "8152" << Code::Page;
    // Matching is exact: a case change, a prefix or empty text all fail against the defaults.
    QTest::newRow("letter case counts") << d << "weltop" << Code::None;
    QTest::newRow("no partial match") << d << "58074" << Code::None;
    QTest::newRow("empty box") << d << "" << Code::None;
    // When all codes are equal, the earliest field, the administrator, wins.
    QTest::newRow("first match wins") << Codes{"1", "2", "1", "1", "1"} << "1" << Code::Administrator;
    // An empty configured administrator code matches an empty box; empty codes are not skipped.
    QTest::newRow("an empty administrator password takes the empty box")
        << Codes{"", "WELTOP", "qd", "tjwq", "8152"} << "" << Code::Administrator;
    // The subtitle-on code is tried before the subtitle-off code.
    QTest::newRow("subtitle code before the off code") << Codes{"a", "b", "x", "x", "x"} << "x" << Code::SubtitleOn;
}

void TestLogin::codesAreTriedInOrder()
{
    QFETCH(Codes, codes);
    QFETCH(QString, typed);
    QFETCH(Code, code);
    QCOMPARE(matchCode(codes, typed), code);
}

void TestLogin::administratorLogin_data()
{
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<QStringList>("last");
    // Ebony and no model close the login window after the common steps, while Gorse shows
    // TabSheet8 instead and leaves the window open.
    QTest::newRow("EBONY closes the window") << std::optional(wall::Model::Ebony) << QStringList{"close window"};
    QTest::newRow("no model closes the window") << std::optional<wall::Model>() << QStringList{"close window"};
    QTest::newRow("GORSE stays open with the soft-ID page")
        << std::optional(wall::Model::Gorse) << QStringList{"page TabSheet8 shown"};
}

void TestLogin::administratorLogin()
{
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(QStringList, last);
    // The steps every administrator login takes, in this order, before the model-dependent last
    // step.
    const QStringList common{"clear box", "administrator on", "status administrator", "lock login",
                             "enable logout", "enable change password", "refresh", "message administrator in",
                             "page TabSheet5 shown"};
    QCOMPARE(describe(loginSteps(Code::Administrator, model)), common + last);
}

void TestLogin::superAdministratorLogin_data()
{
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<QString>("softId");
    // Only the soft-ID page step differs by model; the rest of the list is fixed.
    QTest::newRow("EBONY hides the soft-ID page") << std::optional(wall::Model::Ebony) << "page TabSheet8 hidden";
    QTest::newRow("GORSE shows it") << std::optional(wall::Model::Gorse) << "page TabSheet8 shown";
}

void TestLogin::superAdministratorLogin()
{
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(QString, softId);
    // No "change password": the super-administrator password is not changed here.
    QCOMPARE(describe(loginSteps(Code::SuperAdministrator, model)),
             (QStringList{"clear box", "administrator on", "status super administrator", "lock login", "enable logout",
                          "refresh", "page TabSheet11 shown", "message super administrator in",
                          "super administrator on", "page TabSheet14 shown", "page TabSheet5 shown", "refresh", "model",
                          softId, "close window"}));
}

void TestLogin::otherCodes_data()
{
    QTest::addColumn<Code>("code");
    QTest::addColumn<QStringList>("steps");
    // Subtitle codes close the window and clear the box last, whereas the administrator logins
    // clear the box first.
    QTest::newRow("subtitle on")
        << Code::SubtitleOn
        << QStringList{"subtitle controls shown", "message subtitle on", "close window", "clear box"};
    QTest::newRow("subtitle off")
        << Code::SubtitleOff
        << QStringList{"subtitle controls hidden", "message subtitle off", "close window", "clear box"};
    // Neither the status nor the administrator flag changes, and no message.
    QTest::newRow("page password")
        << Code::Page
        << QStringList{"page ts1 shown", "page TabSheet8 shown", "page TabSheet19 shown", "page TabSheet16 shown",
                       "page TabSheet14 shown", "page TabSheet18 shown", "super administrator on", "refresh", "model",
                       "page TabSheet10 shown", "close window", "clear box"};
    // A wrong code only shows a message; the window stays open for another try.
    QTest::newRow("wrong code keeps the window") << Code::None << QStringList{"message wrong code"};
}

void TestLogin::otherCodes()
{
    QFETCH(Code, code);
    QFETCH(QStringList, steps);
    // These lists do not depend on the model: Gorse and Ebony give the same steps.
    QCOMPARE(describe(loginSteps(code, wall::Model::Gorse)), steps);
    QCOMPARE(describe(loginSteps(code, wall::Model::Ebony)), steps);
}

void TestLogin::logoutEndsWhatTheLoginsGave_data()
{
    QTest::addColumn<bool>("gridMode");
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<QStringList>("hidden");  // pages the logout hides
    // Every page a login can show; without grid mode the logout hides all of them, in this order.
    const QStringList every{"TabSheet5", "TabSheet11", "TabSheet14", "TabSheet8", "ts1",
                            "TabSheet19", "TabSheet16", "TabSheet18", "TabSheet10"};
    QTest::newRow("logins only") << false << std::optional(wall::Model::Ebony) << every;
    QTest::newRow("logins only, GORSE") << false << std::optional(wall::Model::Gorse) << every;
    // The grid's mode keeps what its key shows; the matrix cycle is a login's only.
    QTest::newRow("the grid's mode") << true << std::optional(wall::Model::Ebony)
                                     << QStringList{"TabSheet5", "TabSheet11"};
    // On Larch the grid's access key shows TabSheet5 (see gridKeys), so only TabSheet11 is hidden.
    // On Ebony it does not, so both are hidden.
    QTest::newRow("the grid's mode, LARCH") << true << std::optional(wall::Model::Larch) << QStringList{"TabSheet11"};
}

void TestLogin::logoutEndsWhatTheLoginsGave()
{
    QFETCH(bool, gridMode);
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(QStringList, hidden);
    const QStringList steps = describe(logoutSteps(gridMode, model));
    const QStringList window{"administrator off", "status operator", "disable logout", "disable change password",
                             "unlock login", "focus close", "enable label"};
    // The logout opens with these seven window steps, in this order.
    QCOMPARE(steps.mid(0, window.size()), window);
    // Without grid mode the logout also ends the super-administrator mode that a login gave.
    QCOMPARE(steps.contains(QStringLiteral("login's super administrator off")), !gridMode);
    QVERIFY(!steps.contains(QStringLiteral("super administrator off")));  // the grid's key alone ends its mode
    // Collects the page steps in order, to compare them with the hidden column.
    QStringList pages;
    for (const QString& s : steps) {
        if (s.startsWith(QStringLiteral("page ")))
            pages << s;
    }
    QStringList expected;
    for (const QString& page : std::as_const(hidden))
        expected << QStringLiteral("page %1 hidden").arg(page);
    QCOMPARE(pages, expected);
    QCOMPARE(steps.last(), QStringLiteral("refresh"));  // after the flags and pages, once
}

void TestLogin::gridKeys_data()
{
    QTest::addColumn<bool>("onRect");
    QTest::addColumn<bool>("accessKey");
    QTest::addColumn<bool>("before");
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<QStringList>("steps");
    // The common end of grid-key handling: the pages are shown or hidden together, then refresh
    // and model, then TabSheet10.
    const QStringList shownAfter{"page TabSheet16 shown", "page TabSheet14 shown", "page TabSheet19 shown",
                                 "page TabSheet21 shown", "page TabSheet18 shown", "refresh", "model",
                                 "page TabSheet10 shown"};
    const QStringList hiddenAfter{"page TabSheet16 hidden", "page TabSheet14 hidden", "page TabSheet19 hidden",
                                  "page TabSheet21 hidden", "page TabSheet18 hidden", "refresh", "model",
                                  "page TabSheet10 hidden"};
    // What the access key on the rectangle does first; Gorse and Larch add their own pages before
    // shownAfter.
    const QStringList on{"super administrator on", "page ts1 shown", "page TabSheet8 shown", "page TabSheet19 shown",
                         "page TabSheet16 shown", "page TabSheet14 shown", "page TabSheet18 shown",
                         "temporary field shown"};
    QTest::newRow("access key") << true << true << false << std::optional(wall::Model::Ebony) << on + shownAfter;
    QTest::newRow("access key, GORSE")
        << true << true << false << std::optional(wall::Model::Gorse)
        << on + QStringList{"page TabSheet8 shown", "page TabSheet14 shown", "page TabSheet5 shown"} + shownAfter;
    QTest::newRow("access key, LARCH")
        << true << true << false << std::optional(wall::Model::Larch)
        << on + QStringList{"page TabSheet14 shown", "page TabSheet5 shown"} + shownAfter;
    // Another key on the rectangle with the flag set turns the mode off and hides its pages.
    QTest::newRow("other key on the rectangle")
        << true << false << true << std::optional(wall::Model::Ebony)
        << QStringList{"super administrator off", "page ts1 hidden", "page TabSheet8 hidden", "page TabSheet17 hidden",
                       "page TabSheet18 hidden", "temporary field hidden"}
               + hiddenAfter;
    // Off the rectangle, the flag from before alone decides between showing and hiding.
    QTest::newRow("elsewhere, flag set") << false << true << true << std::optional(wall::Model::Ebony) << shownAfter;
    QTest::newRow("elsewhere, flag clear") << false << false << false << std::optional(wall::Model::Gorse)
                                           << hiddenAfter;
}

void TestLogin::gridKeys()
{
    QFETCH(bool, onRect);
    QFETCH(bool, accessKey);
    QFETCH(bool, before);
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(QStringList, steps);
    QCOMPARE(describe(gridKeySteps(onRect, accessKey, before, model)), steps);
}

void TestLogin::passwordChange_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<int>("outcome");
    // Only the old password is checked against the current one, and an empty new one is accepted.
    QTest::newRow("changed") << "580746" << "1234" << "1234" << int(PasswordChange::Changed);
    QTest::newRow("empty new password accepted") << "580746" << "" << "" << int(PasswordChange::Changed);
    QTest::newRow("wrong old") << "580747" << "1234" << "1234" << int(PasswordChange::WrongOld);
    QTest::newRow("old is checked first") << "x" << "1" << "2" << int(PasswordChange::WrongOld);
    QTest::newRow("mismatch") << "580746" << "1234" << "1235" << int(PasswordChange::Mismatch);
    QTest::newRow("letter case counts in the old") << "weltop" << "a" << "a" << int(PasswordChange::WrongOld);
}

void TestLogin::passwordChange()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(int, outcome);
    // Rows whose old text starts with w are checked against the upper-case current code, so the
    // lower-case typing fails on case.
    const QString current = old.startsWith(u'w') ? QStringLiteral("WELTOP") : QStringLiteral("580746");
    QCOMPARE(int(checkPasswordChange(current, old, fresh, again)), outcome);
}

void TestLogin::runTimeTexts()
{
    // The system's spacing: a blank on both sides of the colon, which is full width.
    QCOMPARE(statusText(Level::Operator, false), QStringLiteral("操作权限 ： 操作员"));
    // The English texts keep the full-width colon and comma of the Chinese ones.
    QCOMPARE(statusText(Level::SuperAdministrator, true), QStringLiteral("User ： Super Administrator"));
    QCOMPARE(messageText(Message::WrongCode, true), QStringLiteral("Password is wrong，please check and input again!"));
    QCOMPARE(passwordChangeMessage(PasswordChange::Mismatch, false), QStringLiteral("两次输入密码不符，请确认后重新输入"));
}

// Runs the tests without a GUI application; the moc include supplies the slot metadata.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
