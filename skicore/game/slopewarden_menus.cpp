// The menu tree and what its entries do.
#include "skicore/game/slopewarden.h"

#include "skicore/racers/avatar.h"
#include "skicore/racers/player.h"
#include "skicore/ui/creditsmenu.h"
#include "skicore/game/daynight.h"
#include "skicore/game/menutexts.h"
#include "skicore/game/textentry.h"
#include "skicore/game/windowsize.h"

#include <iostream>

namespace {

// buildMenus hands this to every menu it creates, so setMenuForwarder has to run first; a tree
// built earlier is given nullptr.
MenuCallback menuForwarder = nullptr;

// These titles serve twice: as the label of the entry that opens a menu and as the key
// menuCallback compares. They must differ from one another, or the later menu in the branch table
// would never be reached.
constexpr const char* kNewGameTitle = "Neues Spiel";
constexpr const char* kNetworkGameTitle = "Netzwerkspiel";
constexpr const char* kJoinTitle = "Teilnehmen";
constexpr const char* kLobbyTitle = "Lobby";
constexpr const char* kOptionsTitle = "Optionen";
constexpr const char* kPlayerTitle = "Spieler";
constexpr const char* kVideoTitle = "Video";
constexpr const char* kCreditsTitle = "Credits";
constexpr const char* kHighscoreTitle = "Highscore";
constexpr const char* kClearHighscoreTitle = "Highscore leeren";
constexpr const char* kQuitTitle = "Sicher?";

constexpr const char* kCancel = "Abbrechen";
constexpr const char* kDone = "Fertig";

// Entries of the menus that open no submenu, top to bottom.
constexpr const char* kNewGameEntries[] = {"Freestyle", "Downhill", "Slalom", "Uhrzeit: ???", kCancel};
// Same order as kPlayerColourParts. The menu puts the figure entry before them, so "Jacke", third
// here, is entry 3 and finds its part at 3 - 1 = 2.
constexpr const char* kPlayerColourEntries[] = {"Haarfarbe", "Hautfarbe", "Jacke", "Handschuhe", "Hose", "Schuhe"};
// The question marks are placeholders: chooseOptionsEntry writes the real values when the menu
// opens, as chooseMainEntry does for the time of day.
constexpr const char* kVideoEntries[] = {"Bildschirm: ???", "Widescreen: ???", kDone};
constexpr const char* kClearHighscoreEntries[] = {kCancel, "OK"};
constexpr const char* kQuitEntries[] = {"Nein", "Ja"};

// The body part each colour entry of "Spieler" (1 to 6) draws anew.
constexpr int kPlayerColourParts[] = {BodyPart::kHair,   BodyPart::kSkin,     BodyPart::kJacket,
                                      BodyPart::kGloves, BodyPart::kTrousers, BodyPart::kShoes};

// Entry indexes the branches act on.
enum MainEntry : unsigned { kMainNewGame = 0 };
enum NewGameEntry : unsigned { kFreestyle = 0, kDownhill, kSlalom, kDaytime, kNewGameCancel };
// Entries 1 and 2, connect and cancel, are told apart in chooseConnectEntry.
enum JoinEntry : unsigned { kServerAddress = 0 };
enum OptionsEntry : unsigned { kOptionsPlayer = 0, kOptionsVideo, kOptionsCredits, kOptionsHighscore, kOptionsDone };
// Follows the order in which buildMenus fills "Spieler": the figure, six colours, camera, name,
// done. Inserting an entry there shifts every number behind it.
enum PlayerEntry : unsigned { kFigure = 0, kFirstColour = 1, kLastColour = 6, kCamera = 7, kName = 8, kPlayerDone = 9 };
enum VideoEntry : unsigned { kScreenSize = 0, kWidescreen, kVideoDone };
// Index 3 is left out because it is the entry that opens "Highscore leeren".
enum HighscoreEntryIndex : unsigned { kFreestyleLine = 0, kDownhillLine, kSlalomLine, kHighscoreDone = 4 };
enum ClearHighscoreEntry : unsigned { kClearConfirmed = 1 };
enum QuitEntry : unsigned { kQuitNo = 0, kQuitYes };

constexpr int kQuitExitCode = 0;

const char* figureLabel(const Player& player) {
  return player.getAvatar().getType() == kBoarderFigure ? "Spieler: Boarder" : "Spieler: Carver";
}

void setLabel(Menu* menu, unsigned index, const std::string& label) {
  // A null menu or a missing entry is skipped, so callers can pass the result of getActiveMenu
  // unchecked.
  if (MenuItem* entry = menu ? menu->getEntry(index) : nullptr) entry->setLabel(label);
}

// The array length is deduced, so an entry list can grow without a count to keep up; the index
// enums still have to follow.
template <size_t n>
void addEntries(Menu* menu, const char* const (&labels)[n]) {
  for (const char* label : labels) menu->addEntry(label);
}

}  // namespace

void SlopeWarden::setMenuForwarder(MenuCallback forwarder) { menuForwarder = forwarder; }

// Dispatch is by title, so an untitled menu takes the label of the entry that
// opens it; the menus titled here keep their own.
void SlopeWarden::buildMenus() {
  // Assigning into the member keeps its address, which the submenus below take as their parent.
  // Player 0 must exist by now, since its figure and name become labels.
  rootMenu = Menu();
  rootMenu.setTitle(windowsize::kWindowTitle);

  Menu* newGame = new Menu(&rootMenu);
  Menu* networkGame = new Menu(&rootMenu);
  Menu* join = new Menu(networkGame);
  lobby = std::make_unique<Lobby>(networkGame);
  // Two entries open the lobby, "Erstellen" and "Verbinden". A title of its own lets menuCallback
  // find the lobby's branch whichever one was used.
  lobby->setTitle(kLobbyTitle);
  // The lobby gets the address of the list itself, so players who join or leave later need no
  // second call.
  lobby->setPlayers(&players);
  Menu* options = new Menu(&rootMenu);
  Menu* player = new Menu(options);
  Menu* video = new Menu(options);
  Menu* credits = new CreditsMenu(options);
  credits->setTitle(kCreditsTitle);
  Menu* highscore = new Menu(options);
  Menu* clearHighscore = new Menu(highscore);
  Menu* quit = new Menu(&rootMenu);
  quit->setTitle(kQuitTitle);
  for (Menu* menu : {&rootMenu, newGame, networkGame, join, static_cast<Menu*>(lobby.get()), options, player, video,
                     credits, highscore, clearHighscore, quit})
    menu->setCallback(menuForwarder);

  rootMenu.addSubmenu(kNewGameTitle, newGame);
  rootMenu.addSubmenu(kNetworkGameTitle, networkGame);
  rootMenu.addSubmenu(kOptionsTitle, options);
  rootMenu.addSubmenu("Ende", quit);

  addEntries(newGame, kNewGameEntries);

  // The lobby member's unique_ptr owns the lobby, and it hangs under two menus. Passing ownership
  // to either would have it deleted twice.
  networkGame->addSubmenu("Erstellen", lobby.get(), Menu::Ownership::ownedElsewhere);
  networkGame->addSubmenu(kJoinTitle, join);
  networkGame->addEntry(kCancel);

  join->addEntry(textentry::kServerAddressRule.prompt + serverAddress);
  join->addSubmenu("Verbinden", lobby.get(), Menu::Ownership::ownedElsewhere);
  join->addEntry(kCancel);

  options->addSubmenu(kPlayerTitle, player);
  options->addSubmenu(kVideoTitle, video);
  options->addSubmenu(kCreditsTitle, credits);
  options->addSubmenu(kHighscoreTitle, highscore);
  options->addEntry(kDone);

  player->addEntry(figureLabel(*players[0]));
  addEntries(player, kPlayerColourEntries);
  // Whatever the mode: opening the menu shows the real one.
  player->addEntry("Kamera: HeadCam");
  player->addEntry(textentry::kNameRule.prompt + players[0]->getName());
  player->addEntry(kDone);

  addEntries(video, kVideoEntries);

  for (const char* line : kCreditsLines) credits->addEntry(line);

  // Creates entries 0 to 2 empty, because showRecordLines only relabels entries that exist. They
  // must come before the clear and done entries, which count on being 3 and 4.
  for (int line = 0; line < 3; ++line) highscore->addEntry("");
  showRecordLines(highscore);
  highscore->addSubmenu(kClearHighscoreTitle, clearHighscore);
  highscore->addEntry(kDone);

  addEntries(clearHighscore, kClearHighscoreEntries);
  addEntries(quit, kQuitEntries);

  // The menu starts in the day colours, whatever flagNight says at this point.
  const daynight::Look& day = daynight::lookFor(false);
  rootMenu.setColors(day.menuEntryColor, day.menuSelectedColor, day.menuTitleColor);
}

// All menus share one callback, so the title decides which branch gets the entry index. An entry
// that opens a submenu is reported under the title of the menu it stands in, not of the one it
// opens.
void SlopeWarden::menuCallback(Menu* menu, unsigned index) {
  const std::string title = menu->getTitle();
  std::cout << "Callback from Menu: " << title << "\tIndex: " << index << "\n";

  // Searched in this order; the first title that matches is the menu's.
  const struct {
    const char* title;
    MenuBranch branch;
  } branches[] = {
      {windowsize::kWindowTitle, &SlopeWarden::chooseMainEntry},
      {kNewGameTitle, &SlopeWarden::chooseNewGameEntry},
      {kNetworkGameTitle, &SlopeWarden::chooseNetworkGameEntry},
      {kLobbyTitle, &SlopeWarden::chooseLobbyEntry},
      {kJoinTitle, &SlopeWarden::chooseJoinEntry},
      {kOptionsTitle, &SlopeWarden::chooseOptionsEntry},
      {kHighscoreTitle, &SlopeWarden::chooseHighscoreEntry},
      {kClearHighscoreTitle, &SlopeWarden::chooseClearHighscoreEntry},
      {kPlayerTitle, &SlopeWarden::choosePlayerEntry},
      {kVideoTitle, &SlopeWarden::chooseVideoEntry},
      {kCreditsTitle, &SlopeWarden::chooseCreditsEntry},
      {kQuitTitle, &SlopeWarden::chooseQuitEntry},
  };
  for (const auto& candidate : branches) {
    if (title == candidate.title) {
      (this->*candidate.branch)(menu, index);
      return;
    }
  }
  // Reached when no title matches, for instance after adding a menu without a row in the table.
  // The choice is logged and otherwise has no effect.
  std::cout << "\n\n  ***  SlopeWarden::menuCallback():  ***\n"
            << "FEHLER: unbehandelter Fall!\n\n"
            << "Menu:\t" << title << "\n"
            << "Index:\t" << index << "\n\n"
            << "  ***  ***  ***\n\n";
}

// Relies on the parent being current: enterLobby sets the lobby's parent anew each time, so
// leaving it returns to the menu it was entered from.
void SlopeWarden::goBack(Menu* menu) {
  menu->close();
  if (Menu* parent = menu->getParent()) parent->open();
}

void SlopeWarden::showRecordLines(Menu* highscoreMenu) {
  setLabel(highscoreMenu, kFreestyleLine, menutexts::freestyleRecordLine(freestyleRecord));
  setLabel(highscoreMenu, kDownhillLine, menutexts::timeRecordLine("Downhill", downhillRecord));
  setLabel(highscoreMenu, kSlalomLine, menutexts::timeRecordLine("Slalom", slalomRecord));
}

// The chosen entry has opened its submenu already.
void SlopeWarden::chooseMainEntry(Menu*, unsigned index) {
  if (index != kMainNewGame) return;
  // Must precede the label, which is read from flagNight. A time of day toggled on an earlier
  // visit is replaced by the clock's.
  setDayNightFromClock();
  setLabel(rootMenu.getActiveMenu(), kDaytime, menutexts::daytimeLabel((flags & flagNight) != 0));
}

void SlopeWarden::startDiscipline(uint32_t discipline) {
  // The disciplines exclude one another, so all three bits go before one is set: slalom after
  // downhill leaves only flagSlalom. Clearing flagNetwork as well makes this a local race.
  flags &= ~static_cast<uint32_t>(flagFreestyle | flagDownhill | flagSlalom | flagNetwork);
  flags |= discipline;
  startRace();
}

void SlopeWarden::chooseNewGameEntry(Menu* menu, unsigned index) {
  switch (index) {
    case kFreestyle:
      startDiscipline(flagFreestyle);
      break;
    case kDownhill:
      startDiscipline(flagDownhill);
      break;
    case kSlalom:
      startDiscipline(flagSlalom);
      break;
    case kDaytime:
      // Flips the bit first, so that the label and applyDayNight both see the new value.
      flags ^= flagNight;
      setLabel(menu, kDaytime, menutexts::daytimeLabel((flags & flagNight) != 0));
      applyDayNight();
      break;
    case kNewGameCancel:
      // Cancelling drops a time of day chosen by hand and returns to the clock's.
      setDayNightFromClock();
      applyDayNight();
      goBack(menu);
      break;
    default:
      break;
  }
}

void SlopeWarden::chooseJoinEntry(Menu* menu, unsigned index) {
  if (index == kServerAddress) {
    chooseTextEntry(menu, index, TextEntry::serverAddress);
  } else {
    chooseConnectEntry(menu, index);
  }
}

void SlopeWarden::chooseOptionsEntry(Menu* menu, unsigned index) {
  // For an entry with a submenu this is already the submenu, while menu is still "Optionen". The
  // labels below therefore go to opened, and goBack gets menu.
  Menu* opened = rootMenu.getActiveMenu();
  switch (index) {
    case kOptionsPlayer:
      // Stays set until choosePlayerEntry clears it on "Fertig".
      flags |= flagPreview;
      setLabel(opened, kCamera, menutexts::cameraLabel(cameraOffset));
      break;
    case kOptionsVideo: {
      int sizeClass = 0;
      bool isWidescreen = false;
      windowsize::getScreenFlags(sizeClass, isWidescreen);
      windowsize::WindowSize size{};
      windowsize::getWindowSize(size.width, size.height);
      // Size class 0 has no preset to look up, so the label shows the stored window size; any
      // other class shows its preset's size.
      const windowsize::WindowSize shown = sizeClass == 0 ? size : windowsize::screenModeSize(sizeClass, isWidescreen);
      setLabel(opened, kScreenSize, menutexts::screenLabel(sizeClass, shown));
      setLabel(opened, kWidescreen, menutexts::widescreenLabel(sizeClass, isWidescreen));
      break;
    }
    case kOptionsHighscore:
      // Records may have changed since the tree was built, so the lines are written again on each
      // opening.
      showRecordLines(opened);
      break;
    case kOptionsDone:
      goBack(menu);
      break;
    default:
      break;
  }
}

void SlopeWarden::chooseHighscoreEntry(Menu* menu, unsigned index) {
  // The record lines do nothing when chosen, and entry 3 has opened its submenu by itself.
  if (index == kHighscoreDone) goBack(menu);
}

void SlopeWarden::chooseClearHighscoreEntry(Menu* menu, unsigned index) {
  if (index == kClearConfirmed) {
    freestyleRecord = noPointsRecord();
    downhillRecord = noTimeRecord();
    slalomRecord = noTimeRecord();
    configDirty = true;
    saveConfig();
  }
  goBack(menu);
  // After goBack the active menu is the highscore list, so this refreshes the lines the player
  // returns to. It runs after cancelling too, where the records are unchanged.
  showRecordLines(rootMenu.getActiveMenu());
}

void SlopeWarden::choosePlayerEntry(Menu* menu, unsigned index) {
  Player& local = *players[0];
  if (index >= kFirstColour && index <= kLastColour) {
    // Entries 1 to 6 map to parts 0 to 5; the range check above keeps the index inside the array.
    local.getAvatar().randomizeColors(kPlayerColourParts[index - kFirstColour]);
    configDirty = true;
    return;
  }
  switch (index) {
    case kFigure:
      local.toggleAvatar();
      setLabel(menu, kFigure, figureLabel(local));
      configDirty = true;
      break;
    case kCamera:
      // setCameraMode comes first because the label is made from the cameraOffset it leaves
      // behind.
      setCameraMode(menutexts::nextCameraMode(cameraOffset));
      setLabel(menu, kCamera, menutexts::cameraLabel(cameraOffset));
      configDirty = true;
      break;
    case kName:
      chooseTextEntry(menu, index, TextEntry::name);
      break;
    case kPlayerDone:
      flags &= ~static_cast<uint32_t>(flagPreview);
      goBack(menu);
      saveConfig();
      break;
    default:
      break;
  }
}

// setWindowSize only stores the size: the window takes it at the next start.
void SlopeWarden::chooseVideoEntry(Menu* menu, unsigned index) {
  int sizeClass = 0;
  bool isWidescreen = false;
  windowsize::getScreenFlags(sizeClass, isWidescreen);
  menutexts::VideoStep step;
  switch (index) {
    case kScreenSize:
      step = menutexts::nextScreenSize(sizeClass, isWidescreen);
      break;
    case kWidescreen:
      // On false there is nothing to switch, and returning here keeps the unfilled step from being
      // stored as a window size.
      if (!menutexts::toggleWidescreen(sizeClass, isWidescreen, step)) return;
      break;
    case kVideoDone:
      saveConfig();
      goBack(menu);
      return;
    default:
      return;
  }
  windowsize::setWindowSize(step.size.width, step.size.height);
  setLabel(menu, kScreenSize, step.screenLabel);
  // An empty label means the widescreen entry keeps its present text.
  if (!step.widescreenLabel.empty()) setLabel(menu, kWidescreen, step.widescreenLabel);
  configDirty = true;
}

// Every line of the credits leads back, so the index is ignored.
void SlopeWarden::chooseCreditsEntry(Menu* menu, unsigned) { goBack(menu); }

void SlopeWarden::chooseQuitEntry(Menu* menu, unsigned index) {
  if (index == kQuitNo) {
    goBack(menu);
  } else if (index == kQuitYes) {
    saveAndQuit(kQuitExitCode);
  }
}
