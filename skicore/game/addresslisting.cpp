/*
 * Turns the result of an adapter query into a list of joinable addresses and German texts about
 * it. Success fills the addresses and the log, any other result only the error text. The report is
 * built last in both cases, so after an error it holds just its heading. Nothing is printed here;
 * the caller gets the strings.
 */
#include "skicore/game/addresslisting.h"

#include <sstream>

namespace addresslisting {
namespace {

constexpr const char* kUnassigned = "0.0.0.0";
constexpr const char* kSeparator = "- - - - - - - - - - -\n";

std::string typeLine(uint32_t type) {
  switch (type) {
    case platform::kEthernetAdapter:
      return "Typ: Ethernet\n";
    case platform::kPppAdapter:
      return "Typ: PPP\n";
    default:
      return "Typ: unbekannt, Nr. " + std::to_string(type) + "\n";
  }
}

std::string errorText(const platform::AdapterList& list) {
  switch (list.result) {
    case platform::kAdaptersBufferOverflow:
      return "Fehler: Buffer Overflow bei GetAdaptersInfo()!\n\tverlangt: " + std::to_string(list.sizeAsked) + "\n";
    case platform::kAdaptersNotSupported:
      return "Fehler: GetAdaptersInfo() nicht unterstuetzt... Mist!\n";
    case platform::kAdaptersNoData:
      return "Fehler: No Data bei GetAdaptersInfo()!\n";
    case platform::kAdaptersInvalidParameter:
      return "Fehler: ungueltiger Parameter bei GetAdaptersInfo()!\n";
    default:
      return "Fehler: Unbekannter Fehler >" + std::to_string(list.result) + "< bei GetAdaptersInfo()!\n";
  }
}

}  // namespace

Listing collectAddresses(const platform::AdapterList& list) {
  Listing listing;
  if (list.result == platform::kAdaptersOk) {
    std::ostringstream log;
    log << "Gefundene Netzwerkadapter:\n";
    for (const platform::NetworkAdapter& adapter : list.adapters) {
      // The count before this adapter shows afterwards whether it added an address.
      const size_t before = listing.addresses.size();
      // Duplicates are kept, within an adapter and between adapters.
      for (const std::string& address : adapter.addresses)
        if (address != kUnassigned) listing.addresses.push_back(address);
      if (listing.addresses.size() == before) continue;
      log << kSeparator << adapter.description << ":\n" << typeLine(adapter.type) << "IP Adressen:\n";
      for (const std::string& address : adapter.addresses) log << "\t" << address << "\n";
    }
    // Closes the last block; without a usable adapter the log is the heading and this one line.
    log << kSeparator;
    listing.log = log.str();
  } else {
    listing.errors = errorText(list);
  }
  listing.report = "\ngefundene Adressen:\n";
  for (const std::string& address : listing.addresses) listing.report += "\t" + address + "\n";
  listing.report += "\n";
  return listing;
}

}  // namespace addresslisting
