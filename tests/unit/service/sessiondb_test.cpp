// The session database's record: the state text, the directory and login
// fields, the flags when the record is freed.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "commands/commands.h"
#include "lib/xbstring.h"
#include "service/service.h"

namespace {

// Checks the session database by reading its file back after the calls: fixed 4096-byte records,
// with numbers kept as four hex digits and texts padded with blanks. Db points dbdir and dbfile
// into a scratch directory and marks the database closed before getslot, which opens it and hands
// out the slot that record() later cuts from the file. ixdbopen and myslot are globals, so only
// one Db can be in use at a time.
struct Db {
  std::string dir;
  Db() {
    char t[] = "/tmp/xbsdb.XXXXXX";
    dir = mkdtemp(t) ? t : "/tmp";
    makestr(&dbdir, (dir + "/").c_str());
    makestr(&dbfile, (dir + "/ixsd.db").c_str());
    ixdbopen = 0;
    myslot = getslot();
  }
  ~Db() {
    dbclose();
    myslot = -1;
    std::string cmd = "rm -rf " + dir;
    if (system(cmd.c_str())) {}
  }
  std::string record() const {
    std::ifstream in(dir + "/ixsd.db", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    // Slot 0 needs at least 4096 bytes in the file; without a slot or a complete record the result
    // is empty.
    return myslot >= 0 && s.size() >= (size_t)(myslot + 1) * 4096 ? s.substr((size_t)myslot * 4096, 4096) : "";
  }
};

std::string padded(const std::string &s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

}  // namespace

TEST(SessionDb, StateText) {
  Db db;
  ASSERT_EQ(myslot, 0);
  ASSERT_EQ(ixdbopen, 1);
  std::string big(1030, 'x'), most(1020, 'y');
  struct {
    const char *s1, *s2, *s3;
    const char *text, *len;
  } cases[] = {
      {"SERVER", "GET", "file.txt", "SERVER GET file.txt", "0013"},
      {"COMMAND PROMPT", "", "", "COMMAND PROMPT", "0010"},
      {nullptr, "b", nullptr, " b", "0003"},
      {big.c_str(), "GET", "f", "GET f", "0400"},      // a text that does not fit is left out
      {most.c_str(), "GET", "f", nullptr, "0400"},     // what fits of the rest goes in
  };
  for (auto &c : cases) {
    ASSERT_EQ(slotstate(12, c.s1, c.s2, c.s3), 0);
    std::string r = db.record();
    ASSERT_EQ(r.size(), 4096u);
    EXPECT_EQ(r.substr(12, 4), "000C");
    // The length is that of the three strings plus two separators, capped at 1024: 6 + 3 + 8 + 2 =
    // 19, hex 0013. COMMAND PROMPT gives 14 + 2 = 16, hex 0010, though the other two strings are
    // empty.
    EXPECT_EQ(r.substr(108, 4), c.len) << (c.text ? c.text : "most");
    // After 1020 characters, "GET" with its blank would make 1024 and is left out; "f" with its
    // blank makes 1022 and goes in.
    std::string want = c.text ? padded(c.text, 1024) : padded(most + " f", 1024);
    EXPECT_EQ(r.substr(3072), want);
  }
}

TEST(SessionDb, DirectoryLoginAndFree) {
  Db db;
  ASSERT_EQ(ixdbopen, 1);
  ASSERT_EQ(slotdir(const_cast<char *>("/home/"), const_cast<char *>("alice")), 0);
  std::string r = db.record();
  EXPECT_EQ(r.substr(104, 4), "000B");
  EXPECT_EQ(r.substr(2048, 1024), padded("/home/alice", 1024));
  ASSERT_EQ(slotlogin("bob\tx", "/srv/ftp", 1), 0);
  r = db.record();
  // The last argument 1 adds bit 2 for a real user: 7 here, 5 for anonymous below.
  EXPECT_EQ(r.substr(0, 4), "0007");
  EXPECT_EQ(r.substr(100, 4), "0005");
  EXPECT_EQ(r.substr(1024, 1024), padded("bob_x", 1024));  // controls never reach the record
  EXPECT_EQ(r.substr(2048, 1024), padded("/srv/ftp", 1024));
  ASSERT_EQ(slotlogin("anonymous", "/srv/ftp", 0), 0);
  EXPECT_EQ(db.record().substr(0, 4), "0005");
  ASSERT_EQ(freeslot(myslot), 0);
  EXPECT_EQ(db.record().substr(0, 4), "0000");
  // A real user's bit stays when the record is freed.
  slotlogin("bob", "/", 1);
  freeslot(myslot);
  EXPECT_EQ(db.record().substr(0, 4), "0002");
  EXPECT_EQ(access((db.dir + "/ixsd.lck").c_str(), F_OK), -1);
}

TEST(SessionDb, NothingIsWrittenWhileClosed) {
  ixdbopen = 0;
  EXPECT_EQ(slotstate(3, "a", "b", "c"), -1);
  EXPECT_EQ(slotdir(const_cast<char *>("/"), const_cast<char *>("")), -1);
  EXPECT_EQ(freeslot(0), 0);
  EXPECT_EQ(updslot(0), 0);
}
