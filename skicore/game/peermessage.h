#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "net/packet.h"

#include <array>
#include <cstdint>
#include <string>

// A message from a peer, read through its packet class and checked in one
// place before the game sees any of it. Only the fields of its letter are
// filled in; the rest keep their defaults.
//
// What a peer cannot make the game do through a field: a float that is not
// finite refuses the whole message; speeds, positions, boosts and scores are
// held in the ranges honest play reaches; a finish time counts only when
// finite, positive and below a million seconds; a name is at most 30 bytes of
// printable ASCII. Indexes and counts that depend on the game's lists (players,
// obstacles), and a finish time against the race clock, are the handler's to
// check.
struct PeerMessage {
  char letter = 0;
  int32_t header = 0;  // the player number, in the host's numbering
  // Null when the message may be used; otherwise why it was refused.
  const char* refusal = nullptr;

  float speed = 0.0f;           // A, m/s
  float yaw = 0.0f;             // A, degrees in [0, 360)
  Vector3 position;             // B
  int32_t other = 0;            // C: the other player's number or the obstacle's index
  uint8_t kind = 0;             // C: an ObjectKind
  int32_t seed = 0;             // D
  float angle = 0.0f;           // D, radians
  std::string name;             // F
  int32_t figureType = 0;       // F: a FigureType
  std::array<Color, 6> colors;  // F, each in [0, 1], in the order of BodyColors
  int32_t count = 0;            // I, J: at least 0
  int32_t value = 0;            // K game type, O time of day, Q error code, R version
  int32_t score = 0;            // L: at least 0
  double time = 0.0;            // M, seconds
  float boost = 0.0f;           // N: vertical speed, from a full jump's up to 0
  bool isReady = false;         // P
  Vector3 heading;              // V: unit length, to a thousandth
  Vector3 airHeading;           // V: unit length, to a thousandth

  bool isAccepted() const { return refusal == nullptr; }
};

// Anything but one whole message of a known letter is refused too.
PeerMessage readPeerMessage(const MessageBlock& block);
