/*
 * Builds the menu's value labels and works out what follows when an entry is stepped. No state is
 * kept here: the current choice is read from the camera offset, or from the size class and
 * widescreen flag, that the caller passes in. The video steps only compute a size and its matching
 * labels; they do not change the window.
 */
#include "skicore/game/menutexts.h"

#include "skicore/game/chasecamera.h"
#include "skicore/game/hudtext.h"

#include <sstream>

namespace menutexts {
namespace {

// The mode is recognised from the offset alone, so two modes must not share one offset.
bool isMode(Vector3 cameraOffset, int mode) { return cameraOffset == chasecamera::offsetForMode(mode); }

struct SizeClassName {
  int sizeClass;
  const char* name;
};
constexpr SizeClassName kSizeClassNames[] = {{1, "Niedrig"}, {2, "Mittel"}, {4, "Hoch"}};
constexpr const char* kOwnSizeName = "Eigene";

const char* sizeClassName(int sizeClass) {
  for (const SizeClassName& entry : kSizeClassNames)
    if (entry.sizeClass == sizeClass) return entry.name;
  return kOwnSizeName;
}

int nextSizeClass(int sizeClass) {
  switch (sizeClass) {
    case 1:
      return 2;
    case 2:
      return 4;
    // Takes class 4 back to 1 and also brings class 0, which has no place in the cycle, into it.
    default:
      return 1;
  }
}

std::string sizeText(windowsize::WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

std::string freestyleRecordLine(const HighscoreEntry& record) {
  std::ostringstream line;
  line << "Freestyle: " << record.holder << " - " << hudtext::pointsText(record.value) << " SP";
  return line.str();
}

std::string timeRecordLine(const std::string& discipline, const HighscoreEntry& record) {
  return discipline + ": " + record.holder + " - " + hudtext::clockLong(record.value);
}

std::string daytimeLabel(bool isNight) { return isNight ? "Uhrzeit: Nacht" : "Uhrzeit: Tag"; }

std::string cameraLabel(Vector3 cameraOffset) {
  if (isMode(cameraOffset, chasecamera::kEyeCam)) return "Kamera: EyeCam";
  if (isMode(cameraOffset, chasecamera::kHeliCam)) return "Kamera: HeliCam";
  return "Kamera: HeadCam";
}

int nextCameraMode(Vector3 cameraOffset) {
  if (isMode(cameraOffset, chasecamera::kEyeCam)) return chasecamera::kHeadCam;
  if (isMode(cameraOffset, chasecamera::kHeadCam)) return chasecamera::kHeliCam;
  return chasecamera::kEyeCam;
}

std::string screenLabel(int sizeClass, windowsize::WindowSize size) {
  return std::string("Bildschirm: ") + sizeClassName(sizeClass) + " (" + sizeText(size) + ")";
}

std::string widescreenLabel(int sizeClass, bool isWidescreen) {
  if (sizeClass == 0) return "Widescreen: n/a";
  return isWidescreen ? "Widescreen: Ja" : "Widescreen: Nein";
}

VideoStep nextScreenSize(int sizeClass, bool isWidescreen) {
  // Class 0 has no widescreen form, so a flag still set there is ignored and the step leads to the
  // normal form of class 1.
  const bool staysWide = sizeClass != 0 && isWidescreen;
  const int next = nextSizeClass(sizeClass);
  const windowsize::WindowSize size = windowsize::screenModeSize(next, staysWide);
  // The size is asked for with the new class, and the label shows that same size. The empty text
  // tells the caller to leave the widescreen label as it is.
  return {size, screenLabel(next, size), ""};
}

bool toggleWidescreen(int sizeClass, bool isWidescreen, VideoStep& step) {
  // Leaves step untouched, so the caller may use it only after true.
  if (sizeClass == 0) return false;
  const bool becomesWide = !isWidescreen;
  step.size = windowsize::screenModeSize(sizeClass, becomesWide);
  step.screenLabel = screenLabel(sizeClass, step.size);
  step.widescreenLabel = becomesWide ? "Widescreen: ja" : "Widescreen: nein";
  return true;
}

}  // namespace menutexts
