#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ifaddrs;

namespace platform {

// How listing the adapters went. The values are the ones the game's texts
// name, whatever the system's own error numbers are.
enum AdapterResult : int32_t {
  kAdaptersOk = 0,
  kAdaptersNotSupported = 50,
  kAdaptersInvalidParameter = 87,
  kAdaptersBufferOverflow = 111,
  kAdaptersNoData = 232,
};

// Adapter types the game names; any other type is shown by its number.
constexpr uint32_t kEthernetAdapter = 6;
constexpr uint32_t kPppAdapter = 23;

struct NetworkAdapter {
  std::string description;
  uint32_t type = 0;
  std::vector<std::string> addresses;  // IPv4, dotted, in the order found
};

struct AdapterList {
  int32_t result = kAdaptersOk;
  // The buffer size a listing asked for; only with kAdaptersBufferOverflow.
  uint64_t sizeAsked = 0;
  std::vector<NetworkAdapter> adapters;
};

// This machine's network adapters that have IPv4 addresses, the loopback
// interface left out. None at all is kAdaptersNoData.
AdapterList listAdapters();

// The adapters of a system interface list: its IPv4 entries grouped per
// interface in the order found, an alias ("eth0:1") under its interface.
std::vector<NetworkAdapter> adaptersFrom(const ifaddrs* list);

}  // namespace platform
