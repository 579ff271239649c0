#pragma once
#include <cstdint>

// The game state as one bit set, SlopeWarden::flags. Subsystems read and set
// single bits, and the network game keeps some of them across a race.
enum GameFlags : uint32_t {
  flagMenu = 0x1,
  flagPreview = 0x2,
  flagDownhill = 0x4,
  flagSlalom = 0x8,
  flagFreestyle = 0x10,
  flagNetwork = 0x20,
  flagLobby = 0x40,
  flagServer = 0x80,
  flagFinished = 0x100,
  flagCountdown = 0x200,
  flagReady = 0x400,
  flagNight = 0x800,
  flagNetworkRace = 0x1000,
};
