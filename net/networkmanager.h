#pragma once
#include "platform/sockets.h"
#include "net/farewells.h"
#include "net/packetbuffer.h"
#include "net/peerlog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NetworkOwner;

// Owns every socket of the program. It decides nothing about the game: it
// asks its owner for the role, the server address, the queued messages and
// the closes, and reports every new connection, every whole message received
// and every closed connection back. Polled once per frame, it never waits.
// Connection i is connection i of the owner's ConnectionTable.
class NetworkManager {
 public:
  static constexpr uint16_t kGamePort = 2143;
  static constexpr unsigned kMaxConnections = 64;
  // Connects a poll takes beyond the places the game and the table have, to
  // be turned away.
  static constexpr unsigned kAcceptMargin = 4;
  // A peer with this much still to send to it has stopped reading, and is
  // taken for lost.
  static constexpr std::size_t kMaxUnsentBytes = std::size_t{1} << 20;
  // A peer that has sent this much more than the game has taken floods it,
  // and is taken for lost.
  static constexpr std::size_t kMaxUnreadBytes = std::size_t{1} << 20;
  // What one connection may hand the game in a frame. Honest play sends a few
  // messages a frame per racer; the rest of a flood waits for later frames,
  // so that one peer cannot slow the frame of every player.
  static constexpr unsigned kMessagesPerFrame = 256;
  // A connect that has not gone through by then has failed.
  static constexpr int32_t kConnectTimeoutMs = 3000;

  // Hosts on port and connects to port; 0 lets the kernel pick the port to
  // host on (listeningPort tells which).
  explicit NetworkManager(NetworkOwner* owner, uint16_t port = kGamePort);
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // The per-frame step, run by the idle callback before the frame is drawn:
  // outside a network game every connection closes; in one, the sockets are
  // polled, every whole message received goes to the owner, the closes it
  // asked for are carried out, and the server or client is started.
  void update();
  void startNetwork();
  void startServer();
  void startClient(const std::string& address);
  // Keeps the listening socket: hosting again needs no new bind.
  void closeAll();

  bool isNetworkStarted() const { return networkStarted_; }
  bool isServerStarted() const { return serverStarted_; }
  bool isClientStarted() const { return clientStarted_; }
  unsigned connectionCount() const { return static_cast<unsigned>(records_.size()); }
  uint16_t listeningPort() const;

 private:
  struct ConnectionRecord {
    platform::Socket socket;
    std::vector<uint8_t> unsent;  // in queue order; a partial send leaves its tail here
    PacketBuffer packets;
  };
  // A connection this machine ends gets its farewell; a broken one is closed at once.
  enum class Closing { atOnce, afterFarewell };

  bool initWinsock();
  bool openServerSocket();
  platform::ConnectState connectToServer(const std::string& address);
  bool poll();
  void acceptPending();
  bool serve(unsigned index, const platform::SocketWatch& watch);
  bool receive(unsigned index);
  bool send(unsigned index);
  void takePending(unsigned index, std::vector<uint8_t>& unsent);
  void deliverMessages();
  bool addConnection(platform::Socket socket);
  void closeConnection(unsigned index, Closing how);
  void printConnectionLine(const std::string& line);

  NetworkOwner* owner_;
  uint16_t port_;
  bool networkStarted_ = false;
  bool serverStarted_ = false;
  bool clientStarted_ = false;
  std::vector<std::unique_ptr<ConnectionRecord>> records_;
  platform::Socket listener_;
  platform::Socket connecting_;
  int32_t connectDeadlineMs_ = 0;
  Farewells farewells_;
  PeerLog connectionLines_;
  // Every receive is handed on before the next, so one buffer serves all.
  std::array<uint8_t, 8192> receiveBuffer_{};
};
