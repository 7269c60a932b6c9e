// The pair classes: the transfer set through which a byte translation
// between two file sets passes.
#include <gtest/gtest.h>
#include "charset/charset.h"
#include "connect/connect.h"

TEST(PairClass, EachRuleInOrder) {
  struct { int cs1, cs2, klass; } cases[] = {
    {FC_1LATIN, FC_SHJIS, TC_TRANSP},   {FC_JEUC, FC_CYRILL, TC_TRANSP},   // Japanese first
    {FC_1LATIN, FC_KOI8R, TC_CYRILL},   {FC_KOI8R, FC_1LATIN, TC_1LATIN},  // only cs2 for Cyrillic
    {FC_CYRILL, FC_CP866, TC_CYRILL},   {FC_CYRILL, FC_HEBREW, TC_HEBREW},
    {FC_HE7, FC_1LATIN, TC_HEBREW},     {FC_GREEK, FC_CP850, TC_GREEK},
    {FC_2LATIN, FC_GREEK, TC_GREEK},    {FC_CP850, FC_CP1250, TC_2LATIN},
    {FC_MAZOVIA, FC_9LATIN, TC_2LATIN}, {FC_CP858, FC_CP437, TC_9LATIN},
    {FC_USASCII, FC_9LATIN, TC_9LATIN}, {FC_1LATIN, FC_CP850, TC_1LATIN},
    {FC_UTF8, FC_1LATIN, TC_1LATIN},    {254, FC_1LATIN, TC_TRANSP},       // transparent: none
  };
  for (auto &c : cases) EXPECT_EQ(pairxlatcs(c.cs1, c.cs2), c.klass) << c.cs1 << "," << c.cs2;
}
