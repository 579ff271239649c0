#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// TCP over IPv4 for network play. No call ever waits unless it is handed a
// time-out: sockets are non-blocking, and readiness comes from one poll over
// any number of them. Failures carry the system's error number.
namespace platform {

// An open descriptor, closed when the object goes.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int descriptor) : descriptor_(descriptor) {}
  ~Socket() { close(); }
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  void close();

 private:
  int descriptor_ = -1;
};

// A stream socket, neither bound nor connected; closed on failure.
Socket openStreamSocket(int& error);

// The longest queue of connections waiting to be accepted that the system allows.
int largestBacklog();

enum class ListenResult { listening, bindFailed, listenFailed, nonBlockingFailed };
// Binds to every local address at port (0: the kernel picks one), listens
// and turns non-blocking. Allows a quick rebind after the game ends.
ListenResult listenOn(Socket& socket, uint16_t port, int backlog, int& error);
// The local port; 0 for a socket not bound.
uint16_t boundPort(const Socket& socket);

// One waiting connection, non-blocking and sending small writes at once.
// Closed when none waits (error 0) or on failure (error set).
Socket acceptConnection(const Socket& listener, int& error);

enum class ConnectState { pending, connected, failed };
// Starts a connect to a dotted IPv4 address without waiting for it. Failed,
// with error 0, for text that is no such address.
ConnectState beginConnect(const std::string& address, uint16_t port, Socket& socket, int& error);
// How the connect begun on socket stands; a connected socket sends small
// writes at once.
ConnectState checkConnect(const Socket& socket, int& error);

// One socket to watch; the poll fills in the answers. A socket with an
// error or a hung-up peer reads as ready, so the next call reports it.
struct SocketWatch {
  const Socket* socket = nullptr;
  bool wantsRead = false;
  bool wantsWrite = false;
  bool isReadable = false;
  bool isWritable = false;
};
// Waits at most timeoutMs (0: not at all). False on failure.
bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs, int& error);

enum class TransferStatus { done, wouldBlock, peerClosed, failed };
struct Transfer {
  TransferStatus status = TransferStatus::failed;
  std::size_t bytes = 0;
  int error = 0;
};
// At most capacity bytes of what has arrived.
Transfer receiveSome(const Socket& socket, uint8_t* buffer, std::size_t capacity);
// As much of bytes as fits now, often less than count. A peer that has gone
// gives a failure, never a signal.
Transfer sendSome(const Socket& socket, const uint8_t* bytes, std::size_t count);
// No more bytes will be sent: the peer reads the end of the stream after the
// last of them.
void shutdownSending(const Socket& socket);

}  // namespace platform
