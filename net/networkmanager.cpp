#include "net/networkmanager.h"

#include "platform/clock.h"
#include "net/networkowner.h"
#include "net/protocol.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

void reportStart(const char* what, bool isStarted) {
  std::cout << what << (isStarted ? "successfully " : "not ") << "started!\n";
}

}  // namespace

NetworkManager::NetworkManager(NetworkOwner* owner, uint16_t port) : owner_(owner), port_(port) {}

// The roles are asked again after the messages: one may have taken this
// machine out of the network game.
void NetworkManager::update() {
  connectionLines_.tellHeldBack();
  farewells_.tend(platform::clockMs());
  if (!owner_->isNetworkServer() && !owner_->isNetworkClient()) {
    closeAll();
    return;
  }
  if (serverStarted_ || clientStarted_) poll();
  deliverMessages();
  while (owner_->hasScheduledClose()) closeConnection(owner_->popScheduledClose(), Closing::afterFarewell);
  if (owner_->isNetworkServer()) startServer();
  if (owner_->isNetworkClient()) startClient(owner_->getServerAddress());
}

void NetworkManager::startNetwork() {
  if (networkStarted_) return;
  networkStarted_ = initWinsock();
  reportStart("Network ", networkStarted_);
}

// A failed start is tried again, with its lines, at every update.
void NetworkManager::startServer() {
  startNetwork();
  if (!networkStarted_ || serverStarted_) return;
  serverStarted_ = openServerSocket();
  reportStart("Server ", serverStarted_);
}

void NetworkManager::startClient(const std::string& address) {
  startNetwork();
  if (!networkStarted_ || clientStarted_) return;
  const platform::ConnectState state = connectToServer(address);
  if (state == platform::ConnectState::pending) return;
  clientStarted_ = state == platform::ConnectState::connected;
  reportStart("Client ", clientStarted_);
  if (!clientStarted_) owner_->showNetworkError(NetworkOwner::kServerNotFound);
}

void NetworkManager::closeAll() {
  while (!records_.empty()) closeConnection(0, Closing::afterFarewell);
  clientStarted_ = false;
  connecting_.close();
}

uint16_t NetworkManager::listeningPort() const { return listener_.isOpen() ? platform::boundPort(listener_) : 0; }

// POSIX sockets need no start-up of their own; what is left is the listening
// socket, made on a client too, where it is never bound.
bool NetworkManager::initWinsock() {
  int error = 0;
  listener_ = platform::openStreamSocket(error);
  if (!listener_.isOpen()) std::cout << "Winsock error: WSASocket() failed " << error << "\n";
  return listener_.isOpen();
}

bool NetworkManager::openServerSocket() {
  int error = 0;
  switch (platform::listenOn(listener_, port_, platform::largestBacklog(), error)) {
    case platform::ListenResult::listening:
      return true;
    case platform::ListenResult::bindFailed:
      std::cout << "Winsock error: Binding failed " << error << "\n";
      return false;
    case platform::ListenResult::listenFailed:
      std::cout << "Winsock error: listen failed " << error << "\n";
      return false;
    case platform::ListenResult::nonBlockingFailed:
      std::cout << "ioctlsocket() failed\n";
      return false;
  }
  return false;
}

// Begun at the first call and looked at again at each later one, so the game
// goes on drawing while the connect waits, up to a bound. The address is free
// text: anything but a dotted IPv4 address fails like an unknown server.
platform::ConnectState NetworkManager::connectToServer(const std::string& address) {
  int error = 0;
  platform::ConnectState state;
  if (!connecting_.isOpen()) {
    state = platform::beginConnect(address, port_, connecting_, error);
    connectDeadlineMs_ = platform::clockMs() + kConnectTimeoutMs;
  } else {
    state = platform::checkConnect(connecting_, error);
  }
  const bool isOverdue = platform::clockMs() - connectDeadlineMs_ >= 0;
  if (state == platform::ConnectState::pending && !isOverdue) return state;
  if (state == platform::ConnectState::connected) {
    std::cout << "socket client side connected\n";
    return addConnection(std::move(connecting_)) ? state : platform::ConnectState::failed;
  }
  std::cout << "connecting socket error client\n";
  connecting_.close();
  return platform::ConnectState::failed;
}

// Every queued message moves into its connection's unsent bytes first, so the
// cap on those bounds everything that waits for one peer. Every connection is
// served in this poll, also after another has closed before it.
bool NetworkManager::poll() {
  for (unsigned i = 0; i < records_.size(); ++i) takePending(i, records_[i]->unsent);

  // The listener only while hosting: a machine that once hosted and now
  // joins would take strangers' connections, even as its server's.
  const bool isListening = serverStarted_ && owner_->isNetworkServer();
  std::vector<platform::SocketWatch> watches;
  if (isListening) watches.push_back({&listener_, true, false});
  const std::size_t firstRecord = watches.size();
  for (const auto& record : records_) watches.push_back({&record->socket, true, !record->unsent.empty()});

  int error = 0;
  if (!platform::waitForSockets(watches, 0, error)) {
    std::cout << "Winsock error: select function returned with error " << error << "\n";
    return false;
  }
  const unsigned polledCount = static_cast<unsigned>(records_.size());
  if (isListening && watches[0].isReadable) acceptPending();
  unsigned closedCount = 0;
  for (unsigned k = 0; k < polledCount; ++k) {
    if (!serve(k - closedCount, watches[firstRecord + k])) ++closedCount;
  }
  return true;
}

// As many connections as the game has places for, so that an honest joiner
// gets in during a flood of connects, and a few more, which it turns away, so
// that the backlog moves on while the game is full or racing. The rest waits
// for the next poll: connects coming faster than they are taken cost each
// frame no more than that. A refused connection is closed at once, and the
// poll goes on: a peer reconnecting in a loop must not starve the others.
void NetworkManager::acceptPending() {
  const unsigned tableRoom = kMaxConnections - static_cast<unsigned>(records_.size());
  const unsigned most = std::min(owner_->freePlaces(), tableRoom) + kAcceptMargin;
  for (unsigned taken = 0; taken < most; ++taken) {
    int error = 0;
    platform::Socket accepted = platform::acceptConnection(listener_, error);
    if (!accepted.isOpen()) {
      if (error != 0)
        connectionLines_.line("accept() failed with error", std::cout)
            << "accept() failed with error " << error << "\n";
      return;
    }
    addConnection(std::move(accepted));
  }
}

// False when the connection has closed.
bool NetworkManager::serve(unsigned index, const platform::SocketWatch& watch) {
  if (watch.isReadable && !receive(index)) return false;
  ConnectionRecord& record = *records_[index];
  if (watch.isWritable && !record.unsent.empty() && !send(index)) return false;
  if (record.unsent.size() > kMaxUnsentBytes) {
    printConnectionLine("Send queue full");
    closeConnection(index, Closing::atOnce);
    return false;
  }
  return true;
}

bool NetworkManager::receive(unsigned index) {
  ConnectionRecord& record = *records_[index];
  const platform::Transfer received = platform::receiveSome(record.socket, receiveBuffer_.data(), receiveBuffer_.size());
  switch (received.status) {
    case platform::TransferStatus::done:
      record.packets.append(receiveBuffer_.data(), received.bytes);
      if (record.packets.bufferedBytes() <= kMaxUnreadBytes) return true;
      printConnectionLine("Receive queue full");
      closeConnection(index, Closing::atOnce);
      return false;
    case platform::TransferStatus::wouldBlock:
      return true;
    case platform::TransferStatus::peerClosed:
      closeConnection(index, Closing::atOnce);
      return false;
    case platform::TransferStatus::failed:
      break;
  }
  printConnectionLine("Winsock: Receive failed with error");
  closeConnection(index, Closing::atOnce);
  return false;
}

// One send for everything waiting; what does not fit stays for the next
// writable poll, so the peer's stream never loses or splits a message.
bool NetworkManager::send(unsigned index) {
  ConnectionRecord& record = *records_[index];
  const platform::Transfer sent = platform::sendSome(record.socket, record.unsent.data(), record.unsent.size());
  if (sent.status == platform::TransferStatus::failed) {
    printConnectionLine("Send failed with error");
    closeConnection(index, Closing::atOnce);
    return false;
  }
  record.unsent.erase(record.unsent.begin(), record.unsent.begin() + static_cast<std::ptrdiff_t>(sent.bytes));
  return true;
}

void NetworkManager::takePending(unsigned index, std::vector<uint8_t>& unsent) {
  while (owner_->hasPendingPackets(index)) {
    const MessageBlock message = owner_->popPendingPacket(index);
    unsent.insert(unsent.end(), message.begin(), message.end());
  }
}

// Connection by connection, oldest first within each, each up to its budget
// and up to its first change of scene.
void NetworkManager::deliverMessages() {
  for (unsigned i = 0; i < records_.size(); ++i) {
    PacketBuffer& packets = records_[i]->packets;
    for (unsigned n = 0; n < kMessagesPerFrame && packets.hasPacket(); ++n) {
      MessageBlock message = packets.pop();
      const bool isLastThisFrame = protocol::changesScene(static_cast<char>(message[0]));
      owner_->handleMessage(std::move(message), i);
      if (isLastThisFrame) break;
    }
  }
}

// The record exists before the game is asked, so a connection the game has
// taken is always registered. A refused socket closes on return: its peer
// learns at once instead of after its time-out.
bool NetworkManager::addConnection(platform::Socket socket) {
  if (records_.size() >= kMaxConnections) {
    printConnectionLine("Too many connections, socket closed");
    return false;
  }
  auto record = std::make_unique<ConnectionRecord>();
  records_.reserve(records_.size() + 1);
  if (!owner_->createPlayer()) return false;
  printConnectionLine("Accepted socket");
  record->socket = std::move(socket);
  records_.push_back(std::move(record));
  return true;
}

// An index past the end, from a close asked for twice, is ignored. The
// owner's index still names the connection until it is told.
void NetworkManager::closeConnection(unsigned index, Closing how) {
  if (index >= records_.size()) return;
  std::unique_ptr<ConnectionRecord> record = std::move(records_[index]);
  records_.erase(records_.begin() + index);
  printConnectionLine("Closing socket");
  if (how == Closing::afterFarewell) {
    takePending(index, record->unsent);
    farewells_.add(std::move(record->socket), std::move(record->unsent), platform::clockMs());
  }
  owner_->onConnectionLost(index);
}

// Every connection, honest or not, passes these lines: a stream of connects
// would bury the console in them.
void NetworkManager::printConnectionLine(const std::string& line) {
  connectionLines_.line(line, std::cout) << line << "\n";
}
