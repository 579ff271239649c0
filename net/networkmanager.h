#pragma once

class NetworkOwner;

// Owns every socket of the program. It decides nothing about the game: it
// asks the game object for its role and its queued messages, and reports
// connections and received messages back to it. Polled once per frame.
class NetworkManager {
 public:
  explicit NetworkManager(NetworkOwner* owner);
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // The per-frame step, run by the idle callback before the frame is drawn.
  void update();

 private:
  NetworkOwner* owner_;
};
