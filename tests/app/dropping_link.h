#pragma once
// Two network namespaces of the test's own, joined by a virtual cable: the
// host's side, whose games meet on its loopback, and a far side across the
// cable. The cable can drop every packet both ways, in the kernel, where
// each arrives: to TCP at either end that is a link gone quiet, as a Wi-Fi
// hiccup looks, so it resends with its back-off. A relay that holds the
// bytes and lets them go later would never show that. Needs root, ip and
// nft; the namespaces go with the object.
#include <string>

namespace apptest {

class DroppingLink {
 public:
  // The host side's address on the cable, for the far side's games.
  static constexpr char kHostAddress[] = "10.214.0.1";

  DroppingLink();
  ~DroppingLink();
  DroppingLink(const DroppingLink&) = delete;
  DroppingLink& operator=(const DroppingLink&) = delete;

  // Both namespaces stand and the cable carries packets.
  bool isUp() const { return isUp_; }
  // Why not, when it is not.
  const std::string& failure() const { return failure_; }
  const std::string& hostSide() const { return hostSide_; }
  const std::string& farSide() const { return farSide_; }

  // Every packet on the cable is dropped from now on, or carried again.
  bool drop();
  bool carry();

 private:
  bool run(const std::string& command);
  void removeLeftovers();
  void remove();

  std::string hostSide_;
  std::string farSide_;
  bool isUp_ = false;
  std::string failure_;
};

}  // namespace apptest
