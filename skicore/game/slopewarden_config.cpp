// The configuration file with the records, and the way out of the game. The
// file's text is configfile's; here the game's state goes into it and comes
// back out.
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/player.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/configfile.h"
#include "skicore/game/windowsize.h"

#include <cstdlib>
#include <iostream>

namespace {

void exitProcess(int exitCode) { std::exit(exitCode); }

SlopeWarden::ExitHook exitHook = exitProcess;

// The body colours in the file's order.
constexpr int kColorParts[ConfigData::kColorCount] = {BodyPart::kHair,   BodyPart::kSkin,     BodyPart::kJacket,
                                                      BodyPart::kGloves, BodyPart::kTrousers, BodyPart::kShoes};

// Built afresh each time: the documents folder may appear while the game runs.
std::string configPath() { return platform::documentsFolder() + "/" + configfile::kFileName; }

// The camera mode is kept only as its offset.
int cameraModeOf(Vector3 offset) {
  for (int mode : {chasecamera::kEyeCam, chasecamera::kHeliCam}) {
    if (offset == chasecamera::offsetForMode(mode)) return mode;
  }
  return chasecamera::kHeadCam;
}

ConfigData settingsOf(const SlopeWarden& game) {
  ConfigData settings;
  const Player& local = *game.players[0];
  settings.figureType = local.getAvatar().getType();
  settings.name = local.getName();
  for (int i = 0; i < ConfigData::kColorCount; ++i) settings.colors[i] = local.getAvatar().getColor(kColorParts[i]);
  windowsize::getWindowSize(settings.windowWidth, settings.windowHeight);
  settings.serverAddress = game.serverAddress;
  settings.cameraMode = cameraModeOf(game.cameraOffset);
  settings.records[ConfigData::kFreestyle] = game.freestyleRecord;
  settings.records[ConfigData::kDownhill] = game.downhillRecord;
  settings.records[ConfigData::kSlalom] = game.slalomRecord;
  return settings;
}

void apply(const ConfigData& settings, SlopeWarden& game) {
  Player& local = *game.players[0];
  if (settings.figureType != local.getAvatar().getType()) local.toggleAvatar();
  local.setName(settings.name);
  for (int i = 0; i < ConfigData::kColorCount; ++i) local.getAvatar().setColor(settings.colors[i], kColorParts[i]);
  windowsize::setWindowSize(settings.windowWidth, settings.windowHeight);
  game.serverAddress = settings.serverAddress;
  game.setCameraMode(settings.cameraMode);
  game.freestyleRecord = settings.records[ConfigData::kFreestyle];
  game.downhillRecord = settings.records[ConfigData::kDownhill];
  game.slalomRecord = settings.records[ConfigData::kSlalom];
}

}  // namespace

void SlopeWarden::setExitHook(ExitHook hook) { exitHook = hook ? hook : exitProcess; }

std::string SlopeWarden::scrambleName(const std::string& name) { return configfile::scrambleName(name); }

int32_t SlopeWarden::scrambleScore(int32_t score) { return configfile::scrambleScore(score); }

void SlopeWarden::loadConfig() {
  const std::string path = configPath();
  ConfigData settings = settingsOf(*this);
  platform::InputFile file(path);
  if (file) {
    settings = configfile::read(file, settings);
  } else {
    std::cerr << "Fehler: kann die Datei \"" << path << "\" nicht laden!\n";
    configfile::applyMissingFileDefaults(settings);
  }
  apply(settings, *this);
}

// The new file replaces the old one only once it is wholly on the disk, so a
// crash or a full disk never costs the records.
bool SlopeWarden::saveConfig() {
  const std::string path = configPath();
  std::clog << "sWarden::saveConfig():\n\tDatei: " << path << "\n\tStatus: ";
  bool isSaved = true;
  if (!configDirty) {
    std::clog << "nichts zu tun...";
  } else if (platform::replaceFileAtomically(path, configfile::write(settingsOf(*this)))) {
    std::clog << "schreibe Daten...\nfertig!";
    configDirty = false;
  } else {
    std::cerr << "Fehler: kann die Datei \"" << path << "\" nicht schreiben!";
    isSaved = false;
  }
  std::clog << "\n\n";
  return isSaved;
}

// A record goes to the file as soon as it is set, and one that keeps changing
// within its write budget; the return to the menu that ends the race writes
// what is left.
void SlopeWarden::saveRecordWhenDue() {
  if (!isRecordUnsaved) return;
  if (configDirty) {
    if (!recordWrites.spend(platform::clockMs())) return;
    saveConfig();
  }
  isRecordUnsaved = false;
}

void SlopeWarden::saveAndQuit(int exitCode) {
  std::cout << "\n\nSpeichere Einstellungen und beende...\n";
  saveConfig();
  std::cout << "Fertig! Ciao!\n";
  exitHook(exitCode);
}
