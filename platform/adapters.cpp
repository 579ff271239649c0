/*
 * Turns the system's interface list into one adapter per interface with its IPv4 addresses.
 * listAdapters() fetches the list, has adaptersFrom() convert it, then frees it; a failed fetch
 * becomes a result code instead. Entries are matched by interface name with the alias suffix cut
 * off.
 */
#include "platform/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <map>

namespace platform {
namespace {

// For "eth0:1" the colon is at 4, which leaves "eth0"; without a colon find gives npos and substr
// keeps the whole name.
std::string interfaceOf(const char* name) {
  const std::string label = name ? name : "";
  return label.substr(0, label.find(':'));
}

uint32_t adapterType(unsigned short hardwareType) {
  switch (hardwareType) {
    case ARPHRD_ETHER:
      return kEthernetAdapter;
    case ARPHRD_PPP:
      return kPppAdapter;
    default:
      return hardwareType;
  }
}

// An entry can come without an address, so the pointer is tested here before callers read
// sa_family.
bool isListed(const ifaddrs& entry) { return entry.ifa_addr && !(entry.ifa_flags & IFF_LOOPBACK); }

// getifaddrs reports failures only as errno. The kinds the game names get
// their codes; any other is shown by its own number. The errno values equal
// to those codes (ENOANO, EUSERS, ECONNREFUSED) are none that getifaddrs gives.
int32_t resultFor(int error) {
  switch (error) {
    case ENOSYS:
    case EOPNOTSUPP:
    case EAFNOSUPPORT:
      return kAdaptersNotSupported;
    case EINVAL:
      return kAdaptersInvalidParameter;
    default:
      return error;
  }
}

}  // namespace

std::vector<NetworkAdapter> adaptersFrom(const ifaddrs* list) {
  // The link-layer entries, which carry the hardware type, come first.
  std::map<std::string, uint32_t> types;
  // The types are gathered in a pass of their own, so the result does not depend on where the
  // link-layer entries stand in the list.
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (isListed(*entry) && entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      types[interfaceOf(entry->ifa_name)] = adapterType(link->sll_hatype);
    }
  }
  std::vector<NetworkAdapter> adapters;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!isListed(*entry) || entry->ifa_addr->sa_family != AF_INET) continue;
    const std::string name = interfaceOf(entry->ifa_name);
    // A linear search over the vector keeps the adapters in the order found, which a map keyed by
    // name would lose.
    auto adapter =
        std::find_if(adapters.begin(), adapters.end(), [&](const NetworkAdapter& a) { return a.description == name; });
    if (adapter == adapters.end()) {
      const auto type = types.find(name);
      // The type stays 0 when the interface had no link-layer entry.
      adapters.push_back({name, type != types.end() ? type->second : 0, {}});
      adapter = adapters.end() - 1;
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) adapter->addresses.push_back(text);
  }
  return adapters;
}

AdapterList listAdapters() {
  AdapterList list;
  ifaddrs* entries = nullptr;
  if (getifaddrs(&entries) != 0) {
    list.result = resultFor(errno);
    return list;
  }
  list.adapters = adaptersFrom(entries);
  // The names and address texts were copied into strings, so nothing in the result points into the
  // freed list.
  freeifaddrs(entries);
  if (list.adapters.empty()) list.result = kAdaptersNoData;
  return list;
}

}  // namespace platform
