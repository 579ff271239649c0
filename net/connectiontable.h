#pragma once
#include "net/packet.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// The game's side of every connection: per connection its id (the number
// under which this machine's player list knows the player at the other end),
// an idle timer and the queue of packets to send; besides them the closes
// asked for, this machine's own player number and the lost flag. Connection i
// here is connection i of the network manager: both gain an entry at the end
// when a connection opens and lose the entry at i when it closes.
//
// Player numbers: the host's list is the reference. A client keeps itself at
// index 0 of its list and the host at the index of its own number, and
// mapPlayerNum swaps these two. Id 8 addresses every connection; ids from 9 up
// belong to connections that are being turned away.
//
// Closes are requests the network manager carries out at its next update.
// They hold a handle that no other connection ever gets, so a close stays with
// its connection while others close or are renumbered before it.
class ConnectionTable {
 public:
  static constexpr int32_t kBroadcast = 8;
  // A peer silent for longer than this, in seconds, is given up.
  static constexpr float kIdleTimeout = 15.0f;
  // The error code of the farewell to a peer that timed out.
  static constexpr int32_t kTimeOutError = 5;
  // A connection waiting to close after its farewell closes anyway once it
  // has waited this long, in seconds: a frozen peer never drains its queue.
  static constexpr float kFarewellWait = 2.0f;

  // A new connection is always the last. Clears the lost flag.
  void addConnection(int32_t id);
  // Drops the packets still queued and any close asked for; returns the id,
  // or -1 for an index past the end.
  int32_t removeConnection(unsigned index);
  unsigned count() const { return static_cast<unsigned>(connections_.size()); }
  bool hasConnections() const { return !connections_.empty(); }

  // n is a player number in the host's numbering. Broadcast (8) queues a copy
  // to every connection; a number no connection has drops the packet. Nothing
  // is queued for a connection waiting to close after its farewell.
  void enqueue(int32_t n, std::unique_ptr<Packet> packet);
  // The bytes of the oldest queued packet; empty when none is queued.
  MessageBlock popPacket(unsigned index);
  bool hasPackets(unsigned index) const;

  // The closes, by player number in the host's numbering.
  void scheduleClose(int32_t n);
  void scheduleCloseAll();
  // Closes the connection once its queue has gone out, or kFarewellWait
  // seconds of ticks later.
  void closeAfterFlush(int32_t n);
  bool hasScheduledClose() const { return !closeNow_.empty(); }
  // The current index of the first close asked for; 0 when none is.
  unsigned popScheduledClose();

  // These take ids as they stand.
  void renameId(int32_t oldId, int32_t newId);
  bool contains(int32_t id) const { return find(id) >= 0; }
  // 0 when no connection has the id: ask contains first.
  unsigned indexOf(int32_t id) const;
  // The id of the connection at index; -1 past the end.
  int32_t idAt(unsigned index) const { return index < connections_.size() ? connections_[index].id : -1; }
  void resetIdleTimer(int32_t id);

  static bool isBroadcast(int32_t n) { return n == kBroadcast; }
  // Own number for 0, 0 for the own number, any other number unchanged: its
  // own inverse, and nothing changes on the host, whose own number is 0.
  int32_t mapPlayerNum(int32_t n) const;
  void setOwnNum(int32_t n) { ownNum_ = n; }
  // A client's connection to the host timed out.
  bool isLost() const { return lost_; }

  // Once a frame: the idle timers grow by dt seconds; a peer silent for too
  // long gets the farewell and waits to close; a connection whose farewell
  // has gone out, or has waited too long, is closed.
  void tick(float dt, bool isServer);

 private:
  using Handle = uint64_t;
  struct Connection {
    int32_t id;
    float idleTime;
    std::list<std::unique_ptr<Packet>> queue;  // a list moves without throwing
    Handle handle;
  };

  struct Farewell {
    Handle handle;
    float waited;  // seconds of the ticks since it began
  };

  int find(int32_t id) const;
  int findHandle(Handle handle) const;
  bool isFlushing(Handle handle) const;
  void closeNow(Handle handle);
  void timeOut(unsigned index, bool isServer);
  void startFarewell(Handle handle);
  void closeFlushed();

  std::vector<Connection> connections_;
  std::vector<Handle> closeNow_;
  std::vector<Farewell> closeAfterFlush_;
  int32_t ownNum_ = 0;
  bool lost_ = false;
  Handle nextHandle_ = 0;
};
