/*
 * Maps network error codes to the status lines the player reads.
 */
#include "skicore/game/networkgame.h"

namespace networkgame {

// A range test is enough because the codes run without gaps from 1 to 5; a code added after
// kTimeOut needs this bound moved and a case in errorText.
bool isKnownError(int32_t code) { return code >= kServerNotFound && code <= kTimeOut; }

std::string errorText(int32_t code) {
  switch (code) {
    case kServerNotFound: return "Fehler: Server nicht gefunden!";
    case kWrongVersion: return "Fehler: Falsche Version! (V1." + std::to_string(kProtocolVersion) + ")";
    case kRemovedByHost: return "Sie wurden ausgeschlossen!";
    case kServerFull: return "Server ist voll!";
    case kTimeOut: return "Verbindung verloren (Time-Out)!";
    default: return "unbekannter Fehler!";
  }
}

}  // namespace networkgame
