#pragma once

// Where menu texts stand in eye space. Every menu block loads the identity, so
// these places hold whatever camera the caller has set; only the projection
// applies. The lobby and the credits screen share the title and line layout.
namespace menulayout {

constexpr float kTextDepth = -3.0f;
constexpr float kTitleY = 0.9f;
constexpr float kFirstLineX = -1.4f;
constexpr float kFirstLineY = 0.56f;
constexpr float kLineStep = 0.17f;
// Stroke-font units to eye space for titles and entries.
constexpr float kTextScale = 0.001f;
// The status line stands where a further entry would, indented, half a line lower.
constexpr float kStatusIndent = 0.17f;
constexpr float kStatusDrop = kLineStep / 2.0f;

}  // namespace menulayout
