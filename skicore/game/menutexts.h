#pragma once
#include "math/vector3.h"
#include "skicore/game/highscoreentry.h"
#include "skicore/game/windowsize.h"

#include <string>

// The labels of the menu entries that show a value, and the steps of the
// entries that cycle through choices, apart from the menus themselves.
namespace menutexts {

// "Freestyle: Niemand - 0 SP": the points in the stream's default format.
std::string freestyleRecordLine(const HighscoreEntry& record);
// "Slalom: Niemand - 3:00.00" for discipline "Slalom".
std::string timeRecordLine(const std::string& discipline, const HighscoreEntry& record);

// "Uhrzeit: Tag" or "Uhrzeit: Nacht".
std::string daytimeLabel(bool isNight);

// "Kamera: EyeCam" for (0, 1.5, 5), "HeliCam" for (0, 6, 20), else "HeadCam".
std::string cameraLabel(Vector3 cameraOffset);
// The camera entry steps EyeCam, HeadCam, HeliCam and round again; any
// offset that is neither EyeCam nor HeadCam goes on to EyeCam.
int nextCameraMode(Vector3 cameraOffset);

// The window size a video entry leaves, with its labels.
struct VideoStep {
  windowsize::WindowSize size;
  std::string screenLabel;
  std::string widescreenLabel;  // empty when the entry keeps its label
};

// "Bildschirm: Mittel (1024x768)"; a size of class 0 is "Eigene" with its own size.
std::string screenLabel(int sizeClass, windowsize::WindowSize size);
// "Widescreen: Ja", "Nein", or "n/a" for class 0.
std::string widescreenLabel(int sizeClass, bool isWidescreen);
// Classes step 1, 2, 4 and round again; class 0 goes to 1. The new size keeps
// the widescreen form (class 0 counts as normal).
VideoStep nextScreenSize(int sizeClass, bool isWidescreen);
// The other form of the same class, labelled "ja" or "nein"; false for
// class 0, which has none.
bool toggleWidescreen(int sizeClass, bool isWidescreen, VideoStep& step);

}  // namespace menutexts
