#pragma once

// Who may talk to the panel, judged from a request's own headers.

#include <QByteArrayView>
#include <QString>

namespace qv::web {

// Without a token the panel answers only names of this machine: a page
// elsewhere must not reach it by pointing its own name at 127.0.0.1.
bool hostAllowed(QByteArrayView host, bool tokenSet);

// The page's own origin, as the browser names it in Origin.
QString ownOrigin(QByteArrayView host, bool https);

// An Origin header (as sent) that is the panel's own.
bool sameOrigin(QByteArrayView origin, QByteArrayView host, bool https);

}  // namespace qv::web
