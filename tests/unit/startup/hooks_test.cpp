// Start-up fills every entry of every floor's table of upward calls: an
// entry left at its default would quietly run without the floor above
// (the service's keyboard without Telnet, a transfer without its logs).
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "cmdparse/hooks.h"
#include "connect/hooks.h"
#include "interp/hooks.h"
#include "lib/hooks.h"
#include "protocol/hooks.h"
#include "startup/hooks.h"
#include "sys/hooks.h"

namespace {
// The tables as the floors define them, copied before the test
// environment fills them (they are constant-initialised, so this copy,
// made during dynamic initialisation, sees the defaults).
const lib_hooks lib0 = libhooks;
const sys_hooks sys0 = syshooks;
const cmdparse_hooks cmdparse0 = cmdparsehooks;
const protocol_hooks protocol0 = protocolhooks;
const connect_hooks connect0 = connecthooks;
const interp_hooks interp0 = interphooks;

// The entries (all of them function pointers) still equal to the default.
template <class T>
std::vector<size_t> unfilled(const T &now, const T &dflt) {
  static_assert(sizeof(T) % sizeof(void (*)()) == 0);
  std::vector<size_t> left;
  for (size_t i = 0; i < sizeof(T) / sizeof(void (*)()); i++) {
    void (*a)(), (*b)();
    memcpy(&a, reinterpret_cast<const char *>(&now) + i * sizeof a, sizeof a);
    memcpy(&b, reinterpret_cast<const char *>(&dflt) + i * sizeof b, sizeof b);
    if (a == b) left.push_back(i);
  }
  return left;
}
}  // namespace

TEST(FillHooks, EveryEntryOfEveryTable) {
  fillhooks();
  EXPECT_EQ(unfilled(libhooks, lib0), std::vector<size_t>{}) << "lib_hooks";
  EXPECT_EQ(unfilled(syshooks, sys0), std::vector<size_t>{}) << "sys_hooks";
  EXPECT_EQ(unfilled(cmdparsehooks, cmdparse0), std::vector<size_t>{}) << "cmdparse_hooks";
  EXPECT_EQ(unfilled(protocolhooks, protocol0), std::vector<size_t>{}) << "protocol_hooks";
  EXPECT_EQ(unfilled(connecthooks, connect0), std::vector<size_t>{}) << "connect_hooks";
  EXPECT_EQ(unfilled(interphooks, interp0), std::vector<size_t>{}) << "interp_hooks";
}
