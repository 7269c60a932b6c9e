// REMOTE SET: setcmd with remote 1 parses the parameter as SET does and
// leaves the generic SET request (code and value) for the engine; a few
// parameters are also stored locally.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "protocol/attributes.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"

namespace {

// The rest of a SET command as a command file hands it over.
void load(const std::string &cmd) {
  int fd = open("/dev/null", O_RDONLY);
  dup2(fd, 0);
  close(fd);
  ASSERT_EQ(cmallocbufs(), 0);
  cmini(0);
  std::string s = cmd + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
}

// The fields of the generic request in cmarg: type letter, then each
// field as a length character (length + 32) and its text.
std::string field(int n) {
  const char *p = cmarg;
  if (!p || *p != 'S') return "<no request>";
  p++;
  for (int i = 0; *p; i++) {
    int len = (unsigned char)*p++ - 32;
    std::string f(p, (size_t)len);
    if (i == n) return f;
    p += len;
  }
  return "<none>";
}

}  // namespace

TEST(RemoteSet, RequestsAndLocalEffects) {
  struct {
    int kw;                 // settab value
    const char *rest;       // the rest of the command
    const char *code, *value;
  } cases[] = {
    {11, "keep", "310", "1"},
    {1, "4", "400", "B"},
    {1, "2", "400", "2"},
    {37, "character-set latin1-iso", "405", "I6/100"},
    {37, "mode manual", "410", "1"},
    {7, "type binary", "300", "1"},
    {7, "names literal", "301", "1"},
    {7, "names converted", "301", "0"},
    {7, "collision overwrite", "302", "1"},
    {7, "incomplete discard", "310", "0"},
    {7, "record-length 80", "312", "80"},
    {7, "character-set latin1", "320", "latin1-iso"},
    {7, "character-set some-server-set", "320", "some-server-set"},
    {26, "7", "403", "7"},
    {36, "5", "406", "5"},
    {32, "packet-length 500", "401", "500"},
    {32, "timeout 20", "402", "20"},
    {34, "on", "132", "1"},
    {34, "length off", "133", "0"},
    {34, "date off", "135", "0"},
    {34, "encoding on", "141", "1"},
    {34, "permissions off", "143", "0"},
    {34, "system-id on", "145", "1"},
    {35, "timeout 9", "404", "9"},
    {35, "cd-message on", "420", "1"},
  };
  int savkeep = keepinc, savcnv = fncnv, savdate = atdatein;
  for (auto &c : cases) {
    SCOPED_TRACE(c.rest);
    load(c.rest);
    sstate = 0;
    cmarg = nullptr;
    EXPECT_EQ(setcmd(c.kw, 1), 'g');
    EXPECT_EQ(sstate, 'g');
    EXPECT_EQ(field(0), c.code);
    EXPECT_EQ(field(1), c.value);
  }
  // Only sent: the local settings stay.
  EXPECT_EQ(keepinc, savkeep);
  EXPECT_EQ(fncnv, savcnv);
  EXPECT_EQ(atdatein, savdate);
  // Also stored here: block check, retry limit, window, file type and
  // collision action.
  EXPECT_EQ(bctr, 2);
  EXPECT_EQ(retrylimit, 7);
  EXPECT_EQ(wslotr, 5);
  EXPECT_EQ(binary, 1);
  EXPECT_EQ(fncact, 1);
  // The transfer character set empty for transparent: the code alone.
  load("character-set transparent");
  EXPECT_EQ(setcmd(37, 1), 'g');
  EXPECT_EQ(field(0), "405");
  EXPECT_EQ(field(1), "<none>");
}

TEST(RemoteSet, Refusals) {
  struct {
    int kw;
    const char *rest;
    int want;
  } cases[] = {
    {34, "all on", -9},         // not available remotely
    {7, "", -9},                // "?Remote file parameter required"
    {32, "", -9},               // "?Remote receive parameter required"
    {7, "bytesize 7", -9},      // no such remote file parameter
    {32, "start-of-packet 2", -9},
    {37, "bell on", -9},        // REMOTE SET TRANSFER offers two words
    {1, "5", -9},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.rest);
    load(c.rest);
    sstate = 0;
    EXPECT_EQ(setcmd(c.kw, 1), c.want);
    EXPECT_EQ(sstate, 0);
  }
}
