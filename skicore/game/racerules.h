#pragma once

// Rules of the disciplines that the simulation, the slalom course and the
// head-up display all apply.

// A downhill racer finishes this far below the summit (metres, y).
constexpr float kFinishDepth = -850.0f;

// A freestyle run lasts this long from the start of the race (seconds).
constexpr float kFreestyleSeconds = 90.0f;

// Whole seconds added to a slalom result for each gate that timed out.
constexpr int kMissedGatePenalty = 10;
