#include "net/networkmanager.h"

NetworkManager::NetworkManager(SlopeWarden* owner) : owner_(owner) {}

// Sockets open only for a network game, which the game cannot set up yet.
void NetworkManager::update() {}
