// The rlogin client: the handshake (local user, remote user, terminal type
// and speed, answered by one zero byte), the server's control bytes, which
// come as TCP urgent data, and the window-size message it may ask for.
//
// SIGURG only records that urgent data came (rlogoobh); the line reader
// waits for urgent data too and takes the byte with rlog_urgent() before
// its next read, so the byte is acted on in order and in normal context.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>


int rlog_mode = 1;
static int rlog_urgseen = 0;   // SIGURG came
static int rlog_wantsize = 0;  // the server asked for the window size

static bool rlogline(void) {
  return ttyfd >= 0 && cxnettype == NET_TCPB && ttnproto == NP_LOGIN && !ttpipe && !ttpty;
}

// The terminal text of the handshake: "type/speed", or "" for none.
static std::string termtext(void) {
  std::string t;
  if (ttypetext) {
    t = std::string(ttypetext).substr(0, 15);
  } else {
    const char *e = getenv("TERM");
    t = std::string(e ? e : "").substr(0, 15);
    for (char &ch : t) ch = (char)tolower((unsigned char)ch);
  }
  if (t.empty()) return t;
  long sp = congspd();
  return t + "/" + std::to_string(sp > 0 ? sp : 19200L);
}

int rlog_ini(void) {
  tn_optreset();
  duplex = 0;
  if (tt_rows < 0 || tt_cols < 0) ttgwsiz();
  ttflui();
  rlog_mode = 1;
  rlog_wantsize = 0;
  rlog_urgseen = 0;
  const char *u = getenv("USER");
  std::string luser = std::string(u ? u : "").substr(0, 255);
  std::string ruser = uidbuf[0] ? std::string(uidbuf) : luser;
  ruser = ruser.substr(0, 255);
  std::string term = termtext();
  if (ttnproto != NP_LOGIN) return 0;
  std::string msg;
  msg += '\0';
  msg += luser;
  msg += '\0';
  msg += ruser;
  msg += '\0';
  msg += term;
  msg += '\0';
  debug(F111, "rlog_ini remote user", ruser.c_str(), (long)msg.size());
  if (ttol(msg.data(), (int)msg.size()) != (int)msg.size()) return -1;
  errno = 0;
  int c = ttinc(60);
  if (c < 0) return -1;
  if (c != 0) {
    conprintf("Rlogin protocol error - 0x%x received instead of 0x00\n", c);
    return -1;
  }
  return 0;
}

void rlogoobh(int) { rlog_urgseen = 1; }

// Discards what the server sent before its mark (the urgent byte 2).
static void rlog_discard(void) {
  char junk[512];
  for (int i = 0; i < 4096; i++) {
    int atmark = 0;
    if (ioctl(ttyfd, SIOCATMARK, &atmark) < 0 || atmark) break;
    struct pollfd p = {ttyfd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    if (read(ttyfd, junk, 1) <= 0) break;
  }
  le_init();
}

int rlog_urgent(void) {
  if (!rlogline()) return 0;
  struct pollfd p = {ttyfd, POLLPRI, 0};
  if (!rlog_urgseen && (poll(&p, 1, 0) <= 0 || !(p.revents & POLLPRI))) return 0;
  rlog_urgseen = 0;
  unsigned char c = 0;
  ssize_t n = -1;
  // The urgent byte may lag behind the notice of it; give it a moment.
  for (int tries = 0; tries < 50; tries++) {
    n = recv(ttyfd, &c, 1, MSG_OOB);
    if (n == 1) break;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      xbpoll(-1, 0, 10);
      continue;
    }
    break;
  }
  if (n != 1) return 0;
  debug(F101, "rlog_urgent byte", "", c);
  if (c == 2) rlog_discard();
  if (c & 0x10) rlog_mode = 0;
  if (c & 0x20) rlog_mode = 1;
  if (c & 0x80) {
    rlog_wantsize = 1;
    rlog_naws();
  }
  return 1;
}

int rlog_naws(void) {
  if (!rlogline() || !rlog_wantsize) return 0;
  unsigned char m[12] = {255, 255, 's', 's'};
  int v[4] = {tt_rows > 0 ? tt_rows : 0, tt_cols > 0 ? tt_cols : 0, 0, 0};
  for (int i = 0; i < 4; i++) {
    m[4 + 2 * i] = (unsigned char)((v[i] >> 8) & 0xff);
    m[5 + 2 * i] = (unsigned char)(v[i] & 0xff);
  }
  return ttol((const char *)m, 12) == 12 ? 0 : -1;
}
