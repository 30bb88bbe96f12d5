#pragma once

#include "matrix/family.h"

#include <QStringList>

namespace qv::matrix {

// The protocol lists as the operator sees them. A protocol is its position in
// its family's list; the texts are for people (two video rows are both "TMX").
const QStringList& protocolList(Family family);

// The text a list box shows before any row is picked.
QString designText(Family family);

}  // namespace qv::matrix
