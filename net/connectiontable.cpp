/*
 * Keeps the send queues, idle timers and pending closes of the connections, and leaves the actual
 * closing to its caller. Packets enter through enqueue and leave as bytes through popPacket. A
 * close is either asked for at once, in closeNow_, or waits in closeAfterFlush_ until tick finds
 * the queue empty or the wait used up and moves it to closeNow_. The caller then takes an index
 * from popScheduledClose and drops the entry with removeConnection. Both close lists hold handles,
 * which are turned into indices only when needed, because indices shift with each removal.
 */
#include "net/connectiontable.h"

#include "net/packets.h"
#include "net/rawpacket.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <utility>

namespace {

template <typename List, typename Value>
bool holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename List, typename Value>
void eraseAll(List& list, const Value& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <typename List, typename Predicate>
void eraseIf(List& list, Predicate predicate) {
  list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

}  // namespace

// The handle comes from a counter that only grows, so an id used again still gets a fresh handle.
void ConnectionTable::addConnection(int32_t id) {
  connections_.push_back({id, 0.0f, {}, nextHandle_++});
  lost_ = false;
}

int32_t ConnectionTable::removeConnection(unsigned index) {
  if (index >= connections_.size()) return -1;
  // A reference into the vector: the id is copied and both close lists are cleared of the handle
  // before the erase ends its life.
  const Connection& gone = connections_[index];
  const int32_t id = gone.id;
  eraseAll(closeNow_, gone.handle);
  eraseIf(closeAfterFlush_, [&gone](const Farewell& farewell) { return farewell.handle == gone.handle; });
  connections_.erase(connections_.begin() + index);
  return id;
}

// A connection waiting for its farewell to go out would never empty its
// queue while the other players' messages were relayed to it in every frame.
void ConnectionTable::enqueue(int32_t n, std::unique_ptr<Packet> packet) {
  // On a client with own number 3, a packet for 0, the host, goes to the connection with id 3.
  const int32_t id = mapPlayerNum(n);
  if (isBroadcast(id)) {
    for (Connection& connection : connections_) {
      // Each queue needs a packet of its own, since popPacket takes the buffer out of the one it
      // sends.
      if (!isFlushing(connection.handle)) connection.queue.push_back(std::make_unique<RawPacket>(*packet));
    }
    return;
  }
  const int index = find(id);
  if (index >= 0 && !isFlushing(connections_[index].handle)) connections_[index].queue.push_back(std::move(packet));
}

MessageBlock ConnectionTable::popPacket(unsigned index) {
  if (!hasPackets(index)) return {};
  auto& queue = connections_[index].queue;
  // The bytes are taken out first, because pop_front destroys the packet.
  MessageBlock bytes = queue.front()->takeBuffer();
  queue.pop_front();
  return bytes;
}

bool ConnectionTable::hasPackets(unsigned index) const {
  return index < connections_.size() && !connections_[index].queue.empty();
}

void ConnectionTable::scheduleClose(int32_t n) {
  const int index = find(mapPlayerNum(n));
  if (index >= 0) closeNow(connections_[index].handle);
}

void ConnectionTable::scheduleCloseAll() {
  for (const Connection& connection : connections_) closeNow(connection.handle);
}

void ConnectionTable::closeAfterFlush(int32_t n) {
  const int index = find(mapPlayerNum(n));
  if (index < 0) return;
  startFarewell(connections_[index].handle);
}

// 0 is also a valid index, so hasScheduledClose has to be asked first. The index holds only until
// the next removal.
unsigned ConnectionTable::popScheduledClose() {
  if (closeNow_.empty()) return 0;
  const int index = findHandle(closeNow_.front());
  closeNow_.erase(closeNow_.begin());
  assert(index >= 0);  // a removed connection takes its closes along
  return static_cast<unsigned>(index);
}

// The handle stays the same, so closes already asked for still reach the renamed connection.
void ConnectionTable::renameId(int32_t oldId, int32_t newId) {
  const int index = find(oldId);
  if (index >= 0) connections_[index].id = newId;
}

unsigned ConnectionTable::indexOf(int32_t id) const {
  const int index = find(id);
  return index >= 0 ? static_cast<unsigned>(index) : 0;
}

void ConnectionTable::resetIdleTimer(int32_t id) {
  const int index = find(id);
  if (index >= 0) connections_[index].idleTime = 0.0f;
}

int32_t ConnectionTable::mapPlayerNum(int32_t n) const {
  if (n == 0) return ownNum_;
  if (n == ownNum_) return 0;
  return n;
}

void ConnectionTable::tick(float dt, bool isServer) {
  // The waits grow before new farewells are added below, so one that starts in this tick begins at
  // 0 and gets its full time.
  for (Farewell& farewell : closeAfterFlush_) farewell.waited += dt;
  for (unsigned index = 0; index < connections_.size(); ++index) {
    Connection& connection = connections_[index];
    connection.idleTime += dt;
    // A timer at exactly 15 seconds is still within the limit. Without the flushing test a waiting
    // connection would get another farewell in every tick.
    if (connection.idleTime > kIdleTimeout && !isFlushing(connection.handle)) timeOut(index, isServer);
  }
  // A connection that timed out just above has its farewell queued and no wait yet, so it stays
  // open past this call.
  closeFlushed();
}

int ConnectionTable::find(int32_t id) const {
  for (std::size_t i = 0; i < connections_.size(); ++i)
    if (connections_[i].id == id) return static_cast<int>(i);
  return -1;
}

// Gives the position at this moment; it may be out of date after a removeConnection.
int ConnectionTable::findHandle(Handle handle) const {
  for (std::size_t i = 0; i < connections_.size(); ++i)
    if (connections_[i].handle == handle) return static_cast<int>(i);
  return -1;
}

bool ConnectionTable::isFlushing(Handle handle) const {
  return std::any_of(closeAfterFlush_.begin(), closeAfterFlush_.end(),
                     [handle](const Farewell& farewell) { return farewell.handle == handle; });
}

void ConnectionTable::startFarewell(Handle handle) {
  if (!isFlushing(handle)) closeAfterFlush_.push_back({handle, 0.0f});
}

// A handle is listed at most once, so asking twice for the same close yields one index from
// popScheduledClose.
void ConnectionTable::closeNow(Handle handle) {
  if (!holds(closeNow_, handle)) closeNow_.push_back(handle);
}

// The farewell goes to this very connection, whatever its id, and only once:
// the timer keeps growing while the connection waits to close.
void ConnectionTable::timeOut(unsigned index, bool isServer) {
  Connection& connection = connections_[index];
  auto farewell = std::make_unique<ErrorPacket>();
  farewell->set(0, kTimeOutError);
  // Queued directly, as enqueue would map the number and look the connection up by id.
  connection.queue.push_back(std::move(farewell));
  startFarewell(connection.handle);
  if (!isServer) lost_ = true;
  std::clog << "Connection timed out! Socket: " << index << " // PlayerNum: " << connection.id << "\n";
}

// A removed entry's place is taken by the last, which is looked at next. A
// peer that reads nothing keeps its queue full: its wait is bounded.
void ConnectionTable::closeFlushed() {
  for (std::size_t k = 0; k < closeAfterFlush_.size();) {
    const Farewell& farewell = closeAfterFlush_[k];
    const int index = findHandle(farewell.handle);
    assert(index >= 0);  // a removed connection takes its closes along
    if (!connections_[index].queue.empty() && farewell.waited < kFarewellWait) {
      ++k;
      continue;
    }
    // The handle is passed on before the next line overwrites the entry that farewell refers to.
    closeNow(farewell.handle);
    closeAfterFlush_[k] = closeAfterFlush_.back();
    closeAfterFlush_.pop_back();
  }
}
