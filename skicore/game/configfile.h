#pragma once
#include "math/color.h"
#include "skicore/game/highscoreentry.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

// Everything the configuration file carries, as plain values. The game fills
// one from its state to save and applies one after loading; the text in
// between is this module's alone.
struct ConfigData {
  // The body colours in the file's order: hair, skin, jacket, gloves,
  // trousers, shoes.
  static constexpr int kColorCount = 6;
  enum RecordSlot { kFreestyle, kDownhill, kSlalom, kRecordCount };

  int figureType = 0;  // a FigureType
  std::string name;
  Color colors[kColorCount];
  int windowWidth = 0;
  int windowHeight = 0;
  std::string serverAddress;
  // Any number read; setCameraMode turns a mode it does not know into HeadCam.
  int cameraMode = 0;
  HighscoreEntry records[kRecordCount];
};

namespace configfile {

constexpr const char* kFileName = "snowvale.cfg";

// A longer line is damaged and skipped whole, without being held in memory.
constexpr std::size_t kMaxLineLength = 200;
// The limits of the name and address entries; stored holders share the name's.
constexpr std::size_t kMaxNameLength = 30;
constexpr std::size_t kMaxAddressLength = 15;
// The name of a player in a game without a file, or after an emptied name entry.
constexpr const char* kDefaultPlayerName = "Spieler";
// The address a game without a file, or an emptied address entry, connects to.
constexpr const char* kDefaultServerAddress = "127.0.0.1";

// The file's lines over current, read to the end: every well-formed line whose
// value is in range replaces that value, any other line leaves it as it was.
// Width and height count only together, and only as a size the shell accepts.
ConfigData read(std::istream& in, ConfigData current);
// The same for the file's whole text.
ConfigData parse(const std::string& text, ConfigData current);

// The whole file for these settings. Names and the address are written as
// printable ASCII within their limits.
std::string write(const ConfigData& settings);

// What a game without a file starts with; window size, figure and colours
// stay as they are.
void applyMissingFileDefaults(ConfigData& settings);

// Their own inverses: the same call disguises and restores. A printable name
// never turns into white space, so a disguised holder stays one word.
std::string scrambleName(const std::string& name);
int32_t scrambleScore(int32_t score);

// Record values as the file stores them: whole milliseconds and whole points,
// truncated toward zero, held within 32 bits (NaN as 0).
int32_t toStoredMilliseconds(double seconds);
int32_t toStoredPoints(double points);

}  // namespace configfile
