#pragma once

// The physical limits of every racer. The physics and the steering hold each
// racer to them, and every bound on what a peer may report is derived from
// them: the reach of positions, the most score a run may have, the downhill
// floor. A limit changed here moves those bounds with it.

// Metres per second: no racer moves faster along its way, nor falls faster.
constexpr float kTopSpeed = 55.5f;

// Metres per second: slower than this a racer stands, so it neither flies
// nor charges a jump. The start, the end of a crash and the Up key from
// standing set a racer off with exactly this much.
constexpr float kSetOffSpeed = 1.4f;

// Degrees per second: the keys turn a racer this fast, and a computer racer
// spins this fast in the air; nothing turns a racer faster.
constexpr float kFastestTurn = 90.0f;

// Metres above the ground: no racer flies higher than the mountain is high
// (about 1440 m on the map).
constexpr float kHighestFlight = 1500.0f;
