#pragma once
// A small stand-in for the game object: a role, a real ConnectionTable, and a
// record of everything the network manager tells it.
#include "net/connectiontable.h"
#include "net/networkowner.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace nettest {

class FakeNetworkOwner : public NetworkOwner {
 public:
  bool isServer = false;
  bool isClient = false;
  std::string serverAddress = "127.0.0.1";
  bool acceptsConnections = true;
  unsigned places = 1000;
  ConnectionTable table;
  // Closes asked for besides the table's, by raw index.
  std::deque<unsigned> extraCloses;

  std::vector<std::pair<unsigned, MessageBlock>> received;
  std::vector<unsigned> lostConnections;
  std::vector<int> errors;
  int createPlayerCalls = 0;

  bool isNetworkServer() const override { return isServer; }
  bool isNetworkClient() const override { return isClient; }
  std::string getServerAddress() const override { return serverAddress; }
  unsigned freePlaces() const override { return places; }

  // The host numbers its clients 1, 2, ... in the order they came; a client
  // knows its host as 0.
  bool createPlayer() override {
    ++createPlayerCalls;
    if (!acceptsConnections) return false;
    table.addConnection(isServer ? nextId_++ : 0);
    return true;
  }
  void handleMessage(MessageBlock message, unsigned connection) override {
    received.emplace_back(connection, std::move(message));
  }
  void onConnectionLost(unsigned connection) override {
    lostConnections.push_back(connection);
    table.removeConnection(connection);
  }
  void showNetworkError(int code) override { errors.push_back(code); }

  bool hasPendingPackets(unsigned connection) const override { return table.hasPackets(connection); }
  MessageBlock popPendingPacket(unsigned connection) override { return table.popPacket(connection); }
  bool hasScheduledClose() const override { return !extraCloses.empty() || table.hasScheduledClose(); }
  unsigned popScheduledClose() override {
    if (extraCloses.empty()) return table.popScheduledClose();
    const unsigned index = extraCloses.front();
    extraCloses.pop_front();
    return index;
  }

  std::vector<MessageBlock> messagesFrom(unsigned connection) const {
    std::vector<MessageBlock> messages;
    for (const auto& [from, message] : received)
      if (from == connection) messages.push_back(message);
    return messages;
  }

 private:
  int32_t nextId_ = 1;
};

}  // namespace nettest
