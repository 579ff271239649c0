#pragma once
// Raw TCP peers on 127.0.0.1 for socket tests: kernel-picked ports, every wait
// bounded. The knobs that force partial sends and resets are set here, not in
// the game's socket layer, which never needs them.
#include "platform/sockets.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace testsupport {

constexpr int kPeerWaitMs = 2000;

inline bool waitFor(const platform::Socket& socket, bool read, bool write, int timeoutMs = kPeerWaitMs) {
  std::vector<platform::SocketWatch> watch = {{&socket, read, write}};
  int error = 0;
  return platform::waitForSockets(watch, timeoutMs, error) && (watch[0].isReadable || watch[0].isWritable);
}

// A listener on a port the kernel picks.
inline platform::Socket listenOnFreePort(uint16_t& port, int backlog = 5) {
  int error = 0;
  platform::Socket listener = platform::openStreamSocket(error);
  if (platform::listenOn(listener, 0, backlog, error) != platform::ListenResult::listening) listener.close();
  port = platform::boundPort(listener);
  return listener;
}

// A port nobody listens on: bound a moment ago and let go.
inline uint16_t closedPort() {
  uint16_t port = 0;
  listenOnFreePort(port);
  return port;
}

// Connected, or closed when the connect failed or took too long.
inline platform::Socket connectToLoopback(uint16_t port) {
  platform::Socket socket;
  int error = 0;
  platform::ConnectState state = platform::beginConnect("127.0.0.1", port, socket, error);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerWaitMs);
  while (state == platform::ConnectState::pending && std::chrono::steady_clock::now() < deadline) {
    waitFor(socket, false, true, 10);
    state = platform::checkConnect(socket, error);
  }
  if (state != platform::ConnectState::connected) socket.close();
  return socket;
}

inline platform::Socket acceptWithin(const platform::Socket& listener, int timeoutMs = kPeerWaitMs) {
  int error = 0;
  if (!waitFor(listener, true, false, timeoutMs)) return platform::Socket();
  return platform::acceptConnection(listener, error);
}

// Small kernel buffers on either side make every large send a partial one.
inline void shrinkBuffers(int descriptor, int sendBytes, int receiveBytes) {
  setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes);
  setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
}

// The descriptor at the other end of a loopback connection, found among this
// process's own: the way to reach a socket that the code under test owns.
inline int otherEnd(const platform::Socket& socket) {
  sockaddr_in local{}, remote{};
  socklen_t size = sizeof local;
  getsockname(socket.descriptor(), reinterpret_cast<sockaddr*>(&local), &size);
  size = sizeof remote;
  getpeername(socket.descriptor(), reinterpret_cast<sockaddr*>(&remote), &size);
  for (int fd = 0; fd < 4096; ++fd) {
    sockaddr_in theirLocal{}, theirRemote{};
    socklen_t theirSize = sizeof theirLocal;
    if (fd == socket.descriptor() || getsockname(fd, reinterpret_cast<sockaddr*>(&theirLocal), &theirSize) != 0) continue;
    theirSize = sizeof theirRemote;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&theirRemote), &theirSize) != 0) continue;
    if (theirLocal.sin_port == remote.sin_port && theirRemote.sin_port == local.sin_port) return fd;
  }
  return -1;
}

// The close that follows sends a reset instead of an orderly end.
inline void resetOnClose(const platform::Socket& socket) {
  const linger abort = {1, 0};
  setsockopt(socket.descriptor(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// Sends all of bytes, waiting while the peer's buffer is full.
inline bool sendAll(const platform::Socket& socket, const std::vector<uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (!waitFor(socket, false, true)) return false;
    const platform::Transfer t = platform::sendSome(socket, bytes.data() + sent, bytes.size() - sent);
    if (t.status == platform::TransferStatus::failed) return false;
    sent += t.bytes;
  }
  return true;
}

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace testsupport
