/*
 * Checks the German menu labels and the steps behind the entries that change a setting. The label
 * functions turn a value into text, while nextCameraMode, nextScreenSize and toggleWidescreen work
 * out what follows the current setting. The two video steps deliver the new window size together
 * with the labels to show, so size and text can be checked against each other.
 */
#include "skicore/game/menutexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace {

// Default stream formatting keeps six significant digits and would print 1234567 as 1.23457e+06,
// hence the large score. Times use the minute form: 65.5 s reads 1:05.50.
TEST(MenuTexts, RecordLines) {
  EXPECT_EQ(menutexts::freestyleRecordLine({0.0, "Niemand"}), "Freestyle: Niemand - 0 SP");
  EXPECT_EQ(menutexts::freestyleRecordLine({1250.0, "Anna"}), "Freestyle: Anna - 1250 SP");
  // Every digit, above a million too.
  EXPECT_EQ(menutexts::freestyleRecordLine({1234567.0, "Bert"}), "Freestyle: Bert - 1234567 SP");
  EXPECT_EQ(menutexts::timeRecordLine("Slalom", {180.0, "Niemand"}), "Slalom: Niemand - 3:00.00");
  EXPECT_EQ(menutexts::timeRecordLine("Downhill", {65.5, "Anna"}), "Downhill: Anna - 1:05.50");
}

// The first three offsets are 1, 2 and 4 times (0, 1.5, 5), and the expected next values 2, 4, 1
// run through the same factors. An offset that matches none is labelled HeadCam but goes on to 1,
// not to 4 as the real HeadCam does.
TEST(MenuTexts, CameraLabelsAndTheCycle) {
  struct Case {
    Vector3 offset;
    const char* label;
    int next;
  };
  const Case cases[] = {
      {{0, 1.5f, 5}, "Kamera: EyeCam", 2},
      {{0, 3, 10}, "Kamera: HeadCam", 4},
      {{0, 6, 20}, "Kamera: HeliCam", 1},
      {{1, 2, 3}, "Kamera: HeadCam", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menutexts::cameraLabel(c.offset), c.label);
    EXPECT_EQ(menutexts::nextCameraMode(c.offset), c.next) << c.label;
  }
}

// The class picks the word and the size is printed as given. Class 0 is an own size and has no
// widescreen form, so its label is n/a instead of Nein.
TEST(MenuTexts, VideoLabelsWhenTheMenuOpens) {
  EXPECT_EQ(menutexts::screenLabel(2, {1024, 768}), "Bildschirm: Mittel (1024x768)");
  EXPECT_EQ(menutexts::screenLabel(0, {1000, 700}), "Bildschirm: Eigene (1000x700)");
  EXPECT_EQ(menutexts::widescreenLabel(4, true), "Widescreen: Ja");
  EXPECT_EQ(menutexts::widescreenLabel(1, false), "Widescreen: Nein");
  EXPECT_EQ(menutexts::widescreenLabel(0, false), "Widescreen: n/a");
}

// sizeClass is the class before the step; size and label belong to the one after it. The classes
// go 1, 2, 4 and back to 1, and an own size, class 0, enters at 1.
TEST(MenuTexts, TheScreenSizeStepsThroughTheClassesKeepingTheForm) {
  struct Case {
    int sizeClass;
    bool isWidescreen;
    windowsize::WindowSize size;
    const char* label;
  };
  const Case cases[] = {
      {1, false, {1024, 768}, "Bildschirm: Mittel (1024x768)"},
      {2, false, {1280, 1024}, "Bildschirm: Hoch (1280x1024)"},
      {4, false, {800, 600}, "Bildschirm: Niedrig (800x600)"},
      {0, false, {800, 600}, "Bildschirm: Niedrig (800x600)"},
      {1, true, {1280, 800}, "Bildschirm: Mittel (1280x800)"},
      {4, true, {960, 600}, "Bildschirm: Niedrig (960x600)"},
  };
  for (const Case& c : cases) {
    const menutexts::VideoStep step = menutexts::nextScreenSize(c.sizeClass, c.isWidescreen);
    EXPECT_TRUE(step.size == c.size) << c.label;
    EXPECT_EQ(step.screenLabel, c.label);
    // The form stays the same in this step, so its label comes back empty.
    EXPECT_EQ(step.widescreenLabel, "");
  }
}

// The class stays and only the form changes: class 4 goes from 1280x1024 to 1680x1050. The labels
// here end in ja and nein, unlike the capitalised ones when the menu opens.
TEST(MenuTexts, WidescreenSwitchesWithinTheClassInLowerCase) {
  menutexts::VideoStep step;
  ASSERT_TRUE(menutexts::toggleWidescreen(4, false, step));
  EXPECT_TRUE(step.size == (windowsize::WindowSize{1680, 1050}));
  EXPECT_EQ(step.screenLabel, "Bildschirm: Hoch (1680x1050)");
  EXPECT_EQ(step.widescreenLabel, "Widescreen: ja");
  ASSERT_TRUE(menutexts::toggleWidescreen(2, true, step));
  EXPECT_TRUE(step.size == (windowsize::WindowSize{1024, 768}));
  EXPECT_EQ(step.widescreenLabel, "Widescreen: nein");

  // An own size has no other form.
  menutexts::VideoStep untouched{{1, 2}, "a", "b"};
  // The return value tells the caller whether step was filled in; on false the size passed in must
  // survive.
  EXPECT_FALSE(menutexts::toggleWidescreen(0, false, untouched));
  EXPECT_TRUE(untouched.size == (windowsize::WindowSize{1, 2}));
}

TEST(MenuTexts, DaytimeLabels) {
  EXPECT_EQ(menutexts::daytimeLabel(false), "Uhrzeit: Tag");
  EXPECT_EQ(menutexts::daytimeLabel(true), "Uhrzeit: Nacht");
}

}  // namespace
