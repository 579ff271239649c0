#pragma once
#include <string>

// The best result of one discipline: freestyle points, or downhill and slalom
// seconds, with the holder's name.
struct HighscoreEntry {
  double value = 0.0;
  std::string holder;
};

// A record as every record is stored: the file reads a holder back as one
// word, so the name is made printable and never left empty.
HighscoreEntry newRecord(double value, const std::string& holder);

// The records before anyone has set one, held by "Niemand": no points, and
// three minutes for the timed disciplines.
HighscoreEntry noPointsRecord();
HighscoreEntry noTimeRecord();
