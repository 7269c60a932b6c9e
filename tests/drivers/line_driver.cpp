// Line driver: runs the line layer's operations one command per input line
// (from standard input), so that the end-to-end tests can drive a line on
// a pty pair or a pipe command without the command loop. Each result is
// printed as "<command> <result> ..." on standard output and flushed.
//
//   lockdir DIR            the lock directory
//   open NAME LCL MODEM TIMO   ttopen (NAME unescaped); prints result, local, ttyfd>=0
//   close | hang | res     ttclos, tthang, ttres
//   pkt SPEED FLOW PARITY  ttpkt (parity 0 or a letter)
//   vt SPEED FLOW          ttvt
//   sspd CPS | gspd        ttsspd, ttgspd
//   cwatch MODE            ttscarr
//   flow N                 the flow setting
//   write TEXT             ttol of TEXT (\r \n \t \\ \xHH escapes)
//   oc BYTE                ttoc of a decimal byte
//   inc TIMO               ttinc; prints the byte or code and the time taken
//   inl MAX TIMO START TURN  ttinl; prints the result and the packet (escaped)
//   read N TIMO            N ttinc calls; prints the bytes (escaped)
//   chk | xin N | peek | flui   ttchk, ttxin, ttpeek, ttflui
//   waitchk N MS           polls ttchk until N bytes wait (at most MS); prints the last count
//   brk MS                 sndbrk; prints the result and the time taken
//   mdm                    ttgmdm
//   fakemdm BITS           modem signals come from a fake provider (TIOCM_*)
//   lockinfo               flfnam, lock2, haslock
//   ttlock DEV | ttunlck | ttrpid FILE | ttchkpid FILE
//   alarm SECS | alarmleft an outer alarm (its signal only counted)
//   outer SECS CMD...      CMD under alrm_execute with a SECS limit
//   parity P | remote      parity state, remote mode flag for the cancel test
//   pipestatus             status kept of the last pipe command
//   hupcatch               SIGHUP ends the program the way the program does
//   ccexec CMD...          CMD under cc_execute with Ctrl-C going to trap
//   sleep MS | pid | echo TEXT | exit N
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "startup/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"

static long long nowms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static std::string unescape(const char *s) {
  std::string out;
  for (; *s; s++) {
    if (*s != '\\' || !s[1]) {
      out += *s;
      continue;
    }
    s++;
    switch (*s) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'x': {
        char hex[3] = {0, 0, 0};
        if (s[1]) hex[0] = *++s;
        if (s[1]) hex[1] = *++s;
        out += (char)strtol(hex, NULL, 16);
        break;
      }
      default: out += *s;
    }
  }
  return out;
}

static std::string escape(const unsigned char *s, int n) {
  std::string out;
  char b[8];
  for (int i = 0; i < n; i++) {
    unsigned char c = s[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 32 && c < 127) {
      out += (char)c;
    } else {
      snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  return out;
}

static int fakebits = 0;
static int fakemdm(int, int *bits) {
  *bits = fakebits;
  return 0;
}

static volatile sig_atomic_t alarms = 0;
static void onalarm(int) { alarms = alarms + 1; }

static xbjmp_buf outerjmp;
static char pendingcmd[1024];
static void run(char *line);
static void runpending(void *) { run(pendingcmd); }
static void outerfail(void *) {
  printf("failroutine outer\n");
  fflush(stdout);
}
static void ccfail(void *) {
  printf("failroutine ccexec\n");
  fflush(stdout);
}

static void run(char *line) {
  char *cmd = strtok(line, " \t\r\n");
  if (!cmd) return;
  char *rest = strtok(NULL, "\r\n");
  char *a[6] = {0};
  char restcopy[1024] = "";
  if (rest) snprintf(restcopy, sizeof restcopy, "%s", rest);
  {
    char tmp[1024];
    snprintf(tmp, sizeof tmp, "%s", rest ? rest : "");
    char *p = strtok(tmp, " \t");
    static char words[6][256];
    for (int i = 0; i < 6 && p; i++, p = strtok(NULL, " \t")) {
      snprintf(words[i], sizeof words[i], "%s", p);
      a[i] = words[i];
    }
  }
  auto num = [&](int i, long dflt) { return a[i] ? strtol(a[i], NULL, 0) : dflt; };
  if (!strcmp(cmd, "lockdir")) {
    snprintf(lockdir, sizeof lockdir, "%s", a[0] ? a[0] : "/var/lock");
    printf("lockdir %s\n", lockdir);
  } else if (!strcmp(cmd, "open")) {
    int lcl = (int)num(1, 1);
    std::string name = unescape(a[0] ? a[0] : "");
    int x = ttopen(name.c_str(), &lcl, (int)num(2, 0), (int)num(3, 0));
    printf("open %d local=%d fd=%d\n", x, lcl, ttyfd >= 0 ? 1 : 0);
  } else if (!strcmp(cmd, "close")) {
    printf("close %d\n", ttclos(0));
  } else if (!strcmp(cmd, "hang")) {
    printf("hang %d\n", tthang());
  } else if (!strcmp(cmd, "res")) {
    printf("res %d\n", ttres());
  } else if (!strcmp(cmd, "pkt")) {
    int p = a[2] && isalpha((unsigned char)a[2][0]) ? a[2][0] : (int)num(2, 0);
    printf("pkt %d\n", ttpkt(num(0, -1), (int)num(1, 0), p));
  } else if (!strcmp(cmd, "vt")) {
    printf("vt %d\n", ttvt(num(0, -1), (int)num(1, 0)));
  } else if (!strcmp(cmd, "sspd")) {
    printf("sspd %d\n", ttsspd((int)num(0, 0)));
  } else if (!strcmp(cmd, "gspd")) {
    printf("gspd %ld\n", ttgspd());
  } else if (!strcmp(cmd, "cwatch")) {
    printf("cwatch %d\n", ttscarr((int)num(0, 2)));
  } else if (!strcmp(cmd, "flow")) {
    flow = (int)num(0, 0);
    printf("flow %d\n", flow);
  } else if (!strcmp(cmd, "write")) {
    std::string s = unescape(restcopy);
    printf("write %d\n", ttol(s.data(), (int)s.size()));
  } else if (!strcmp(cmd, "oc")) {
    printf("oc %d\n", ttoc((int)num(0, 0)));
  } else if (!strcmp(cmd, "inc")) {
    long long t0 = nowms();
    int c = ttinc((int)num(0, 0));
    printf("inc %d ms=%lld timo=%d\n", c, nowms() - t0, ttimoflg);
  } else if (!strcmp(cmd, "inl")) {
    int max = (int)num(0, 100);
    std::string buf((size_t)(max > 0 ? max + 1 : 1), '\0');
    long long t0 = nowms();
    int x = ttinl(buf.data(), max, (int)num(1, 0), 13, (int)num(2, 1), (int)num(3, 0));
    printf("inl %d ms=%lld [%s] parity=%d\n", x, nowms() - t0,
           escape((const unsigned char *)buf.data(), x > 0 ? x : 0).c_str(), lineparity);
  } else if (!strcmp(cmd, "read")) {
    int n = (int)num(0, 1), timo = (int)num(1, 2);
    std::string got;
    int c = 0;
    for (int i = 0; i < n; i++) {
      c = ttinc(timo);
      if (c < 0) break;
      got += (char)c;
    }
    printf("read %zu [%s] last=%d\n", got.size(),
           escape((const unsigned char *)got.data(), (int)got.size()).c_str(), c);
  } else if (!strcmp(cmd, "chk")) {
    printf("chk %d\n", ttchk());
  } else if (!strcmp(cmd, "waitchk")) {  // waits for the far end, reads nothing
    int n = (int)num(0, 1), x;
    long long end = nowms() + num(1, 10000);
    while ((x = ttchk()) >= 0 && x < n && nowms() < end) usleep(10 * 1000);
    printf("waitchk %d\n", x);
  } else if (!strcmp(cmd, "xin")) {
    int n = (int)num(0, 0);
    std::string buf((size_t)n + 1, '\0');
    int x = ttxin(n, (unsigned char *)buf.data());
    printf("xin %d [%s]\n", x, escape((const unsigned char *)buf.data(), x > 0 ? x : 0).c_str());
  } else if (!strcmp(cmd, "peek")) {
    printf("peek %d\n", ttpeek());
  } else if (!strcmp(cmd, "flui")) {
    printf("flui %d\n", ttflui());
  } else if (!strcmp(cmd, "brk")) {
    long long t0 = nowms();
    int x = sndbrk((int)num(0, 275));
    printf("brk %d ms=%lld\n", x, nowms() - t0);
  } else if (!strcmp(cmd, "mdm")) {
    printf("mdm %d\n", ttgmdm());
  } else if (!strcmp(cmd, "fakemdm")) {
    fakebits = (int)num(0, 0);
    ttmdmsig = fakemdm;
    printf("fakemdm %d\n", fakebits);
  } else if (!strcmp(cmd, "lockinfo")) {
    printf("lockinfo flfnam=%s lock2=%s haslock=%d\n", flfnam, lock2, haslock);
  } else if (!strcmp(cmd, "ttlock")) {
    printf("ttlock %d\n", ttlock(a[0] ? a[0] : ""));
  } else if (!strcmp(cmd, "ttunlck")) {
    printf("ttunlck %d\n", ttunlck());
  } else if (!strcmp(cmd, "ttrpid")) {
    printf("ttrpid %d\n", ttrpid(a[0] ? a[0] : ""));
  } else if (!strcmp(cmd, "ttchkpid")) {
    printf("ttchkpid %d\n", ttchkpid(a[0] ? a[0] : ""));
  } else if (!strcmp(cmd, "alarm")) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onalarm;
    sigaction(SIGALRM, &sa, NULL);
    alarm((unsigned)num(0, 0));
    printf("alarm %ld\n", num(0, 0));
  } else if (!strcmp(cmd, "alarmleft")) {
    unsigned left = alarm(0);
    printf("alarmleft %u fired=%d\n", left, (int)alarms);
  } else if (!strcmp(cmd, "outer")) {
    snprintf(pendingcmd, sizeof pendingcmd, "%s", restcopy);
    char *sp = strchr(pendingcmd, ' ');
    if (sp) memmove(pendingcmd, sp + 1, strlen(sp + 1) + 1);
    long long t0 = nowms();
    int x = alrm_execute(&outerjmp, (int)num(0, 1), alrmjump, runpending, outerfail);
    printf("outer %d ms=%lld\n", x, nowms() - t0);
  } else if (!strcmp(cmd, "hupcatch")) {
    xbsignal(SIGHUP, hupcatch);
    printf("hupcatch\n");
  } else if (!strcmp(cmd, "ccexec")) {
    snprintf(pendingcmd, sizeof pendingcmd, "%s", restcopy);
    xbsignal(SIGINT, trap);
    int x = cc_execute(&cmjbuf, runpending, ccfail);
    xbsignal(SIGINT, SIG_DFL);
    printf("ccexec %d\n", x);
  } else if (!strcmp(cmd, "parity")) {
    parity = a[0] && isalpha((unsigned char)a[0][0]) ? a[0][0] : 0;
    printf("parity %d lineparity=%d\n", parity, lineparity);
  } else if (!strcmp(cmd, "remote")) {
    local = (int)num(0, 0);
    printf("remote local=%d\n", local);
  } else if (!strcmp(cmd, "pipestatus")) {
    printf("pipestatus %d\n", ttpipestatus);
  } else if (!strcmp(cmd, "sleep")) {
    usleep((useconds_t)num(0, 0) * 1000);
    printf("sleep\n");
  } else if (!strcmp(cmd, "pid")) {
    printf("pid %d\n", (int)getpid());
  } else if (!strcmp(cmd, "echo")) {
    printf("%s\n", restcopy);
  } else if (!strcmp(cmd, "exit")) {
    fflush(stdout);
    exit((int)num(0, 0));
  } else {
    printf("?unknown %s\n", cmd);
  }
  fflush(stdout);
}

int main(int argc, char **argv) {
  fillhooks();  // the program's routines behind the low floors' upward calls
  signal(SIGPIPE, SIG_IGN);
  setvbuf(stdout, NULL, _IOLBF, 0);
  char line[2048];
  if (argc > 1) {  // commands as arguments, one per argument
    for (int i = 1; i < argc; i++) {
      snprintf(line, sizeof line, "%s", argv[i]);
      run(line);
    }
    return 0;
  }
  while (fgets(line, sizeof line, stdin)) run(line);
  return 0;
}
