/*
 * Gives each Origin the lowercase name that the journal writes in its origin field.
 */
#include "actions/origin.h"

namespace qv::actions {

QString originName(Origin origin)
{
    switch (origin) {
    case Origin::Window: return QStringLiteral("window");
    case Origin::Remote: return QStringLiteral("remote");
    case Origin::Schedule: return QStringLiteral("schedule");
    case Origin::Cycle: return QStringLiteral("cycle");
    case Origin::Browse: return QStringLiteral("browse");
    case Origin::Web: return QStringLiteral("web");
    case Origin::Link: return QStringLiteral("link");
    }
    // Reached only by a value outside the enumeration, which is then named as the window.
    return QStringLiteral("window");
}

}  // namespace qv::actions
