#pragma once

#include <QString>

namespace qv::ui {

// Gives a control its documented name, by which tests and people find it.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace qv::ui
