/*
 * Checks how adaptersFrom gathers the linked entries of getifaddrs into adapters, and what
 * listAdapters reports on the running machine. InterfaceList builds such a chain by hand: its
 * methods append entries, most after storing the address that the entry points to. The type comes
 * from an interface's AF_PACKET entry and the addresses from its AF_INET entries, so one adapter
 * is put together from several entries matched by name.
 */
#include "platform/adapters.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A hand-made interface list as getifaddrs links it.
class InterfaceList {
 public:
  void link(const char* name, unsigned short hardwareType, unsigned flags = IFF_UP) {
    sockaddr_ll& address = links.emplace_back();
    address.sll_family = AF_PACKET;
    address.sll_hatype = hardwareType;
    append(name, reinterpret_cast<sockaddr*>(&address), flags);
  }
  void ipv4(const char* name, const char* dotted, unsigned flags = IFF_UP) {
    sockaddr_in& address = ipv4s.emplace_back();
    address.sin_family = AF_INET;
    inet_pton(AF_INET, dotted, &address.sin_addr);
    append(name, reinterpret_cast<sockaddr*>(&address), flags);
  }
  void ipv6(const char* name) {
    sockaddr_in6& address = ipv6s.emplace_back();
    address.sin6_family = AF_INET6;
    append(name, reinterpret_cast<sockaddr*>(&address), IFF_UP);
  }
  // getifaddrs may give a null ifa_addr, so a reader of the chain has to check the pointer before
  // it looks at the family.
  void withoutAddress(const char* name) { append(name, nullptr, IFF_UP); }

  const ifaddrs* first() const { return entries.empty() ? nullptr : &entries.front(); }

 private:
  void append(const char* name, sockaddr* address, unsigned flags) {
    // emplace_back() zeroes the entry, so its ifa_next is null and it ends the chain until the
    // next append.
    ifaddrs& entry = entries.emplace_back();
    // ifa_name is not const, but the callers pass string literals, so nothing may write through
    // it.
    entry.ifa_name = const_cast<char*>(name);
    entry.ifa_flags = flags;
    entry.ifa_addr = address;
    if (entries.size() > 1) entries[entries.size() - 2].ifa_next = &entry;
  }

  // Deques keep every element in place as the list grows.
  std::deque<ifaddrs> entries;
  // The entries point into these three deques, so a copied InterfaceList would still refer to the
  // elements of the original.
  std::deque<sockaddr_ll> links;
  std::deque<sockaddr_in> ipv4s;
  std::deque<sockaddr_in6> ipv6s;
};

using Addresses = std::vector<std::string>;

TEST(Adapters, IPv4AddressesGroupedPerInterfaceWithTheirTypesAndNoLoopback) {
  InterfaceList list;
  list.link("lo", ARPHRD_LOOPBACK, IFF_UP | IFF_LOOPBACK);
  list.link("eth0", ARPHRD_ETHER);
  list.link("ppp0", ARPHRD_PPP);
  list.link("tun0", ARPHRD_NONE);
  list.ipv4("lo", "127.0.0.1", IFF_UP | IFF_LOOPBACK);
  list.ipv4("eth0", "192.168.1.5");
  list.ipv4("ppp0", "10.64.0.1");
  list.ipv4("eth0:1", "192.168.1.6");  // an alias belongs to its interface
  list.ipv6("eth0");
  list.withoutAddress("tun0");
  list.ipv4("tun0", "10.8.0.2");
  list.ipv4("wg0", "10.9.0.1");  // no link-layer entry: no known type

  const std::vector<platform::NetworkAdapter> adapters = platform::adaptersFrom(list.first());
  // Another count must end the test here, since the loop indexes expected by the number of
  // adapters.
  ASSERT_EQ(adapters.size(), 4u);
  const struct {
    const char* description;
    uint32_t type;
    Addresses addresses;
  } expected[] = {
      {"eth0", platform::kEthernetAdapter, {"192.168.1.5", "192.168.1.6"}},
      {"ppp0", platform::kPppAdapter, {"10.64.0.1"}},
      {"tun0", ARPHRD_NONE, {"10.8.0.2"}},
      {"wg0", 0, {"10.9.0.1"}},
  };
  for (size_t i = 0; i < adapters.size(); ++i) {
    EXPECT_EQ(adapters[i].description, expected[i].description);
    EXPECT_EQ(adapters[i].type, expected[i].type) << expected[i].description;
    EXPECT_EQ(adapters[i].addresses, expected[i].addresses) << expected[i].description;
  }
  EXPECT_TRUE(platform::adaptersFrom(nullptr).empty());
}

// The result depends on the machine, so only rules that hold whatever its interfaces are checked,
// such as no data exactly when the list is empty.
TEST(Adapters, ThisMachineListsUsableAddressesOrSaysItHasNone) {
  const platform::AdapterList list = platform::listAdapters();
  ASSERT_TRUE(list.result == platform::kAdaptersOk || list.result == platform::kAdaptersNoData) << list.result;
  EXPECT_EQ(list.result == platform::kAdaptersNoData, list.adapters.empty());
  for (const platform::NetworkAdapter& adapter : list.adapters) {
    EXPECT_FALSE(adapter.addresses.empty()) << adapter.description;
    for (const std::string& address : adapter.addresses) {
      in_addr parsed{};
      EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
      // rfind with position 0 can match only at the start, so a result of 0 means the address
      // begins with 127.
      EXPECT_NE(address.rfind("127.", 0), 0u) << "loopback listed on " << adapter.description;
    }
  }
}

}  // namespace
