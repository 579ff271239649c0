/*
 * Wraps one TCP socket for a loop that alternates receive and send. Connecting blocks; after that
 * the reads and writes pass MSG_DONTWAIT, so only the poll in receive waits. Both return false for
 * a lost connection, not for a socket that merely has no bytes or no room.
 */
#include "tests/app/peer_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace apptest {

namespace {

constexpr uint16_t kGamePort = 2143;

bool isTransient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

PeerSocket::~PeerSocket() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool PeerSocket::connect() {
  // Kept even when connecting fails; the destructor closes it.
  descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kGamePort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool PeerSocket::receive(wiretest::Bytes& into, int timeoutMs) {
  pollfd watch{descriptor_, POLLIN, 0};
  // A time-out and a failed poll both count as still connected; a close by the other side wakes
  // poll and shows as a recv of 0 below.
  if (poll(&watch, 1, timeoutMs) <= 0) return true;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t count = recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (count > 0) {
      into.insert(into.end(), buffer, buffer + count);
      continue;
    }
    return count < 0 && isTransient(errno);
  }
}

bool PeerSocket::send(wiretest::Bytes& pending) {
  while (!pending.empty()) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t sent = ::send(descriptor_, pending.data(), pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    pending.erase(pending.begin(), pending.begin() + sent);
  }
  return true;
}

}  // namespace apptest
