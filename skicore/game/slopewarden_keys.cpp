// What the keys mean to the game, and the debug reports. In a race every held
// key arrives once a frame, so the race keys are rates scaled by the frame time.
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "platform/memory.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/player.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/networkgame.h"
#include "skicore/game/textentry.h"

#include <GL/glut.h>

#include <iostream>
#include <string>

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kCtrlV = 22;
constexpr int kEscape = 27;

constexpr float kBrakePerSecond = 5.0f;
constexpr int32_t kViewSwitchMs = 100;

void printUnknown(const char* what, int key) {
  std::cout << what << key << " (\"" << static_cast<char>(key) << "\")\n";
}

}  // namespace

void SlopeWarden::handleKey(int key, int modifiers, bool isSpecial) {
  const bool inMenu = (flags & flagMenu) != 0;
  frameTime = static_cast<float>(platform::elapsedMs(lastTick, platform::clockMs())) / 1000.0f;

  if (isSpecial) {
    switch (key) {
      case GLUT_KEY_F1:
        if (!inMenu) setCameraMode(chasecamera::kEyeCam);
        return;
      case GLUT_KEY_F2:
        if (!inMenu) setCameraMode(chasecamera::kHeadCam);
        return;
      case GLUT_KEY_F3:
        if (!inMenu) setCameraMode(chasecamera::kHeliCam);
        return;
      case GLUT_KEY_F4:
        if (modifiers & GLUT_ACTIVE_ALT) saveAndQuit(0);
        return;
      case GLUT_KEY_LEFT:
      case GLUT_KEY_RIGHT: {
        const int direction = key == GLUT_KEY_LEFT ? -1 : 1;
        if (inMenu) {
          // An entry left open would take the keys of every later menu.
          if (editedEntry) rootMenu.confirm();
          rootMenu.moveSelection(direction);
        } else {
          turnPlayer(-direction * kFastestTurn * frameTime, 0);
        }
        return;
      }
      case GLUT_KEY_UP:
        if (inMenu) {
          if (editedEntry) rootMenu.confirm();
          rootMenu.moveSelection(-1);
        } else if (players[0]->getSpeed() < kSetOffSpeed && !players[0]->isStopped()) {
          acceleratePlayer(kSetOffSpeed, 0);
        } else if (!players[0]->isStopped()) {
          players[0]->startBoost();
        }
        return;
      case GLUT_KEY_DOWN:
        if (inMenu) {
          if (editedEntry) rootMenu.confirm();
          rootMenu.moveSelection(1);
        } else if (!players[0]->isFlying() && !players[0]->isStopped()) {
          acceleratePlayer(-kBrakePerSecond * frameTime, 0);
        }
        return;
      default:
        printUnknown("unknown special key: ", key);
        return;
    }
  }

  if (editedEntry) {
    switch (key) {
      case kBackspace:
        if (!editText.empty()) editText.pop_back();
        break;
      case kEnter:
        rootMenu.confirm();
        return;
      case kEscape:
        editText = editBackup;
        break;
      default:
        editText += textentry::typedText(static_cast<unsigned char>(key));
        break;
    }
    editedEntry->setLabel(editPrompt + editText + "_");
    return;
  }

  switch (key) {
    case kEnter:
      if (inMenu) {
        rootMenu.confirm();
      } else if (flags & flagFinished) {
        if (isNetworkClient()) {
          players[0]->setReady(true);
          sendReady(0);
        } else if (isNetworkServer()) {
          if (!allPlayersReady()) return;
          resetToMenu();
          sendBackToLobby();
        } else {
          resetToMenu();
        }
      }
      return;
    case kEscape:
      if (inMenu) {
        leaveMenuLevel();
      } else {
        leaveRace();
      }
      return;
    case '*':
      if (!inMenu) viewedPlayer = 0;
      return;
    case '+':
    case '-':
      if (!inMenu && platform::elapsedMs(lastViewSwitch, platform::clockMs()) > kViewSwitchMs) {
        const int32_t count = static_cast<int32_t>(players.size());
        viewedPlayer = (viewedPlayer + (key == '+' ? 1 : count - 1)) % count;
        lastViewSwitch = platform::clockMs();
      }
      return;
    case 'r':
      printPlayerReport();
      return;
    default:
      break;
  }
  if (key == kCtrlV && (modifiers & GLUT_ACTIVE_CTRL)) {
    if (inMenu) {
      if (Menu* active = rootMenu.getActiveMenu()) active->setMessage("V1." + std::to_string(networkgame::kProtocolVersion));
    }
    return;
  }
  printUnknown("unknown key: ", key);
}

// The host's clients go back to the lobby with it, as after its Enter: a
// client left in its race would miss the next race's start, while its racer
// raced on the host without it. A client tells its host at once by
// withdrawing its readiness, so the host takes charge of its racer. The race
// runs on without the client, on its clock: the times that still come are
// judged against it (within the countdown, from when it would have ended).
void SlopeWarden::leaveRace() {
  const bool isClient = isNetworkClient();
  if (isClient) {
    if (flags & flagCountdown) raceStartMs = platform::clockMs() + static_cast<int32_t>(countdown * 1000.0f);
    hasLeftRunningRace = true;
  }
  resetToMenu();
  if (isNetworkServer()) sendBackToLobby();
  if (!isClient) return;
  players[0]->setReady(false);
  sendReady(0);
}

// Esc in the menu always leaves a network game and forgets the discipline.
void SlopeWarden::leaveMenuLevel() {
  resetToSinglePlayer();
  if (flags & flagNetworkRace) {
    flags = 0;
    resetToMenu();
    return;
  }
  Menu* active = rootMenu.getActiveMenu();
  if (active && active->getParent()) {
    Menu* parent = active->getParent();
    active->close();
    parent->open();
  }
  flags = flagMenu;
  setDayNightFromClock();
}

void SlopeWarden::printPlayerReport() const {
  std::clog << "\n *** FULL PLAYER REPORT ***\n";
  unsigned botCount = 0;
  unsigned remoteCount = 0;
  for (const auto& player : players) {
    player->report();
    if (player->getPlayerType() == PlayerType::Bot) ++botCount;
    if (player->getPlayerType() == PlayerType::Remote) ++remoteCount;
  }
  std::clog << "Total Number of Players:\t" << players.size() << "\n"
            << "\tdavon KI-Spieler:\t" << botCount << "\n"
            << "\tdavon LAN-Spieler:\t" << remoteCount << "\n"
            << " *** END ***\n\n";
}

void SlopeWarden::dropTextEntry() {
  if (!editedEntry) return;
  editedEntry->setLabel(editPrompt + editBackup);
  editedEntry = nullptr;
  editPrompt.clear();
  editText.clear();
  editBackup.clear();
}

// The heap's own figure: what is still handed out, leaked or not.
void SlopeWarden::reportLeaks() {
  std::clog << "LeakDetection:\n" << "\t" << platform::allocatedBytes() << " bytes still allocated\n";
}

void SlopeWarden::printTerrainStats() { terrain->printVisibility(); }
