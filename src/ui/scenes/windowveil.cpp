#include "scenes/windowveil.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>

#include <utility>

namespace qv::ui {

namespace {

// A window coming back from behind the veil was never closed: its show steps
// (captions, values read again from cfg.ini, its place) belong to an opening
// and would throw away what the operator had typed into it.
class SkipShowSteps : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Show; }
};

}  // namespace

QStringList WindowVeil::windowNames()
{
    return {QStringLiteral("TForm1"), QStringLiteral("TForm4"), QStringLiteral("TForm2"),
            QStringLiteral("TForm3"), QStringLiteral("TForm7"), QStringLiteral("TForm6")};
}

bool WindowVeil::platformBlends()
{
    const QString p = QGuiApplication::platformName();
    return p == u"xcb" || p == u"windows" || p == u"cocoa";
}

void WindowVeil::cover()
{
    if (covered_)
        return;
    covered_ = true;
    const QStringList names = windowNames();
    const bool blends = platformBlends();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!names.contains(w->objectName()))
            continue;
        if (blends) {
            w->setWindowOpacity(0.0);
            faded_ << w;
        } else if (w->isVisible()) {
            w->hide();
            hidden_ << w;
        }
    }
}

void WindowVeil::lift()
{
    if (!covered_)
        return;
    covered_ = false;
    for (const QPointer<QWidget>& w : std::exchange(faded_, {})) {
        if (w)
            w->setWindowOpacity(1.0);
    }
    SkipShowSteps skip;
    for (const QPointer<QWidget>& w : std::exchange(hidden_, {})) {
        if (!w)
            continue;
        w->setProperty(kRestoringProperty, true);
        w->installEventFilter(&skip);
        w->show();
        w->removeEventFilter(&skip);
        w->setProperty(kRestoringProperty, false);
    }
}

}  // namespace qv::ui
