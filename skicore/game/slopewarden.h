#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "net/connectiontable.h"
#include "net/networkowner.h"
#include "net/peerlog.h"
#include "skicore/ui/lobby.h"
#include "skicore/ui/menu.h"
#include "skicore/game/gameflags.h"
#include "skicore/game/highscoreentry.h"
#include "skicore/game/racerfinish.h"
#include "skicore/game/relaypacer.h"
#include "skicore/game/scenechanges.h"
#include "skicore/game/writebudget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class Gate;
class MenuItem;
struct PeerMessage;
class ParticleEmitter;
class Player;
class RemotePlayer;
class StylePoints;
class Terrain;
class WorldObject;

// The one game object: the whole state of the game. The shell creates it once
// and forwards every frame, key and menu choice to it. Its work is split into
// files by concern, named slopewarden_<concern>.cpp.
//
// The terrain and the snow keep pointers to the visible-cell list and to the
// snowfall parameters below, so the object never moves: it cannot be copied.
class SlopeWarden : public NetworkOwner {
 public:
  // How saveAndQuit ends the process; null restores the plain exit. Tests
  // install one that returns.
  using ExitHook = void (*)(int exitCode);

  // State and loading (slopewarden.cpp).
  // Needs a current GL context: the local player's figure is built at once.
  SlopeWarden();
  ~SlopeWarden() override;
  SlopeWarden(const SlopeWarden&) = delete;
  SlopeWarden& operator=(const SlopeWarden&) = delete;

  // The world, the snow, the menus and the camera state; ends in the main menu.
  void load();
  // Ends the race and shows the main menu, or the lobby in a network game.
  void resetToMenu();
  // 1 EyeCam, 2 HeadCam, 4 HeliCam; a real change marks the settings changed.
  void setCameraMode(int mode);
  void applyDayNight();
  void setDayNightFromClock();
  // An index at or beyond the player count does nothing.
  void acceleratePlayer(float dv, unsigned index);

  // A race is shown: countdown, racing and finish.
  bool isPlaying() const { return (flags & flagMenu) == 0; }
  bool isNetworkClient() const override { return (flags & flagNetwork) != 0 && (flags & flagServer) == 0; }
  bool isNetworkServer() const override { return (flags & flagNetwork) != 0 && (flags & flagServer) != 0; }

  // Frame tick and camera (slopewarden_tick.cpp).
  void tick();
  // Degrees: turns the menu background, or is eased into the chase camera.
  void rotateCamera(float x, float y, float z);
  void addWorldOffset(float x, float y, float z);

  // Race: set-up (slopewarden_race.cpp) and the step (slopewarden_simulate.cpp).
  // The slices of every racer figure the game creates (its own, bots, remote players).
  static constexpr float kFigureSegments = 10.0f;
  // Does nothing unless the menu is shown.
  void startRace();
  // Every racer on the start circle, facing outwards; a negative angle
  // (radians) draws one. Expects every racer at the summit.
  void placePlayers(float angle);
  // Seeds the generator with obstacleSeed: the same seed gives the same obstacles.
  void createObstacles(unsigned count);
  // Stops quietly at the most players a game can hold.
  void addBots(unsigned count);
  // A RemotePlayer at the end of the list; its index, or -1 when the game is full.
  int32_t addLanPlayer();
  void simulate();
  // Degrees, positive to the left. Once the local racer has finished nothing turns.
  void turnPlayer(float degrees, unsigned index);

  // Results and records (slopewarden_results.cpp). Only the time of the
  // machine in charge of a racer is final and decides the downhill record.
  // The host is in charge of its own racer, the computer racers and a racer
  // whose client has left the race; a client of its own racer.
  bool isInChargeOf(unsigned index) const;
  // Host: a racer it drives in a client's place, the "(name)" stand-in of a
  // lost client or the racer of a client that left the race.
  bool drivesInPlaceOfClient(unsigned index) const;
  // Its result is this machine's own or the time its owner sent.
  bool isResultFinal(unsigned index) const;
  // Seconds the race has run on this machine's race clock; 0 before its
  // countdown ends.
  double raceSeconds() const;
  // The same at the platform clock's ms.
  double raceSecondsAt(int32_t ms) const;
  // A racer's run is over once it has stopped here or reached the finish
  // depth, and a freestyle run also once the race has run its length: here,
  // or on a machine whose race clock runs up to clockLead seconds ahead.
  bool isRunOver(unsigned index, double clockLead = 0.0) const;
  // This machine's timing of a racer's finish in downhill.
  void takeOwnTiming(unsigned index, double seconds);
  // The racer's machine is gone and this machine is in charge of it now.
  void takeCharge(unsigned index);
  // Host, once a frame: client's times that waited for the racer's crossing.
  void settleFinishClaims();
  // The best final result of the race that reaches the record takes it.
  void decideDownhillRecord();
  void decideFreestyleRecord();
  // Stores the record under the holder rule of newRecord; settleRecords saves it.
  void storeRecord(HighscoreEntry& record, double value, const std::string& holder);
  // Once a frame after its messages, and before a race ends: the freestyle
  // record from the scores that came, and one save for any new record.
  void settleRecords();

  // Slalom course (slopewarden_slalom.cpp).
  static constexpr unsigned kSlalomGateCount = 5;
  // Replaces any earlier course, activates its first gate and makes the
  // marker and arrow lists.
  void buildSlalomCourse(unsigned gateCount = kSlalomGateCount);
  // Once a frame after the countdown: moves on past passed and timed-out
  // gates and finishes the race after the last.
  void updateGates();
  // A slalom result at the finish, through the last gate or the finish depth:
  // the race seconds, plus the seconds left on every gate from firstGateAhead
  // on, which then run out, plus the penalty for every gate run out. A result
  // that reaches the record takes it.
  void finishSlalom(unsigned index, size_t firstGateAhead);

  // Keys (slopewarden_keys.cpp).
  void handleKey(int key, int modifiers, bool isSpecial);
  void reportLeaks();
  void printTerrainStats();
  // Closes an open text entry without storing what was typed.
  void dropTextEntry();
  // Esc in the menu: back one level, out of any network game.
  void leaveMenuLevel();
  // Esc in a race: back to the menu, in a network game to the lobby.
  void leaveRace();
  void printPlayerReport() const;

  // Menus (slopewarden_menus.cpp, the text entries in slopewarden_textentry.cpp).
  // Every menu calls the forwarder, which passes the choice on to the game
  // object's menuCallback; the shell installs it before the menus are built.
  static void setMenuForwarder(MenuCallback forwarder);
  void buildMenus();
  void menuCallback(Menu* menu, unsigned index);

  // The race's camera behind the viewed racer at p, on the current matrix.
  void setChaseCamera(Vector3 p);
  // Head-up display (slopewarden_hud.cpp).
  void drawOverlay();

  // Configuration file and records (slopewarden_config.cpp).
  void loadConfig();
  // True when the file was written or nothing had changed.
  bool saveConfig();
  // Once a frame, from settleRecords: a new record's save, or none yet while
  // records keep changing.
  void saveRecordWhenDue();
  // Saves and ends the process with exitCode through the exit hook.
  void saveAndQuit(int exitCode);
  static void setExitHook(ExitHook hook);
  // The file's disguise of record holders and values; each is its own inverse.
  static std::string scrambleName(const std::string& name);
  static int32_t scrambleScore(int32_t score);

  // Network game. The network manager reaches the game through NetworkOwner;
  // connection indexes are those of `connections`.
  // Membership (slopewarden_membership.cpp): who joins, leaves and is
  // replaced, errors, readiness and the fall back to single play.
  bool createPlayer() override;
  unsigned freePlaces() const override;
  void onConnectionLost(unsigned connection) override;
  // Does nothing on the host.
  void showNetworkError(int code) override;
  // Player 0 alone, not ready, with fresh per-player entries.
  void resetToSinglePlayer();
  // True when someone was removed or sent away; player 0 never is.
  bool kickPlayer(unsigned index);
  // Computer racers, and clients that left the race, count as ready.
  bool allPlayersReady() const;
  // After the player at removedIndex has left the lists: tells everyone the
  // new numbers.
  void renumberPlayers(unsigned removedIndex);

  // Messages received (slopewarden_messages.cpp). Every field is checked
  // before use, and the host takes from a client only the messages about
  // that client's own player.
  void handleMessage(MessageBlock block, unsigned connection) override;
  // Host: a copy of the packet to every remote player but n.
  void relayToClients(const Packet& packet, int32_t n);
  // Host: what a client says of its racer n, to the others; its state at the
  // pace of relayPacer.
  void relayRacerState(std::unique_ptr<Packet> packet, int32_t n);

  // What the network manager asks; the queues and closes are the connection table's.
  bool hasPendingPackets(unsigned connection) const override { return connections.hasPackets(connection); }
  MessageBlock popPendingPacket(unsigned connection) override { return connections.popPacket(connection); }
  bool hasScheduledClose() const override { return connections.hasScheduledClose(); }
  unsigned popScheduledClose() override { return connections.popScheduledClose(); }
  std::string getServerAddress() const override { return serverAddress; }

  // The senders of events (slopewarden_senders.cpp).
  // The host's number for a player of this machine's list.
  int32_t hostPlayerNumber(unsigned index) const;
  // This machine's racers in the host's numbering, which every machine shares,
  // so that equal places are listed alike everywhere.
  std::vector<unsigned> racersInHostOrder() const;
  // Each to every connection; an index past the list sends nothing.
  void sendReady(unsigned index);
  void sendPlayerInfo(unsigned index);
  // kind is an ObjectKind value.
  void sendCollision(unsigned playerIndex, unsigned otherIndex, int kind);
  void sendJump(unsigned index);
  void sendRaceStart();
  void sendAddPlayers(int32_t count);
  // Host, with every change of the lobby its clients hear of.
  void withdrawClientsReadiness();
  void sendBackToLobby();
  // A client's number, or ConnectionTable::kBroadcast for every connection.
  void sendTimeOfDay(int32_t destination);

  // Periodic state (slopewarden_periodic.cpp): once a frame while in a
  // network game, the lobby included.
  void sendPlayerStates(float dt);
  // None of the first three while the player stands.
  void sendSpeed(unsigned index);
  void sendDirections(unsigned index);
  void sendPosition(unsigned index);
  void sendStylePoints(unsigned index);
  // Nothing until the racer's time is final here.
  void sendFinishTime(unsigned index);

  // What the entries of the network menus do (slopewarden_networkmenus.cpp):
  // "Netzwerkspiel", "Teilnehmen" apart from its address entry, and the lobby.
  void chooseNetworkGameEntry(Menu* menu, unsigned index);
  void chooseConnectEntry(Menu* menu, unsigned index);
  void chooseLobbyEntry(Menu* menu, unsigned index);

  // The world and the current race.
  std::unique_ptr<Terrain> terrain;
  std::unique_ptr<ParticleEmitter> emitter;
  // Index 0 is always this machine's LocalPlayer; at most 8.
  std::vector<std::unique_ptr<Player>> players;
  std::vector<std::unique_ptr<Gate>> gates;
  std::vector<std::unique_ptr<WorldObject>> obstacles;  // rocks and trees
  int32_t obstacleSeed = 0;
  // The course's marker (+0) and arrow (+1) lists; 0 when there are none.
  unsigned gateListBase = 0;
  int32_t currentGate = 0;
  float startAngle = 0.0f;  // radians
  // Every network connection's player number, idle timer and outgoing queue.
  ConnectionTable connections;
  // The id that queues a message for every connection.
  static constexpr int32_t kEveryone = ConnectionTable::kBroadcast;
  std::string serverAddress;

  // Time, in milliseconds of the platform clock and seconds.
  int32_t lastTick = 0;
  float frameTime = 0.0f;
  float speedTimer = 0.0f;
  float directionTimer = 0.0f;
  float positionTimer = 0.0f;
  float stylePointsTimer = 0.0f;
  float keepAliveTimer = 0.0f;
  float countdown = 0.0f;

  // One entry per player, at the player's index.
  std::vector<int32_t> startClocks;
  std::vector<double> results;  // seconds; 0 while not finished
  std::vector<RacerFinish> finishes;
  // No downhill run is faster: the shortest way down the loaded mountain to
  // the finish depth, all of it at top speed. Honest runs take more than
  // twice as long, since no racer keeps top speed from a standing start.
  double downhillFloorSeconds = 0.0;
  // A client that left its host's race with Esc: until its host returns to
  // the lobby, it still takes the race's finish times, its own racer's too,
  // which its host times now.
  bool hasLeftRunningRace = false;
  // The race's clock (platform clock): when its countdown ended here, or
  // would have for a client that left within it. Every time and run of the
  // race is measured by it, a racer's added during the race too, and a
  // client that left the race keeps it until its host ends the race.
  std::optional<int32_t> raceStartMs;
  // A record as this race holds it: the racer, in the host's numbering,
  // whose result it is (-1 while the record is older than the race), and the
  // record that stood before the race took it.
  struct RaceRecord {
    int32_t racer = -1;
    HighscoreEntry beforeRace;
  };
  RaceRecord downhillRaceRecord;
  RaceRecord freestyleRaceRecord;
  // A peer's score for a run that is over here has come: the record follows.
  bool isFreestyleRecordDue = false;
  // A record changed since the settings file was last written.
  bool isRecordUnsaved = false;
  // How often saveRecordWhenDue writes the file.
  WriteBudget recordWrites;
  std::vector<std::unique_ptr<StylePoints>> stylePoints;

  uint32_t flags = 0;  // GameFlags

  // Menus and text entry.
  Menu rootMenu;
  // Hangs below two menus of the tree, which do not own it; built with the tree.
  std::unique_ptr<Lobby> lobby;
  MenuItem* editedEntry = nullptr;  // not owned; null while no entry is typed into
  std::string editText;
  std::string editPrompt;
  std::string editBackup;
  bool configDirty = false;

  HighscoreEntry freestyleRecord;
  HighscoreEntry downhillRecord;
  HighscoreEntry slalomRecord;

  // The racer the chase camera and the head-up display follow.
  int32_t viewedPlayer = 0;
  int32_t lastViewSwitch = 0;

  // Snowfall parameters, read by the emitter at every use.
  Vector3 emitHeight;
  Vector3 fallVelocity;
  Vector3 wind;
  float snowDensity = 0.0f;

  // Cameras, in degrees where they are angles.
  Vector3 worldOffset;
  Vector3 cameraAngles;
  Vector3 pendingRotation;
  Vector3 cameraOffset;
  Vector3 cameraShake;
  Vector3 menuCameraAngles;
  Vector3 menuCameraPosition;
  Color labelColor;

  // Written by the terrain's culling, read by the snow.
  std::vector<int> visibleQuads;
  unsigned visibleQuadCount = 0;

  // The lines that peers' messages cause.
  PeerLog peerLog;
  SceneChanges sceneChanges;
  RelayPacer relayPacer;
  // The collisions a client took this frame: kind, then the two indexes
  // (racers in ascending order, or the racer and the obstacle).
  using CollisionPair = std::tuple<uint8_t, unsigned, unsigned>;
  std::set<CollisionPair> collisionsThisFrame;
  // The host's pairs of racers, in ascending order, that have collided and
  // not yet been apart since for long: when last they touched or one was
  // down (platform clock).
  std::map<std::pair<unsigned, unsigned>, int32_t> thrownApart;
  // Racers a client added and removed for its host this frame.
  uint32_t playersAddedThisFrame = 0;
  uint32_t playersRemovedThisFrame = 0;

 private:
  // The viewed racer; an index left behind by removed players falls back to 0.
  Player& viewedRacer();
  void removePlayerAt(unsigned index);
  // Host numbering breaks ties; finals holds the results that count.
  void decideRecord(HighscoreEntry& record, RaceRecord& race, const std::vector<std::optional<double>>& finals,
                    bool isLowerBetter);

  // Membership and messages (slopewarden_membership.cpp, slopewarden_messages.cpp).
  void turnAwayConnection();
  void replaceByStandIn(unsigned index);
  // Host: a client that withdrew its readiness during the race, or is ready
  // again after the countdown with its racer not yet timed by it, has gone
  // back to its lobby.
  void takeChargeOfLeaver(unsigned index, bool isReady);
  void returnToSinglePlay();
  std::unique_ptr<Packet> playerInfoPacket(unsigned index) const;
  bool acceptsFromClient(char letter, int32_t n, unsigned connection) const;
  // False when the message was refused or ended the handling early.
  bool applyMessage(const PeerMessage& message, unsigned index);
  bool applyCollision(const PeerMessage& message, unsigned index);
  // False when it was refused, repeated a different time or waits for the crossing.
  bool takeFinishTime(const PeerMessage& message, unsigned index);
  // Host: the client's time against the positions it reported.
  bool judgeFinishClaim(unsigned index, double seconds);
  // Host: a position taken from a client may show its racer at the finish.
  void noteFinishSight(unsigned index, Vector3 position, int32_t arrivedAtMs);
  // Refuses a time later than this machine's race clock allows, with its
  // line; true when it did.
  bool refuseAheadOfRaceClock(unsigned index, double seconds);
  // Refuses a time no run can reach, with its line; true when it did.
  bool refuseBelowFloor(unsigned index, double seconds);
  // What a peer says of its racer's position and score, within what the game allows
  // (slopewarden_claims.cpp). False when refused.
  bool takePosition(const PeerMessage& message, unsigned index);
  // Host, in the countdown: a client's racer stays at its start place.
  bool refuseBeforeStart(const RemotePlayer& racer, Vector3 position, unsigned index);
  // Host, once a frame: positions that waited for their racer's budget.
  void takeWaitingPositions();
  bool takeStylePoints(const PeerMessage& message, unsigned index);
  // The stream for a line of this kind that peers cause: out, or one that
  // drops the line while its kind is held back (PeerLog).
  std::ostream& peerLine(const std::string& kind, std::ostream& out);
  // What peers' messages left for this frame: the looks that waited, passed
  // on by the host once taken, and the figures of new players; the
  // collisions and additions of last frame are forgotten.
  void beginPeerFrame();
  // Whether a client takes a collision now; its own racer only in contact.
  bool takesCollision(const CollisionPair& pair, bool isOwnRacer, const WorldObject& a, const WorldObject& b);
  // A crash from a collision; its line at most once a second per racer.
  void crashReported(unsigned index, Vector3 point);
  // Host: whether racers i < j collide now; not again before they have been
  // up and apart for a while since their last collision.
  bool collidesAfresh(unsigned i, unsigned j);
  // A race start (D) or return to the lobby (T) from the host.
  void takeSceneChange(const PeerMessage& change);
  bool takePlayerNumber(unsigned number);
  bool addAnnouncedPlayers(int32_t count);
  // False when it stopped before count: at a racer that is not remote, at the
  // host's, or at the frame's bound.
  bool removeRemotePlayers(int32_t count);
  void deleteCourse();
  // Every racer standing at the summit, as a race expects them.
  void standRacersAtSummit();

  void waitForNextFrame();
  void tickRace();
  void runCountdown();
  void drawScene(Vector3 p);
  void drawSlalom(Vector3 p);
  void drawGateArrow(Vector3 p, Vector3 gatePosition);
  void tickMenu();
  void drawMenuBackground();
  void drawPreview();

  // Menus (slopewarden_menus.cpp, slopewarden_textentry.cpp): the branches of
  // menuCallback, one per menu.
  using MenuBranch = void (SlopeWarden::*)(Menu* menu, unsigned index);
  void chooseMainEntry(Menu* menu, unsigned index);
  void chooseNewGameEntry(Menu* menu, unsigned index);
  void chooseJoinEntry(Menu* menu, unsigned index);
  void chooseOptionsEntry(Menu* menu, unsigned index);
  void chooseHighscoreEntry(Menu* menu, unsigned index);
  void chooseClearHighscoreEntry(Menu* menu, unsigned index);
  void choosePlayerEntry(Menu* menu, unsigned index);
  void chooseVideoEntry(Menu* menu, unsigned index);
  void chooseCreditsEntry(Menu* menu, unsigned index);
  void chooseQuitEntry(Menu* menu, unsigned index);
  // Closes the menu and opens its parent.
  static void goBack(Menu* menu);
  void showRecordLines(Menu* highscoreMenu);
  void startDiscipline(uint32_t discipline);
  // The first choice of a text entry opens it, the next closes and stores it.
  enum class TextEntry { name, serverAddress };
  void chooseTextEntry(Menu* menu, unsigned index, TextEntry which);
  void openTextEntry(MenuItem* entry, TextEntry which);
  void closeTextEntry(TextEntry which);
  // The network menus' steps (slopewarden_networkmenus.cpp).
  void hostNetworkGame(Menu* menu);
  void enterLobby(Menu* from, bool asClient);
  void startWhenEveryoneIsReady();
  void switchNetworkDiscipline();
  void kickSelectedRow();
};
