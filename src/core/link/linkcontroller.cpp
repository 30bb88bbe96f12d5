#include "link/linkcontroller.h"
namespace qv {
QStringList serialPortNames(const QStringList& extra) { return extra; }
}
