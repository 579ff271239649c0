// What the entries of the network menus do. They only ask the network manager
// for a server or a connection, which arrive with network play; until then
// their entries change nothing.
#include "skicore/game/slopewarden.h"

void SlopeWarden::chooseNetworkGameEntry(Menu*, unsigned) {}

void SlopeWarden::chooseConnectEntry(Menu*, unsigned) {}

void SlopeWarden::chooseLobbyEntry(Menu*, unsigned) {}
