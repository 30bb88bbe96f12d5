// The program's own message boxes: a standing box waits for nobody, and the
// program takes it back once what it reported is over.

#include "common/notifier.h"

#include <QMessageBox>
#include <QTest>

using qv::ui::MessageBoxNotifier;

class TestNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStandingBoxWaitsForNobodyAndIsTakenBack();
};

void TestNotifier::aStandingBoxWaitsForNobodyAndIsTakenBack()
{
    QWidget window;
    window.show();
    MessageBoxNotifier notifier;
    const auto shown = [&window] {
        QStringList texts;
        for (const QMessageBox* box : window.findChildren<QMessageBox*>()) {
            if (box->isVisible())
                texts << box->windowTitle() + u'|' + box->text() + (box->isModal() ? QStringLiteral("|modal") : QString());
        }
        return texts;
    };
    // Back at once, the box up and nothing waiting on it.
    notifier.standingError(&window, QStringLiteral("link lost"), QStringLiteral("错误"), QStringLiteral("first"));
    QCOMPARE(shown(), QStringList{QStringLiteral("错误|first")});
    // The same key replaces it; another key is a box of its own.
    notifier.standingError(&window, QStringLiteral("link lost"), QStringLiteral("Error"), QStringLiteral("second"));
    notifier.standingError(&window, QStringLiteral("other"), QStringLiteral("Error"), QStringLiteral("third"));
    QCOMPARE(shown(), (QStringList{QStringLiteral("Error|second"), QStringLiteral("Error|third")}));
    notifier.withdraw(QStringLiteral("link lost"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Error|third")});
    notifier.withdraw(QStringLiteral("link lost"));  // nothing left under that key
    QCOMPARE(shown(), QStringList{QStringLiteral("Error|third")});
}

QTEST_MAIN(TestNotifier)
#include "tst_notifier.moc"
