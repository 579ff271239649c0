#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Linux 6.15 and later; the C library's headers may not know it yet.
#ifndef TCP_RTO_MAX_MS
#define TCP_RTO_MAX_MS 44
#endif
// Lowest the kernel takes: a resend at least once a second.
constexpr int kLongestResendWaitMs = 1000;
// The game gives up on a silent peer long before: it decides, not the kernel.
constexpr int kUnacknowledgedLimitMs = 60000;

// Game messages are small and each one matters now: no waiting to fill a
// segment. A link that dropped every packet for seconds (a Wi-Fi hiccup)
// would otherwise send again only at a back-off doubled since the loss: the
// first resend after a drop of 6.2 s came 12.6 s after the drop began, and
// the peer gives up after 15 s of silence. Resends at least once a second
// bring the stream back within a second of the link; so many resends would
// make the kernel give up after some 15 s on its own, unless told a limit.
// A kernel without the first option keeps its own back-off; a failure of
// any of them only costs latency.
void sendAtOnce(const Socket& socket) {
  const int on = 1;
  setsockopt(socket.descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(socket.descriptor(), IPPROTO_TCP, TCP_RTO_MAX_MS, &kLongestResendWaitMs, sizeof kLongestResendWaitMs);
  setsockopt(socket.descriptor(), IPPROTO_TCP, TCP_USER_TIMEOUT, &kUnacknowledgedLimitMs,
             sizeof kUnacknowledgedLimitMs);
}

sockaddr_in ipv4Address(in_addr_t address, uint16_t port) {
  sockaddr_in result;
  std::memset(&result, 0, sizeof result);
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = address;
  result.sin_port = htons(port);
  return result;
}

// Only a whole dotted address: no host names, and nothing after an embedded zero.
bool parseIpv4(const std::string& text, in_addr& address) {
  if (text.find('\0') != std::string::npos) return false;
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

Socket::Socket(Socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

void Socket::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

Socket openStreamSocket(int& error) {
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  error = socket.isOpen() ? 0 : errno;
  return socket;
}

int largestBacklog() { return SOMAXCONN; }

ListenResult listenOn(Socket& socket, uint16_t port, int backlog, int& error) {
  const int fd = socket.descriptor();
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = ipv4Address(htonl(INADDR_ANY), port);
  error = 0;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = errno;
    return ListenResult::bindFailed;
  }
  if (::listen(fd, backlog) != 0) {
    error = errno;
    return ListenResult::listenFailed;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    error = errno;
    return ListenResult::nonBlockingFailed;
  }
  return ListenResult::listening;
}

uint16_t boundPort(const Socket& socket) {
  sockaddr_in address;
  socklen_t size = sizeof address;
  if (getsockname(socket.descriptor(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

// A connection that gave up before it was taken is no failure of the listener.
Socket acceptConnection(const Socket& listener, int& error) {
  int fd;
  do {
    fd = accept4(listener.descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  const int acceptError = fd < 0 ? errno : 0;
  Socket accepted(fd);
  error = wouldBlock(acceptError) || acceptError == ECONNABORTED ? 0 : acceptError;
  if (accepted.isOpen()) sendAtOnce(accepted);
  return accepted;
}

ConnectState beginConnect(const std::string& address, uint16_t port, Socket& socket, int& error) {
  error = 0;
  socket.close();
  in_addr host;
  if (!parseIpv4(address, host)) return ConnectState::failed;
  socket = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.isOpen()) {
    error = errno;
    return ConnectState::failed;
  }
  const sockaddr_in peer = ipv4Address(host.s_addr, port);
  if (connect(socket.descriptor(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
    sendAtOnce(socket);
    return ConnectState::connected;
  }
  // An interrupted connect goes on in the background, like one in progress.
  if (errno == EINPROGRESS || errno == EINTR) return ConnectState::pending;
  error = errno;
  socket.close();
  return ConnectState::failed;
}

ConnectState checkConnect(const Socket& socket, int& error) {
  std::vector<SocketWatch> watch = {{&socket, false, true}};
  error = 0;
  if (!waitForSockets(watch, 0, error)) return ConnectState::failed;
  if (!watch[0].isWritable) return ConnectState::pending;
  int result = 0;
  socklen_t size = sizeof result;
  if (getsockopt(socket.descriptor(), SOL_SOCKET, SO_ERROR, &result, &size) != 0) result = errno;
  if (result != 0) {
    error = result;
    return ConnectState::failed;
  }
  sendAtOnce(socket);
  return ConnectState::connected;
}

// poll, not select: select's descriptor sets are bitmaps that end at
// descriptor 1023, and a game with many files open may get a higher one.
bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs, int& error) {
  std::vector<pollfd> polled(watches.size());
  for (std::size_t i = 0; i < watches.size(); ++i) {
    polled[i].fd = watches[i].socket->descriptor();
    polled[i].events = static_cast<short>((watches[i].wantsRead ? POLLIN : 0) | (watches[i].wantsWrite ? POLLOUT : 0));
  }
  int ready;
  do {
    ready = ::poll(polled.data(), polled.size(), timeoutMs);
  } while (ready < 0 && errno == EINTR);
  error = ready < 0 ? errno : 0;
  for (std::size_t i = 0; i < watches.size(); ++i) {
    const short events = ready < 0 ? 0 : polled[i].revents;
    const bool isBroken = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    watches[i].isReadable = watches[i].wantsRead && ((events & POLLIN) != 0 || isBroken);
    watches[i].isWritable = watches[i].wantsWrite && ((events & POLLOUT) != 0 || isBroken);
  }
  return ready >= 0;
}

Transfer receiveSome(const Socket& socket, uint8_t* buffer, std::size_t capacity) {
  assert(capacity > 0);  // a zero-byte receive would read as the peer's end
  ssize_t count;
  do {
    count = recv(socket.descriptor(), buffer, capacity, 0);
  } while (count < 0 && errno == EINTR);
  if (count > 0) return {TransferStatus::done, static_cast<std::size_t>(count), 0};
  if (count == 0) return {TransferStatus::peerClosed, 0, 0};
  if (wouldBlock(errno)) return {TransferStatus::wouldBlock, 0, 0};
  return {TransferStatus::failed, 0, errno};
}

Transfer sendSome(const Socket& socket, const uint8_t* bytes, std::size_t count) {
  ssize_t sent;
  do {
    sent = send(socket.descriptor(), bytes, count, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent >= 0) return {TransferStatus::done, static_cast<std::size_t>(sent), 0};
  if (wouldBlock(errno)) return {TransferStatus::wouldBlock, 0, 0};
  return {TransferStatus::failed, 0, errno};
}

void shutdownSending(const Socket& socket) { shutdown(socket.descriptor(), SHUT_WR); }

}  // namespace platform
