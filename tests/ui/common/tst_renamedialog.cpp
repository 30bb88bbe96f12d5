// The two rename windows are one class; what each keeps of its own.

#include "common/renamedialog.h"
#include "session/appstate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {
// Maps a data row's window name to its facts: only the exact string "TForm9" picks the scene
// rename facts, and any other name falls through to the channel facts.
const RenameWindowFacts& factsOf(const QString& window)
{
    return window == u"TForm9" ? kSceneRenameWindow : kChannelRenameWindow;
}
}  // namespace

class TestRenameDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titles_data();
    void titles();
    void answers_data();
    void answers();
};

// Each row gives a window, a language number and the title expected after openFor. Languages 0 and
// 1 carry titles of their own, and language 2 shows what each window falls back to.
void TestRenameDialog::titles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    // The opener's title stands where the language names none.
    QTest::newRow("scene, other language") << "TForm9" << 2 << "Rename";
    QTest::newRow("scene, Chinese") << "TForm9" << 0 << "更改名称";
    // For a language without a title, the channel window still shows a fixed title of its own,
    // which differs from its language-0 title. The scene window instead keeps whatever its opener
    // set.
    QTest::newRow("channel, other language") << "TForm14" << 2 << "更改矩阵输入通道";
    QTest::newRow("channel, English") << "TForm14" << 1 << "Change matrix input channel";
    QTest::newRow("channel, Chinese") << "TForm14" << 0 << "更改矩阵名称";
}

void TestRenameDialog::titles()
{
    QFETCH(QString, window);
    QFETCH(int, language);
    QFETCH(QString, title);
    AppState state;
    state.language = language;
    // The dialog reads the shared AppState, so the language assigned just above decides the title.
    // Its object name must equal the row's window name.
    RenameDialog w(state, factsOf(window));
    QCOMPARE(w.objectName(), window);
    // Only the scene rows set a title before openFor, since that set title is what the scene
    // window keeps for language 2. The channel rows expect their title without any being set.
    if (window == u"TForm9")
        w.setWindowTitle(QStringLiteral("Rename"));
    // openFor both retitles the window and fills Edit1 with the passed name; the next two lines
    // check each effect.
    w.openFor(QStringLiteral("Lobby"));
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Lobby"));
}

void TestRenameDialog::answers_data()
{
    QTest::addColumn<QString>("window");
    // The input is either a button clicked by its object name, or Enter or Esc sent as a key press
    // to Edit1.
    QTest::addColumn<QString>("input");  // "Button1", "Button2", or a key in the field
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stillOpen");
    // The scene page closes its window itself once the name is taken.
    QTest::newRow("scene: change") << "TForm9" << "Button1" << true << true;
    QTest::newRow("scene: cancel") << "TForm9" << "Button2" << false << false;
    // On the scene window, Enter and Esc in the field neither emit nor close. On the channel
    // window, Enter acts as Change and Esc as Cancel.
    QTest::newRow("scene: Enter does nothing") << "TForm9" << "Enter" << false << true;
    QTest::newRow("scene: Esc does nothing") << "TForm9" << "Esc" << false << true;
    QTest::newRow("channel: change closes") << "TForm14" << "Button1" << true << false;
    QTest::newRow("channel: cancel") << "TForm14" << "Button2" << false << false;
    QTest::newRow("channel: Enter changes") << "TForm14" << "Enter" << true << false;
    QTest::newRow("channel: Esc closes") << "TForm14" << "Esc" << false << false;
}

void TestRenameDialog::answers()
{
    QFETCH(QString, window);
    QFETCH(QString, input);
    QFETCH(bool, asked);
    QFETCH(bool, stillOpen);
    AppState state;
    RenameDialog w(state, factsOf(window));
    QSignalSpy renamed(&w, &RenameDialog::renameRequested);
    // The stillOpen rows expect isVisible() to be true with no other show call, so openFor is
    // expected to show the window.
    w.openFor(QStringLiteral("3"));
    auto* field = w.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // The field is overwritten after openFor, so the emitted name must be the edited "Camera", not
    // the "3" the dialog was opened with.
    field->setText(QStringLiteral("Camera"));
    if (input == u"Enter")
        QTest::keyClick(field, Qt::Key_Return);
    else if (input == u"Esc")
        QTest::keyClick(field, Qt::Key_Escape);
    else
        w.findChild<QPushButton*>(input)->click();
    // Rows that ask expect exactly one emission, and the rest expect none.
    QCOMPARE(renamed.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(renamed[0][0].toString(), QStringLiteral("Camera"));
    // This is checked on every row. A scene change row expects the window still visible because
    // its closing is left to the scene page.
    QCOMPARE(w.isVisible(), stillOpen);
}

QTEST_MAIN(TestRenameDialog)
#include "tst_renamedialog.moc"
