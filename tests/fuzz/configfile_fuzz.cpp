// The configuration file with arbitrary bytes, read as the game reads it over
// the game's defaults. Every setting it takes must lie in its range, and the
// file written from the result must read back, over entirely different
// settings, to the same settings and then to the same text.
#include "platform/files.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/printablename.h"
#include "skicore/game/configfile.h"
#include "skicore/game/windowsize.h"
#include "tests/skicore/game/config_settings.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Different from the game's defaults in every setting, so that a setting the writer
// loses shows when the written file is read over these.
ConfigData otherSettings() {
  ConfigData settings;
  settings.figureType = kBoarderFigure;
  settings.name = "Unread";
  for (Color& color : settings.colors) color = Color(0.5f, 0.25f, 0.125f);
  settings.windowWidth = 1001;
  settings.windowHeight = 701;
  settings.serverAddress = "10.9.8.7";
  settings.cameraMode = 12345;
  for (HighscoreEntry& record : settings.records) record = {-7.0, "Unread"};
  return settings;
}

bool isStoredText(const std::string& text, std::size_t limit) {
  return text.size() <= limit && printableName(text) == text;
}

bool isColorChannel(float value) { return value >= 0.0f && value <= 1.0f; }

void checkRanges(const ConfigData& read, const ConfigData& start) {
  FUZZ_CHECK(read.figureType == kBoarderFigure || read.figureType == kCarverFigure);
  FUZZ_CHECK(read.name == start.name || (!read.name.empty() && isStoredText(read.name, configfile::kMaxNameLength)));
  for (int i = 0; i < ConfigData::kColorCount; ++i) {
    const Color& c = read.colors[i];
    FUZZ_CHECK(c == start.colors[i] || (isColorChannel(c.r) && isColorChannel(c.g) && isColorChannel(c.b)));
  }
  const windowsize::WindowSize size{read.windowWidth, read.windowHeight};
  FUZZ_CHECK(size == windowsize::WindowSize{start.windowWidth, start.windowHeight} ||
             windowsize::acceptedWindowSize(size.width, size.height) == size);
  FUZZ_CHECK(read.serverAddress == start.serverAddress ||
             (!read.serverAddress.empty() && isStoredText(read.serverAddress, configfile::kMaxAddressLength)));
  // Any camera mode is taken; the game object turns one it does not know into HeadCam.
  // Records are whole points and whole milliseconds within 32 bits.
  for (int i = 0; i < ConfigData::kRecordCount; ++i) {
    const HighscoreEntry& record = read.records[i];
    FUZZ_CHECK(isStoredText(record.holder, configfile::kMaxNameLength));
    const double stored = i == ConfigData::kFreestyle ? record.value : record.value * 1000.0;
    FUZZ_CHECK(stored >= INT32_MIN && stored <= INT32_MAX);
    FUZZ_CHECK(std::fabs(stored - std::round(stored)) < 1e-3);
  }
}

// Colours are written with six significant digits.
bool isSameColorChannel(float reread, float read) {
  return std::fabs(reread - read) <= 5e-6f * std::fabs(read) + 1e-30f;
}

void checkSameSettings(const ConfigData& reread, const ConfigData& read) {
  FUZZ_CHECK(reread.figureType == read.figureType);
  FUZZ_CHECK(reread.name == read.name);
  for (int i = 0; i < ConfigData::kColorCount; ++i) {
    const Color& a = reread.colors[i];
    const Color& b = read.colors[i];
    FUZZ_CHECK(isSameColorChannel(a.r, b.r) && isSameColorChannel(a.g, b.g) && isSameColorChannel(a.b, b.b));
  }
  FUZZ_CHECK(reread.windowWidth == read.windowWidth && reread.windowHeight == read.windowHeight);
  FUZZ_CHECK(reread.serverAddress == read.serverAddress);
  FUZZ_CHECK(reread.cameraMode == read.cameraMode);
  for (int i = 0; i < ConfigData::kRecordCount; ++i) {
    FUZZ_CHECK(reread.records[i].value == read.records[i].value);
    FUZZ_CHECK(reread.records[i].holder == read.records[i].holder);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::scratchFile(configfile::kFileName);
  fuzzsupport::writeBytes(path, data, size);
  platform::InputFile file(path);
  FUZZ_CHECK(static_cast<bool>(file));
  const ConfigData start = gameDefaults();
  const ConfigData read = configfile::read(file, start);
  checkRanges(read, start);

  const std::string written = configfile::write(read);
  const ConfigData reread = configfile::parse(written, otherSettings());
  checkSameSettings(reread, read);
  FUZZ_CHECK(configfile::write(reread) == written);
  return 0;
}
