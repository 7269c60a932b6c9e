// Fuzz target: what the Internet service takes from outside. The first
// byte chooses:
//  - even: the rest is the session database as found on disk (other
//    sessions' records, damage); a record is allocated in it, written,
//    freed. The file must stay whole records, the new one in it.
//  - odd: the rest is a user name, a NUL and a password as a client types
//    them; they are checked (guests allowed, their root unsafe so that no
//    guest is ever let in here). Nobody may be logged in afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/commands.h"
#include "lib/xbstring.h"
#include "service/service.h"

static std::string dir;

static void cleanup(void) {
  std::string cmd = "rm -rf " + dir;
  if (system(cmd.c_str())) {}
}

static void setup(void) {
  if (!dir.empty()) return;
  char t[] = "/tmp/xbfuzzixsd.XXXXXX";
  if (!mkdtemp(t)) abort();
  dir = t;
  atexit(cleanup);
  makestr(&dbdir, (dir + "/").c_str());
  makestr(&dbfile, (dir + "/ixsd.db").c_str());
  FILE *f = fopen((dir + "/ftpusers").c_str(), "w");
  if (f) {
    fputs("root\n#daemon\nbin\n", f);
    fclose(f);
  }
  makestr(&userfile, (dir + "/ftpusers").c_str());
  makestr(&anonroot, "/");
  xbxlogging = 0;
  wtmplog = 0;
  xferlog = 0;
  dbinit();  // this process's numbers; outside the service no record yet
}

static void database(const uint8_t *d, size_t n) {
  std::string db = dir + "/ixsd.db";
  FILE *f = fopen(db.c_str(), "wb");
  if (!f) return;
  if (n && fwrite(d, 1, n, f) != n) {
    fclose(f);
    return;
  }
  fclose(f);
  ixdbopen = 0;
  myslot = getslot();
  struct stat st;
  if (stat(db.c_str(), &st) < 0) __builtin_trap();
  if (myslot >= 0) {
    if (!ixdbopen) __builtin_trap();
    if (st.st_size % DBRECL || st.st_size < (off_t)(myslot + 1) * DBRECL) __builtin_trap();
    slotstate(3, "SERVER", "GET", "file.txt");
    slotlogin("user", "/home/user", 1);
    freeslot(myslot);
  }
  dbclose();
  if (access((dir + "/ixsd.lck").c_str(), F_OK) == 0) __builtin_trap();  // the lock is never left
  myslot = -1;
}

static void login(const uint8_t *d, size_t n) {
  std::string in((const char *)d, n);
  size_t z = in.find('\0');
  std::string name = in.substr(0, z), pass = z == std::string::npos ? "" : in.substr(z + 1);
  xbxanon = 1;
  if (zvuser(name.data())) zvpass(pass.data());
  if (zvlogged || isguest) __builtin_trap();
  zvuserok = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 1 || n > 50000) return 0;
  setup();
  if (d[0] & 1) login(d + 1, n - 1);
  else database(d + 1, n - 1);
  return 0;
}
