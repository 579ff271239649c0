// The configuration file: plain text, one item a line, each ended by a line
// feed. "Key=value" lines (no blanks around "=") carry the settings, "#"
// lines are comments that mark the sections, and the file ends with an empty
// line. Integers are signed decimal, floats six significant digits. A record
// is "Key=<scrambled integer> <scrambled holder>", the integer counting
// points or milliseconds, the holder one word of bytes above 0x7F.
//
// Reading takes the lines in any order, the later of two equal keys winning.
// A CR before the line feed is dropped. Comments, blank lines, lines without
// "=", unknown keys, over-long lines and values that are unreadable or out of
// range are skipped, each leaving its setting as it was.
#include "skicore/game/configfile.h"

#include "skicore/racers/avatar.h"
#include "skicore/racers/printablename.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/windowsize.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace configfile {
namespace {

// Self-inverse XOR keys. The name key has its high bit set, so every
// printable byte, the blank included, becomes a byte above 0x7F: never white space.
constexpr unsigned char kNameKey = 0xB5;
constexpr uint32_t kScoreKey = 0x2F6B93D5u;

// Seconds x 1000 lands just below the whole millisecond for some times read
// back from the file (1.001 s gives 1000.9999...); this much is added before
// truncating so that such a time keeps its millisecond on every save.
constexpr double kMillisecondSlack = 1e-6;
constexpr double kMillisecondsPerSecond = 1000.0;

enum class Field { kComment, kFigure, kName, kColor, kWidth, kHeight, kAddress, kCamera, kPoints, kTime };

// The file as written, line by line; reading finds its keys here. slot is the
// colour or record index; text is the key, or the comment after its "#".
struct FileLine {
  Field field;
  const char* text;
  int slot;
};

constexpr FileLine kLayout[] = {
    {Field::kComment, " === Spielereinstellungen ===", 0},
    {Field::kFigure, "Char", 0},
    {Field::kName, "Name", 0},
    {Field::kComment, " Spielerfarben: R G B", 0},
    {Field::kColor, "Haarfarbe", 0},
    {Field::kColor, "Hautfarbe", 1},
    {Field::kColor, "Jacke", 2},
    {Field::kColor, "Handschuhe", 3},
    {Field::kColor, "Hose", 4},
    {Field::kColor, "Schuhe", 5},
    {Field::kComment, "", 0},
    {Field::kComment, " === Grafik ===", 0},
    {Field::kWidth, "Breite", 0},
    {Field::kHeight, "Hoehe", 0},
    {Field::kComment, " === Sonstiges ===", 0},
    {Field::kAddress, "IP", 0},
    {Field::kCamera, "Cam", 0},
    {Field::kPoints, "Freestyle", ConfigData::kFreestyle},
    {Field::kTime, "Downhill", ConfigData::kDownhill},
    {Field::kTime, "Slalom", ConfigData::kSlalom},
    {Field::kComment, " === Ende ===", 0},
};

const FileLine* findKey(const std::string& key) {
  for (const FileLine& line : kLayout) {
    if (line.field != Field::kComment && key == line.text) return &line;
  }
  return nullptr;
}

// A text as the file keeps it: printable, within its limit.
std::string storedText(const std::string& text, std::size_t limit) { return printableName(text.substr(0, limit)); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the numbers and words of one value from left to right; whatever
// follows the last one read is ignored.
class ValueReader {
 public:
  explicit ValueReader(const std::string& value) : begin_(value.data()), end_(value.data() + value.size()) {}

  bool readInt(int32_t& number) {
    skipBlanks();
    if (begin_ != end_ && *begin_ == '+') ++begin_;
    const auto result = std::from_chars(begin_, end_, number);
    if (result.ec != std::errc()) return false;
    begin_ = result.ptr;
    return true;
  }

  bool readFloat(float& number) {
    skipBlanks();
    const auto result = std::from_chars(begin_, end_, number);
    if (result.ec != std::errc() || !std::isfinite(number)) return false;
    begin_ = result.ptr;
    return true;
  }

  // The bytes up to the next blank; empty at the end of the value.
  std::string readWord() {
    skipBlanks();
    const char* start = begin_;
    while (begin_ != end_ && !isBlank(*begin_)) ++begin_;
    return std::string(start, begin_);
  }

 private:
  void skipBlanks() {
    while (begin_ != end_ && isBlank(*begin_)) ++begin_;
  }

  const char* begin_;
  const char* end_;
};

bool isColorChannel(float value) { return value >= 0.0f && value <= 1.0f; }

// The window size as the file gives it, applied once the whole file is read.
struct PendingWindowSize {
  int32_t width = 0;
  int32_t height = 0;
};

void parseValue(const FileLine& key, const std::string& value, ConfigData& settings, PendingWindowSize& size) {
  ValueReader reader(value);
  int32_t number = 0;
  switch (key.field) {
    case Field::kFigure:
      if (reader.readInt(number) && (number == kBoarderFigure || number == kCarverFigure)) settings.figureType = number;
      break;
    case Field::kName:
      if (!value.empty()) settings.name = storedText(value, kMaxNameLength);
      break;
    case Field::kColor: {
      float r, g, b;
      if (reader.readFloat(r) && reader.readFloat(g) && reader.readFloat(b) && isColorChannel(r) && isColorChannel(g) &&
          isColorChannel(b)) {
        settings.colors[key.slot] = Color(r, g, b);
      }
      break;
    }
    case Field::kWidth:
      if (reader.readInt(number)) size.width = number;
      break;
    case Field::kHeight:
      if (reader.readInt(number)) size.height = number;
      break;
    case Field::kAddress:
      if (!value.empty()) settings.serverAddress = storedText(value, kMaxAddressLength);
      break;
    case Field::kCamera:
      if (reader.readInt(number)) settings.cameraMode = number;
      break;
    case Field::kPoints:
    case Field::kTime:
      // A missing holder is read as an empty one, the way an empty one is written.
      if (reader.readInt(number)) {
        const double stored = scrambleScore(number);
        HighscoreEntry& record = settings.records[key.slot];
        record.value = key.field == Field::kTime ? stored / kMillisecondsPerSecond : stored;
        record.holder = storedText(scrambleName(reader.readWord()), kMaxNameLength);
      }
      break;
    case Field::kComment:
      break;
  }
}

// The next line of in without its line feed, false at the end of the input.
// Only the first kMaxLineLength + 2 bytes are kept: enough to drop a CR and
// still see that a line is too long.
bool readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf& bytes = *in.rdbuf();
  bool hasRead = false;
  for (int c = bytes.sbumpc(); c != std::char_traits<char>::eof(); c = bytes.sbumpc()) {
    hasRead = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineLength + 2) line.push_back(static_cast<char>(c));
  }
  return hasRead;
}

void parseLine(std::string line, ConfigData& settings, PendingWindowSize& size) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#' || line.size() > kMaxLineLength) return;
  const std::string::size_type equals = line.find('=');
  if (equals == std::string::npos) return;
  const FileLine* key = findKey(line.substr(0, equals));
  if (key) parseValue(*key, line.substr(equals + 1), settings, size);
}

void writeValue(std::ostream& out, const FileLine& key, const ConfigData& settings) {
  switch (key.field) {
    case Field::kFigure:
      out << settings.figureType;
      break;
    case Field::kName:
      out << storedText(settings.name, kMaxNameLength);
      break;
    case Field::kColor: {
      const Color& c = settings.colors[key.slot];
      out << c.r << ' ' << c.g << ' ' << c.b;
      break;
    }
    case Field::kWidth:
      out << settings.windowWidth;
      break;
    case Field::kHeight:
      out << settings.windowHeight;
      break;
    case Field::kAddress:
      out << storedText(settings.serverAddress, kMaxAddressLength);
      break;
    case Field::kCamera:
      out << settings.cameraMode;
      break;
    case Field::kPoints:
    case Field::kTime: {
      const HighscoreEntry& record = settings.records[key.slot];
      const int32_t stored =
          key.field == Field::kTime ? toStoredMilliseconds(record.value) : toStoredPoints(record.value);
      out << scrambleScore(stored) << ' ' << scrambleName(storedText(record.holder, kMaxNameLength));
      break;
    }
    case Field::kComment:
      break;
  }
}

int32_t heldToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::fmin(std::fmax(value, kLowest), kHighest)));
}

}  // namespace

ConfigData read(std::istream& in, ConfigData current) {
  PendingWindowSize size;
  std::string line;
  while (in.rdbuf() && readLine(in, line)) parseLine(line, current, size);
  const windowsize::WindowSize read{size.width, size.height};
  if (windowsize::acceptedWindowSize(read.width, read.height) == read) {
    current.windowWidth = read.width;
    current.windowHeight = read.height;
  }
  return current;
}

ConfigData parse(const std::string& text, ConfigData current) {
  std::istringstream in(text);
  return read(in, current);
}

std::string write(const ConfigData& settings) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (const FileLine& line : kLayout) {
    if (line.field == Field::kComment) {
      out << '#' << line.text;
    } else {
      out << line.text << '=';
      writeValue(out, line, settings);
    }
    out << '\n';
  }
  out << '\n';
  return out.str();
}

void applyMissingFileDefaults(ConfigData& settings) {
  settings.name = kDefaultPlayerName;
  settings.serverAddress = kDefaultServerAddress;
  settings.cameraMode = chasecamera::kHeadCam;
  settings.records[ConfigData::kFreestyle] = noPointsRecord();
  settings.records[ConfigData::kDownhill] = noTimeRecord();
  settings.records[ConfigData::kSlalom] = noTimeRecord();
}

std::string scrambleName(const std::string& name) {
  std::string scrambled = name;
  for (char& c : scrambled) c = static_cast<char>(static_cast<unsigned char>(c) ^ kNameKey);
  return scrambled;
}

int32_t scrambleScore(int32_t score) { return static_cast<int32_t>(static_cast<uint32_t>(score) ^ kScoreKey); }

int32_t toStoredMilliseconds(double seconds) {
  const double milliseconds = seconds * kMillisecondsPerSecond;
  return heldToInt32(milliseconds + std::copysign(kMillisecondSlack, milliseconds));
}

int32_t toStoredPoints(double points) { return heldToInt32(points); }

}  // namespace configfile
