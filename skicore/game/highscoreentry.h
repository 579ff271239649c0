#pragma once
#include <string>

// The best result of one discipline: freestyle points, or downhill and slalom
// seconds, with the holder's name.
struct HighscoreEntry {
  double value = 0.0;
  std::string holder;
};
