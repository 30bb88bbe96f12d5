/*
 * A dialog that pairs a tablet and manages web sessions. Its widgets are built once. Each showing
 * asks the panel for a pairing offer, draws its URL as a QR code and starts a one-second clock
 * whose tick shows the seconds left and clears the picture once they run out. The sessions table
 * is rebuilt from panel_.sessionList() when the panel signals a change, every 30 seconds, after a
 * refused rename and after a revoke. Every text is chosen by state_.english() at the time of the
 * call, so retranslate only has to set each text again.
 */
#include "web/webpanelwindow.h"

#include "common/notifier.h"
#include "session/appstate.h"
#include "web/qrimage.h"
#include "webpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv::ui {

namespace {
// Column order of the sessions table; Columns is the count, so Kind up to Columns-1 are the three
// read-only cells that refreshSessions fills from an array.
enum Column { Name, Kind, Address, LastUse, Columns };
// Pixels per QR module, passed as qrImage's scale.
constexpr int kQrScale = 6;
}  // namespace

WebPanelWindow::WebPanelWindow(web::WebPanel& panel, const AppState& state, Notifier& notifier, QWidget* parent)
    : QDialog(parent)
    , panel_(panel)
    , state_(state)
    , notifier_(notifier)
{
    setObjectName(QStringLiteral("WebPanelWindow"));
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("PairingQr"));
    qr_->setAlignment(Qt::AlignCenter);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    url_ = new QLabel(this);
    url_->setObjectName(QStringLiteral("PairingUrl"));
    url_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("PairingCode"));
    // The pairing code is drawn at 1.8 times the label's font size, bold, with 3 pixels between
    // letters.
    QFont big = code_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    code_->setFont(big);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left_ = new QLabel(this);
    left_->setObjectName(QStringLiteral("PairingLeft"));
    newCode_ = new QPushButton(this);
    newCode_->setObjectName(QStringLiteral("NewPairingCode"));

    sessionsTitle_ = new QLabel(this);
    // No rows at first; refreshSessions sets the row count each time it rebuilds.
    sessions_ = new QTableWidget(0, Columns, this);
    sessions_->setObjectName(QStringLiteral("WebSessions"));
    sessions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sessions_->setSelectionMode(QAbstractItemView::SingleSelection);
    sessions_->verticalHeader()->hide();
    sessions_->horizontalHeader()->setStretchLastSection(true);
    sessions_->setMinimumWidth(460);
    revoke_ = new QPushButton(this);
    revoke_->setObjectName(QStringLiteral("RevokeSession"));
    // Off until a row is selected; the selection handler and refreshSessions keep it in step with
    // the selection.
    revoke_->setEnabled(false);

    auto* pairing = new QVBoxLayout;
    pairing->addWidget(qr_);
    pairing->addWidget(code_, 0, Qt::AlignHCenter);
    pairing->addWidget(left_, 0, Qt::AlignHCenter);
    pairing->addWidget(url_, 0, Qt::AlignHCenter);
    pairing->addWidget(hint_);
    pairing->addWidget(newCode_);
    pairing->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(sessionsTitle_);
    list->addWidget(sessions_);
    list->addWidget(revoke_, 0, Qt::AlignRight);
    // The session list gets stretch 1, so extra width goes to it and the pairing column keeps its
    // natural width.
    auto* all = new QHBoxLayout(this);
    all->addLayout(pairing);
    all->addLayout(list, 1);

    connect(newCode_, &QPushButton::clicked, this, &WebPanelWindow::newCode);
    connect(revoke_, &QPushButton::clicked, this, &WebPanelWindow::revokeSelected);
    connect(sessions_, &QTableWidget::itemSelectionChanged, this,
            [this] { revoke_->setEnabled(!sessions_->selectedItems().isEmpty()); });
    // A name edit is sent to the panel under the row's key, kept in Qt::UserRole; edits made while
    // the table is being filled, and edits outside the Name column, are ignored.
    connect(sessions_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != Name)
            return;
        const QString key = item->data(Qt::UserRole).toString();
        if (!panel_.renameDevice(key, item->text()))
            refreshSessions();  // an empty name is not taken: the old one comes back
    });
    // Any change to the set of sessions rebuilds the whole table.
    connect(&panel_, &web::WebPanel::sessionsChanged, this, &WebPanelWindow::refreshSessions);
    lastUses_.setInterval(30000);
    connect(&lastUses_, &QTimer::timeout, this, &WebPanelWindow::refreshSessions);
    // Drives the countdown, one tick per second, from newCode until the code expires.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &WebPanelWindow::tick);
    // Sets every text and fills the table once, before the first showing.
    retranslate();
}

QString WebPanelWindow::text(const char* chinese, const char* english) const
{
    // Both strings are UTF-8 literals; the one for the current language is chosen.
    return state_.english() ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

void WebPanelWindow::retranslate()
{
    setWindowTitle(text("网页面板", "Web panel"));
    hint_->setText(text("用平板的相机扫描二维码，平板即登录网页面板，以后不必再输入令牌。配对码只能用一次，两分钟内有效。",
                        "Scan the QR code with the tablet's camera: the tablet logs in to the web panel and "
                        "needs no token from then on. The code works once, within two minutes."));
    newCode_->setText(text("新配对码", "New code"));
    sessionsTitle_->setText(text("会话（已配对的设备和令牌登录）", "Sessions (paired devices and token logins)"));
    revoke_->setText(text("撤销", "Revoke"));
    sessions_->setHorizontalHeaderLabels({text("设备", "Device"), text("方式", "By"), text("地址", "Address"),
                                          text("最后使用", "Last use")});
    // The countdown line and the table's kind cells and headers are built with text() too, so they
    // are redone here.
    tick();
    refreshSessions();
}

void WebPanelWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing offers a new code, which voids the one shown before.
    newCode();
    refreshSessions();
    lastUses_.start();
    // The layout was sized before the code and its picture were there.
    resize(size().expandedTo(sizeHint()));
}

void WebPanelWindow::newCode()
{
    const web::PairingOffer offer = panel_.startPairing();
    // The full URL, fragment included, is what the QR code encodes; the label below shows it
    // without the fragment, so the fragment reaches the tablet only through the picture.
    shownUrl_ = offer.url.toString();
    // qrImage gives a null image when the URL does not fit a QR code, and the label then shows no
    // picture.
    const QImage image = qrImage(shownUrl_.toUtf8(), kQrScale);
    qr_->setPixmap(QPixmap::fromImage(image));
    // Split after the fourth character: ABCD1234 is shown as ABCD 1234.
    code_->setText(offer.code.left(4) + u' ' + offer.code.mid(4));
    url_->setText(offer.url.toString(QUrl::RemoveFragment));
    // Restarts the clock that tick stops when a code expires.
    clock_.start();
    tick();
}

void WebPanelWindow::tick()
{
    const int left = panel_.pairingSecondsLeft();
    qr_->setEnabled(left > 0);
    code_->setEnabled(left > 0);
    if (left > 0) {
        // Minutes by division and seconds by remainder, padded to two digits: 125 seconds shows as
        // 2:05.
        left_->setText(state_.english() ? QStringLiteral("Valid for %1:%2").arg(left / 60).arg(left % 60, 2, 10, QChar(u'0'))
                                        : QStringLiteral("有效期还剩 %1:%2").arg(left / 60).arg(left % 60, 2, 10, QChar(u'0')));
    } else {
        left_->setText(text("配对码已失效：请点“新配对码”", "The code is no longer valid: click \"New code\""));
        // Ticks end here until newCode starts the clock again; the pixmap is cleared only if one
        // is still set.
        clock_.stop();
        if (!qr_->pixmap().isNull())
            qr_->setPixmap({});
    }
}

void WebPanelWindow::refreshSessions()
{
    // filling_ stays set through the whole rebuild, so the itemChanged handler does not take
    // setItem's changes for renames.
    filling_ = true;
    const QList<web::SessionEntry> entries = panel_.sessionList();
    sessions_->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const web::SessionEntry& e = entries[row];
        auto* name = new QTableWidgetItem(e.name);
        // The key travels with the Name item; rename and revoke both read it from there.
        name->setData(Qt::UserRole, e.key);
        // Only paired devices can be renamed; token sessions keep their name read-only.
        if (!e.paired)
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        sessions_->setItem(row, Name, name);
        const QString kind = e.paired ? text("配对", "paired") : text("令牌", "token");
        // A session never used has an invalid time and gets an empty cell.
        const QString lastUse = e.lastUse.isValid() ? e.lastUse.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
        const QString cells[] = {kind, e.address, lastUse};
        // Kind, Address and LastUse take cells[0], cells[1] and cells[2], all read-only.
        for (int c = Kind; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c - Kind]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            sessions_->setItem(row, c, item);
        }
    }
    sessions_->resizeColumnsToContents();
    // The rebuild can leave no row selected, so Revoke follows the selection that remains.
    revoke_->setEnabled(!sessions_->selectedItems().isEmpty());
    filling_ = false;
}

void WebPanelWindow::revokeSelected()
{
    // With row selection and single selection, the selected items are the cells of one row.
    const QList<QTableWidgetItem*> selected = sessions_->selectedItems();
    if (selected.isEmpty())
        return;
    // The key and the name are read from the row's Name item, whichever cell came first.
    const QTableWidgetItem* name = sessions_->item(selected.front()->row(), Name);
    const QString key = name->data(Qt::UserRole).toString();
    const QString question = state_.english()
                                 ? QStringLiteral("Revoke \"%1\"? Its pages go back to the login at once.").arg(name->text())
                                 : QStringLiteral("撤销“%1”？它的页面将立即回到登录。").arg(name->text());
    // Nothing is revoked unless the operator says yes.
    if (!notifier_.question(this, text("网页面板", "Web panel"), question))
        return;
    panel_.revoke(key);
    // The table is rebuilt at once, so the revoked row goes away.
    refreshSessions();
}

}  // namespace qv::ui
