#include "base/page.h"

#include <QShowEvent>

namespace qv::ui {

Page::Page(const char* objectName, ShellContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    setObjectName(QString::fromLatin1(objectName));
}

void Page::ensureBuilt()
{
    if (built_)
        return;
    built_ = true;
    build();
    if (language_ == 0 || language_ == 1)
        retranslate(language_);
    // Built while already on screen: children made now start hidden, and the
    // page's own show has passed; show them as a first show would have.
    if (isVisible()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide) && !child->isWindow())
                child->show();
        }
    }
}

void Page::applyLanguage(int language)
{
    if (language != 0 && language != 1)
        return;
    language_ = language;
    if (built_)
        retranslate(language);
}

void Page::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

}  // namespace qv::ui
