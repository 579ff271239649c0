#pragma once
#include "skicore/game/configfile.h"

// Settings the configuration tests, the fuzz target and its seeds start from.

// The game's state before a file is read: a Carver called "Player".
inline ConfigData gameDefaults() {
  ConfigData settings;
  settings.figureType = 1;
  settings.name = "Player";
  settings.windowWidth = 800;
  settings.windowHeight = 600;
  settings.serverAddress = "127.0.0.1";
  settings.cameraMode = 2;
  settings.records[ConfigData::kFreestyle] = {0.0, "Niemand"};
  settings.records[ConfigData::kDownhill] = {180.0, "Niemand"};
  settings.records[ConfigData::kSlalom] = {180.0, "Niemand"};
  return settings;
}

// Every setting away from the defaults, in values the file keeps exactly.
inline ConfigData changedSettings() {
  ConfigData settings;
  settings.figureType = 0;
  settings.name = "Lina Gletscher";
  const Color colors[ConfigData::kColorCount] = {{0.1f, 0.2f, 0.3f}, {1.0f, 0.7f, 0.0f},      {0.5f, 0.25f, 0.125f},
                                                 {0.0f, 0.0f, 1.0f}, {0.333333f, 0.9f, 0.4f}, {0.6f, 0.6f, 0.6f}};
  for (int i = 0; i < ConfigData::kColorCount; ++i) settings.colors[i] = colors[i];
  settings.windowWidth = 1280;
  settings.windowHeight = 1024;
  settings.serverAddress = "192.168.10.200";
  settings.cameraMode = 4;
  settings.records[ConfigData::kFreestyle] = {1250.0, "Bot Anna"};
  settings.records[ConfigData::kDownhill] = {65.432, "Lina Gletscher"};
  settings.records[ConfigData::kSlalom] = {101.001, "x"};
  return settings;
}
