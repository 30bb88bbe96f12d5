#pragma once

// Starting a front end and saying so on the terminal, the same way for each,
// with or without a window.

#include "frontends/refusal.h"

#include <QUrl>

#include <memory>

namespace qv::frontends {

// `name` is how the terminal calls the front end: "remote control", "web panel".
// "quorvane: <name> not started: <why>" on stderr.
void printRefusal(const QString& name, const Refusal& why);
// "quorvane: <name> at <where>" on stdout.
void printWhere(const QString& name, const QString& where);

// Starts a front end with `start(Refusal*)`, which gives null with the reason
// when it cannot start and with none when it is off. A refusal is printed
// and handed back; a front end that has a url() says where it is.
template <typename Start>
auto startAndReport(const QString& name, Start start, Refusal* refusal)
{
    Refusal why;
    auto frontEnd = start(&why);
    if (frontEnd) {
        if constexpr (requires { frontEnd->url(); })
            printWhere(name, frontEnd->url().toString());
    } else if (!why.isEmpty()) {
        printRefusal(name, why);
    }
    if (refusal)
        *refusal = frontEnd ? Refusal{} : why;
    return frontEnd;
}

}  // namespace qv::frontends
