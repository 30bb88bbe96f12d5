#pragma once

#include <QString>

namespace qv::frontends {

// Why a front end did not start, for the terminal and for the operator's box.
struct Refusal {
    QString english;
    QString chinese;
    bool isEmpty() const { return english.isEmpty(); }
};

}  // namespace qv::frontends
