#pragma once
#include "net/packet.h"

#include <string>

// What the network manager asks of the game and tells it. The manager decides
// nothing about the game; the game never calls the manager. Connection
// indexes are those of the game's ConnectionTable, which the game keeps in
// step through createPlayer and onConnectionLost.
class NetworkOwner {
 public:
  // The error code of a connect that failed.
  static constexpr int kServerNotFound = 1;

  virtual ~NetworkOwner() = default;

  virtual bool isNetworkServer() const = 0;
  virtual bool isNetworkClient() const = 0;
  // Free text, as typed or read from the configuration file.
  virtual std::string getServerAddress() const = 0;

  // A new connection: true when the game takes it, after it has added the
  // connection at the end of its table.
  virtual bool createPlayer() = 0;
  // How many more peers the game would take now.
  virtual unsigned freePlaces() const = 0;
  // One whole message received on a connection, oldest first.
  virtual void handleMessage(MessageBlock message, unsigned connection) = 0;
  // The connection at this index has closed; the later ones move down by one.
  virtual void onConnectionLost(unsigned connection) = 0;
  virtual void showNetworkError(int code) = 0;

  virtual bool hasPendingPackets(unsigned connection) const = 0;
  // The bytes of the oldest queued message.
  virtual MessageBlock popPendingPacket(unsigned connection) = 0;
  virtual bool hasScheduledClose() const = 0;
  // The index of the next connection to close.
  virtual unsigned popScheduledClose() = 0;
};
