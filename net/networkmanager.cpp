#include "net/networkmanager.h"

NetworkManager::NetworkManager(NetworkOwner* owner) : owner_(owner) {}

// Sockets open only for a network game, which the game cannot set up yet.
void NetworkManager::update() {}
