/*
 * Builds a virtual cable between two network namespaces by running ip and nft through the shell.
 * The constructor runs its commands in order and stops at the first failure, leaving the reason in
 * failure_ and isUp_ false. Dropping adds an nft table at both ends and carrying deletes it, so
 * carry() needs a drop() before it. The destructor tries to delete both namespaces however far the
 * setup came.
 */
#include "tests/app/dropping_link.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace apptest {

namespace {

constexpr char kHostEnd[] = "svhost";
constexpr char kFarEnd[] = "svfar";
constexpr char kFarAddress[] = "10.214.0.2";
constexpr char kDropTable[] = "snowvale_drop";
// Followed by the number of the process that made them.
constexpr char kHostSidePrefix[] = "snowvale-host-";
constexpr char kFarSidePrefix[] = "snowvale-far-";

bool succeeds(const std::string& command) { return std::system((command + " 2> /dev/null").c_str()) == 0; }

std::string inNamespace(const std::string& name, const std::string& command) {
  return "ip netns exec " + name + " " + command;
}

// At the end's ingress, before the stack sees a packet: lost on the wire.
std::string dropAt(const std::string& name, const std::string& device) {
  // The chain holds no rules, so its drop policy decides for every packet.
  return inNamespace(name, std::string("nft add table netdev ") + kDropTable) + " && " +
         inNamespace(name, std::string("nft add chain netdev ") + kDropTable + " ingress '{ type filter hook ingress device " +
                               device + " priority 0; policy drop; }'");
}

}  // namespace

// The process number keeps test processes running side by side apart; two objects alive in one
// process would claim the same names.
DroppingLink::DroppingLink()
    : hostSide_(kHostSidePrefix + std::to_string(getpid())), farSide_(kFarSidePrefix + std::to_string(getpid())) {
  if (getuid() != 0) {
    failure_ = "not root";
    return;
  }
  removeLeftovers();
  // Order matters: the cable needs both namespaces, and its ends need to exist before they get
  // addresses. The last command only probes for nft, so that a missing tool shows here and not at
  // the first drop().
  const std::vector<std::string> setUp = {
      "ip netns add " + hostSide_,
      "ip netns add " + farSide_,
      "ip link add " + std::string(kHostEnd) + " netns " + hostSide_ + " type veth peer name " + kFarEnd + " netns " +
          farSide_,
      "ip -n " + hostSide_ + " addr add " + kHostAddress + "/24 dev " + kHostEnd,
      "ip -n " + farSide_ + " addr add " + kFarAddress + "/24 dev " + kFarEnd,
      "ip -n " + hostSide_ + " link set lo up",
      "ip -n " + farSide_ + " link set lo up",
      "ip -n " + hostSide_ + " link set " + kHostEnd + " up",
      "ip -n " + farSide_ + " link set " + kFarEnd + " up",
      "nft --version > /dev/null",
  };
  for (const std::string& command : setUp)
    if (!run(command)) return;
  isUp_ = true;
}

DroppingLink::~DroppingLink() { remove(); }

bool DroppingLink::drop() { return run(dropAt(hostSide_, kHostEnd) + " && " + dropAt(farSide_, kFarEnd)); }

bool DroppingLink::carry() {
  const std::string table = std::string("nft delete table netdev ") + kDropTable;
  return run(inNamespace(hostSide_, table) + " && " + inNamespace(farSide_, table));
}

bool DroppingLink::run(const std::string& command) {
  if (succeeds(command)) return true;
  failure_ = "failed: " + command;
  return false;
}

// A run killed before its end (a time-out) leaves its namespaces behind.
void DroppingLink::removeLeftovers() {
  std::error_code error;
  // With the error code, a missing directory gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/run/netns", error)) {
    const std::string name = entry.path().filename().string();
    for (const char* prefix : {kHostSidePrefix, kFarSidePrefix}) {
      if (name.rfind(prefix, 0) != 0) continue;
      const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + std::strlen(prefix)));
      // Signal 0 only asks whether the process exists; ESRCH alone proves it gone. A name without
      // a number parses to 0 and is left alone.
      if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) succeeds("ip netns delete " + name);
    }
  }
}

// Removing a namespace removes its end of the cable, and the other end with it.
void DroppingLink::remove() {
  succeeds("ip netns delete " + hostSide_);
  succeeds("ip netns delete " + farSide_);
}

}  // namespace apptest
