/*
 * Checks how the result of an adapter query is turned into a list of usable addresses, a log, an
 * error text and a report. One test feeds it successful queries, the other failed ones, whose
 * adapters must be ignored. The lists are written by hand, so the network adapters of the machine
 * running the tests play no part.
 */
#include "skicore/game/addresslisting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using addresslisting::collectAddresses;
using addresslisting::Listing;
using platform::AdapterList;
using Addresses = std::vector<std::string>;

const std::string kSeparator = "- - - - - - - - - - -\n";

TEST(AddressListing, AdaptersAndTheirAddresses) {
  struct Case {
    const char* name;
    AdapterList list;
    Addresses addresses;
    std::string log;
  };
  const Case cases[] = {
      {"only an unassigned address",
       {platform::kAdaptersOk, 0, {{"eth0", platform::kEthernetAdapter, {"0.0.0.0"}}}},
       {},
       "Gefundene Netzwerkadapter:\n" + kSeparator},
      {"one usable address beside an unassigned one",
       {platform::kAdaptersOk, 0, {{"eth0", platform::kEthernetAdapter, {"0.0.0.0", "192.168.1.5"}}}},
       {"192.168.1.5"},
       "Gefundene Netzwerkadapter:\n" + kSeparator + "eth0:\nTyp: Ethernet\nIP Adressen:\n\t0.0.0.0\n\t192.168.1.5\n" +
           kSeparator},
      {"three adapters, the unusable one left out of the log",
       {platform::kAdaptersOk,
        0,
        {{"ppp0", platform::kPppAdapter, {"10.64.0.1"}},
         {"wlan0", 801, {"0.0.0.0"}},
         {"tun0", 65534, {"10.8.0.2", "10.8.0.3"}}}},
       {"10.64.0.1", "10.8.0.2", "10.8.0.3"},
       "Gefundene Netzwerkadapter:\n" + kSeparator + "ppp0:\nTyp: PPP\nIP Adressen:\n\t10.64.0.1\n" + kSeparator +
           "tun0:\nTyp: unbekannt, Nr. 65534\nIP Adressen:\n\t10.8.0.2\n\t10.8.0.3\n" + kSeparator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Listing listing = collectAddresses(c.list);
    EXPECT_EQ(listing.addresses, c.addresses);
    EXPECT_EQ(listing.log, c.log);
    EXPECT_EQ(listing.errors, "");
    // Without addresses the report still has its heading and the closing blank line.
    std::string report = "\ngefundene Adressen:\n";
    for (const std::string& address : c.addresses) report += "\t" + address + "\n";
    EXPECT_EQ(listing.report, report + "\n");
  }
}

// A machine without adapters is one of these: it hosts with no addresses shown.
TEST(AddressListing, EachFailureHasItsTextAndLeavesNoAddresses) {
  // The size asked for appears in the overflow text, as 2304 does here. The code 12 stands for any
  // result without a text of its own, and is printed as a number.
  const struct {
    int32_t result;
    uint64_t sizeAsked;
    const char* errors;
  } cases[] = {
      {platform::kAdaptersBufferOverflow, 2304, "Fehler: Buffer Overflow bei GetAdaptersInfo()!\n\tverlangt: 2304\n"},
      {platform::kAdaptersNotSupported, 0, "Fehler: GetAdaptersInfo() nicht unterstuetzt... Mist!\n"},
      {platform::kAdaptersNoData, 0, "Fehler: No Data bei GetAdaptersInfo()!\n"},
      {platform::kAdaptersInvalidParameter, 0, "Fehler: ungueltiger Parameter bei GetAdaptersInfo()!\n"},
      {12, 0, "Fehler: Unbekannter Fehler >12< bei GetAdaptersInfo()!\n"},
  };
  for (const auto& c : cases) {
    // Adapters beside a failure are not to be trusted.
    const AdapterList list{c.result, c.sizeAsked, {{"eth0", platform::kEthernetAdapter, {"192.168.1.5"}}}};
    const Listing listing = collectAddresses(list);
    EXPECT_EQ(listing.errors, c.errors);
    EXPECT_TRUE(listing.addresses.empty()) << c.result;
    EXPECT_EQ(listing.log, "") << c.result;
    EXPECT_EQ(listing.report, "\ngefundene Adressen:\n\n") << c.result;
  }
}

}  // namespace
