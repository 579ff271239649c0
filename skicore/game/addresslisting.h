#pragma once
#include "platform/adapters.h"

#include <string>
#include <vector>

// What the host learns from its adapter list: the addresses others can join,
// and the texts it writes about them.
namespace addresslisting {

struct Listing {
  // Every address other than "0.0.0.0", in the order found; empty on an error.
  std::vector<std::string> addresses;
  std::string log;     // the adapter block, for the log stream; only on success
  std::string errors;  // the failure, for the error stream
  std::string report;  // the collected addresses, for standard output
};

// An adapter shows in the log only when it gives a usable address, but then
// with all of its addresses, "0.0.0.0" included.
Listing collectAddresses(const platform::AdapterList& list);

}  // namespace addresslisting
