#pragma once

// How far apart two machines' views of one race may lie. Each machine's race
// clock starts when the race start reaches it, and every message about a
// racer reaches the others a link delay after its machine sent it.

// A link may hold messages up for seconds and then hand them over together:
// an honest report may come this much after what it reports, and a peer's
// race clock may lag this machine's as much. It leaves room for a stall of
// 8 s, two link delays and a position interval.
constexpr double kLinkMargin = 10.0;

// Each machine's countdown ends in a frame of its own and loses the frame in
// which it built the race, so a client's race clock may run somewhat ahead
// of the host's.
constexpr double kClockMargin = 2.0;
