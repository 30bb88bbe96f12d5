#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>

namespace qv::ui {

// The two arrow buttons of a stepped setting, with the label that names the
// setting and the group it sits in (if any).
struct ArrowPair {
    QPointer<QLabel> label;
    QPointer<QAbstractButton> lower;
    QPointer<QAbstractButton> higher;
    QPointer<QGroupBox> group = {};
};

// An arrow has no caption: its tooltip says what it steps, in the words its
// label has at the moment ("亮度：减小", "Brightness: decrease").
inline void tipArrows(const QList<ArrowPair>& pairs, bool english)
{
    for (const ArrowPair& p : pairs) {
        if (!p.label || !p.lower || !p.higher)
            continue;
        QString what = p.label->text().trimmed();
        while (what.endsWith(u'：') || what.endsWith(u':'))
            what.chop(1);
        if (p.group && !p.group->title().trimmed().isEmpty())
            what = p.group->title().trimmed() + QStringLiteral(" — ") + what;
        p.lower->setToolTip(what + (english ? QStringLiteral(": decrease") : QStringLiteral("：减小")));
        p.higher->setToolTip(what + (english ? QStringLiteral(": increase") : QStringLiteral("：增大")));
    }
}

}  // namespace qv::ui
