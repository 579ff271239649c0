#pragma once
#include "skicore/ui/menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Player;

// The menu in which the players of a network game gather before a race, on
// the host and on the clients alike: five fixed entries in two staggered rows
// along the bottom, one row per player with a ready sphere and a small figure
// that turns with the background, the host's local addresses and a status line.
//
// The selection runs over the fixed entries and then the player rows: index
// kFixedEntryCount + r is player r's row. The rows are read from the game's
// list at every draw, move and choice, so joins and kicks show at once.
class Lobby : public Menu {
 public:
  using PlayerList = std::vector<std::unique_ptr<Player>>;

  enum FixedEntry : unsigned { kStartEntry = 0, kLeaveEntry, kAddBotEntry, kDisciplineEntry, kDaytimeEntry };
  static constexpr unsigned kFixedEntryCount = 5;

  // The game-flag bits the discipline and daytime labels follow: the game's
  // downhill, slalom, freestyle and night bits.
  static constexpr uint32_t kDownhillBit = 0x4;
  static constexpr uint32_t kFreestyleBit = 0x10;
  static constexpr uint32_t kNightBit = 0x800;
  static constexpr uint32_t kModeMask = 0x81C;

  explicit Lobby(Menu* parent = nullptr);
  ~Lobby() override;
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  // Draws nothing until the lobby has its player list.
  void draw() override;
  void open() override;
  // Wraps over the fixed entries and the rows; unlike a plain menu it keeps
  // the status line, so a message survives the player looking around.
  void moveSelection(int delta) override;
  // Back to freestyle by day with no addresses and the selection on entry 0;
  // entry 0 keeps the label the last setClient gave it.
  void reset() override;
  // A player row goes straight to the callback; nothing opens.
  void select(unsigned index) override;

  // The game's list, not owned; until it is set the lobby has no rows.
  void setPlayers(PlayerList* list) { players = list; }
  bool isClient() const { return clientMode; }
  // A client shows "Bereit" and no addresses, the host "Start ".
  void setClient(bool isClient);
  void setAddresses(const std::vector<std::string>& list) { addresses = list; }
  // Relabels the discipline and daytime entries when the masked flags change.
  void setMode(uint32_t maskedFlags);
  // The selected player row, or -1 on a fixed entry or on a row that no
  // player fills any more.
  int getSelectedPlayer() const;

 private:
  void addDefaultEntries();
  void setLabel(unsigned index, const std::string& label);
  unsigned playerCount() const { return players ? static_cast<unsigned>(players->size()) : 0; }

  // Drawing (lobby_draw.cpp).
  void drawFixedEntries() const;
  void drawPlayerRows();
  void drawFigures(bool wasTextured) const;
  void drawAddresses() const;
  void drawStatusLine() const;

  PlayerList* players = nullptr;
  std::vector<std::string> addresses;
  bool clientMode = true;
  uint32_t modeFlags = kFreestyleBit;
};
