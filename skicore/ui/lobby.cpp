/*
 * Keeps the lobby's labels, mode and selection, and turns choices into callbacks. One index covers
 * the fixed entries and the player rows behind them; only the fixed ones exist as menu entries, so
 * moving and choosing extend the base class's versions with the current player count.
 */
#include "skicore/ui/lobby.h"

namespace {

// Alternative labels of one entry have the same length: the entries after it
// stand where the label lengths put them and must not move.
constexpr const char* kStartLabel = "Start ";
constexpr const char* kReadyLabel = "Bereit";
constexpr const char* kFreestyleLabel = "Spieltyp: Freestyle";
constexpr const char* kDownhillLabel = "Spieltyp: Downhill ";
constexpr const char* kDayLabel = "Uhrzeit: Tag  ";
constexpr const char* kNightLabel = "Uhrzeit: Nacht";

constexpr const char* kDefaultLabels[Lobby::kFixedEntryCount] = {kStartLabel, "Beenden", "Bot erstellen",
                                                                 kFreestyleLabel, kDayLabel};

}  // namespace

Lobby::Lobby(Menu* parent) : Menu(parent) { addDefaultEntries(); }

Lobby::~Lobby() = default;

void Lobby::addDefaultEntries() {
  modeFlags = kFreestyleBit;
  clientMode = true;
  for (const char* label : kDefaultLabels) addEntry(label);
  players = nullptr;
}

void Lobby::setLabel(unsigned index, const std::string& label) {
  if (MenuItem* entry = getEntry(index)) entry->setLabel(label);
}

void Lobby::open() { Menu::open(); }

void Lobby::moveSelection(int delta) {
  if (!active) {
    Menu::moveSelection(delta);
    return;
  }
  // With five fixed entries and two players the count is 7: one step down from index 6 wraps to 0,
  // one step up from 0 to 6.
  selected = wrapSelection(static_cast<int64_t>(selected) + delta, kFixedEntryCount + int64_t{playerCount()});
}

void Lobby::reset() {
  modeFlags = kFreestyleBit;
  clientMode = true;
  setLabel(kDisciplineEntry, kFreestyleLabel);
  setLabel(kDaytimeEntry, kDayLabel);
  addresses.clear();
  Menu::reset();
}

void Lobby::select(unsigned index) {
  if (index >= kFixedEntryCount + playerCount()) return;
  if (index < kFixedEntryCount) {
    Menu::select(index);
  } else if (callback) {
    // The index is passed on with the fixed entries still counted in: player 1's row arrives as 6.
    callback(this, index);
  }
}

void Lobby::setClient(bool isClient) {
  clientMode = isClient;
  if (isClient) addresses.clear();
  setLabel(kStartEntry, isClient ? kReadyLabel : kStartLabel);
}

void Lobby::setMode(uint32_t maskedFlags) {
  // The labels must match modeFlags whenever it is set, as they do after construction and reset,
  // because equal flags skip the relabelling.
  if (maskedFlags == modeFlags) return;
  modeFlags = maskedFlags;
  setLabel(kDisciplineEntry, (maskedFlags & kDownhillBit) ? kDownhillLabel : kFreestyleLabel);
  setLabel(kDaytimeEntry, (maskedFlags & kNightBit) ? kNightLabel : kDayLabel);
}

int Lobby::getSelectedPlayer() const {
  // The signed comparison also sends a negative selection to -1; as unsigned it would pass for a
  // huge index.
  if (selected < static_cast<int32_t>(kFixedEntryCount)) return -1;
  const unsigned row = static_cast<unsigned>(selected) - kFixedEntryCount;
  return row < playerCount() ? static_cast<int>(row) : -1;
}
