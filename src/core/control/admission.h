#pragma once

// Who may hold one of the remote control's places. Plain state over
// addresses, so that the rule can be checked without sockets.

#include <QByteArray>
#include <QHostAddress>

#include <optional>
#include <vector>

namespace qv::control {

// Names one connection for as long as the server runs; never reused.
using ClientId = quint64;

struct PlaceHolder {
    ClientId id = 0;
    QHostAddress peer;
    bool authorised = false;
};

struct Admission {
    bool admitted = false;
    std::optional<ClientId> replaces;  // the client that gives up its place
};

// Strangers must not keep the room's controller out. One place is kept for
// this machine, and when the places are taken a newcomer takes that of a
// client that has not authorised: from the peer with most such clients, the
// one connected longest. Clients that have authorised keep theirs. `holders`
// are in the order they connected.
Admission admit(const std::vector<PlaceHolder>& holders, const QHostAddress& peer, int maxClients);

}  // namespace qv::control
