#pragma once

// How often a machine says each part of the state of a racer it is in
// charge of, in seconds; the keep-alive goes out from every machine. No
// honest machine says one more often, so the host passes on no more of a
// client's either.
constexpr float kSpeedPeriod = 0.05f;
constexpr float kDirectionPeriod = 0.2f;
constexpr float kPositionPeriod = 0.2f;
constexpr float kStylePointsPeriod = 0.5f;
constexpr float kKeepAlivePeriod = 3.0f;
