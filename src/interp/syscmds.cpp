// The short commands of the dispatcher that talk to the system or change a
// setting: APC, PWD, WHERE, BEEP, TEXT, BINARY, EIGHTBIT, NOPUSH, NOLOCAL,
// ASSOCIATE, CLEAR, PRINT, MKDIR, RMDIR, SPACE, WHO, RUN, EXEC, REDIRECT,
// SUSPEND, EDIT, BROWSE and MANUAL.
//
// Names and URLs that go into shell command lines are quoted as one word;
// the programs themselves (the editor, the browser, the WHO and SPACE
// commands) are the user's settings and run as they are given.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/engine_int.h"
#include "protocol/server.h"
#include "protocol/tables.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// SET EDITOR and SET BROWSER, with the file and URL of the last EDIT and
// BROWSE.
char *editor = nullptr, *editopts = nullptr, *editfile = nullptr;
char *browser = nullptr, *browsopts = nullptr, *browsurl = nullptr;

// The send list of ADD SEND-LIST (SEND sends it, CLEAR SEND-LIST empties it).
sendlistent *sendlist = nullptr, *sendlisttail = nullptr;
int nsendlist = 0;

// Lets a command print its message and leave in one statement. The -9 tells the caller that the
// command failed and that its message is already out.
static int fail9(const char *msg) {
  conprintf("%s", msg);
  success = 0;
  return -9;
}

// A shell command run with the console in its normal mode.
static int runshell(const std::string &cmd) {
  // The order matters: the child must start on a terminal in its normal mode, and concb puts the
  // command mode back before the next prompt. Only a positive result of zshcmd becomes 1; zero and
  // negative results become 0, so callers store the value in success directly.
  conres();
  int r = zshcmd(cmd.c_str());
  concb((char)escape);
  return r > 0 ? 1 : 0;
}

// ---- Text and information ---------------------------------------------------

// APC: the text framed as an Application Program Command.
int doapc(void) {
  char *s;
  int x = cmtxt("Application Program Command text", "", &s, xbzzeval);
  if (x < 0) return x;
  // ip_unbrace edits its argument in place, so it works on a private copy, which is freed as soon
  // as the framed text is in line.
  char *text = ip_strdup(s);
  if (!text) return fail9("?Memory allocation failure\n");
  ip_unbrace(text);
  // 27 is ESC, so the text "hi" goes out as ESC _ h i ESC backslash.
  snprintf(line, LINBUFSIZ, "%c_%s%c\\", 27, text, 27);
  free(text);
  if (local) {
    success = dooutput(line, 21);
    return success;
  }
  conputs(line);
  // The framed text ends without a newline, so without the flush it could sit in the stdio buffer.
  fflush(stdout);
  success = 1;
  return 1;
}

int dopwd(void) {
  int x = cmcfm();
  if (x < 0) return x;
  char *d = zgtdir();
  conprintf("%s\n", d ? d : "");
  success = 1;
  return 1;
}

// Null and empty names both count as "no file yet", which lets dowhere test its names before
// printing them with %s.
static int known(const char *s) { return s && *s; }

int dowhere(void) {
  int x = cmcfm();
  if (x < 0) return x;
  conprintf("\nFile most recently...\n\n");
  conprintf("  Sent:       %s\n", known(lastsent) ? lastsent : "(none)");
  if (known(lastsent) && known(lastsentas)) conprintf("  Stored as:  %s\n\n", lastsentas);
  conprintf("  Received:   %s\n", known(lastrcvd) ? lastrcvd : "(none)");
  if (known(lastrcvd) && known(laststored)) conprintf("  Stored as:  %s\n", laststored);
  conprintf("\nIf the full path is not shown, then the file is probably in your current\n");
  conprintf("directory or your download directory (if any - SHOW FILE to find out).\n\n");
  success = 1;
  return 1;
}

int dobeep(void) {
  int x = cmcfm();
  if (x < 0) return x;
  // With the bell turned off the command is silent but still succeeds.
  if (bellon) conputc(7);
  success = 1;
  return 0;
}

// ---- Settings -----------------------------------------------------------------

// TEXT, ASCII (115), BINARY (116), EIGHTBIT (135), NOPUSH (123), NOLOCAL (165).
int dosetword(int cx) {
  // The command is confirmed before the switch, so a line with stray text after the keyword
  // changes no setting.
  int x = cmcfm();
  if (x < 0) return x;
  switch (cx) {
    case XXTEXT: binary = 0; break;
    case XXBINARY: binary = 1; break;
    case XXEIGHTBIT:
      parity = 0;
      // Both masks must let all eight bits through: 0xE9 & 0xff stays 0xE9, while a 0x7f mask
      // would turn it into 0x69.
      cmask = 0xff;
      cmdmsk = 0xff;
      break;
    case XXNOPUSH:
      // The commands below that reach the system test nopush after parsing and then refuse to run.
      // No case here sets it back to 0.
      nopush = 1;
      en_host = 0;
      xferpipes = 0;
      break;
    case XXNOLOCAL: connsdisabled = 1; break;
  }
  success = 1;
  return 1;
}

// The value tells doassociate which set is named first: 0 for file, 1 for transfer. doassociate
// passes the row count as a literal 3, so a new row needs that number changed too.
static const kwentry assoctab[] = {
    {"file-character-set", 0, 0},
    {"transfer-character-set", 1, 0},
    {"xfer-character-set", 1, KW_INVISIBLE},
};

int doassociate(void) {
  int which = cmkey(assoctab, 3, "", "", xbzzeval);
  if (which < 0) return which;
  int first, second;
  if (which == 1) {
    first = cmkey(tcskwtab, ntcs, "transfer character-set name", "", xbzzeval);
    if (first < 0) return first;
    second = cmkey(fcskwtab, nfilc, "with file character-set", "", xbzzeval);
  } else {
    first = cmkey(fcskwtab, nfilc, "file character-set name", "", xbzzeval);
    if (first < 0) return first;
    second = cmkey(tcskwtab, ntcs, "with transfer character-set", "", xbzzeval);
  }
  if (second < 0 && second != -3) return second;  // none: the entry gets -3
  int x = cmcfm();
  if (x < 0) return x;
  if (which == 1) {
    // The keyword value is used as an array index, so it is checked against the array size first.
    // A value outside the range stores nothing, and the command still reports success.
    if (first >= 0 && first < MAXTCSETS) autofcs[first] = second;
  } else {
    if (first >= 0 && first < MAXFCSETS) autotcs[first] = second;
  }
  success = 1;
  return 1;
}

// ---- CLEAR --------------------------------------------------------------------

enum {
  // Each value is a separate bit, so one keyword can ask for several clearings: "device-and-input"
  // is 1 | 2 = 3, and doclear then runs both the CLR_DEV and the CLR_INP step.
  CLR_DEV = 1, CLR_INP = 2, CLR_DIA = 32, CLR_SFL = 64, CLR_APC = 128, CLR_ALR = 256,
  CLR_TXT = 512, CLR_BIN = 1024, CLR_SCL = 2048
};
static const kwentry clrtab[] = {
    {"alarm", CLR_ALR, 0},
    {"apc", CLR_APC, 0},
    {"binary-patterns", CLR_BIN, 0},
    {"both", CLR_DEV | CLR_INP, KW_INVISIBLE},
    {"device", CLR_DEV, KW_INVISIBLE | KW_ABBREV},
    {"device-and-input", CLR_DEV | CLR_INP, 0},
    {"device-buffer", CLR_DEV, 0},
    {"dial-status", CLR_DIA, 0},
    {"input-buffer", CLR_INP, 0},
    {"screen", CLR_SCL, 0},
    {"send-list", CLR_SFL, 0},
    {"text-patterns", CLR_TXT, 0},
};

int doclear(void) {
  int bits = cmkey(clrtab, (int)(sizeof clrtab / sizeof clrtab[0]), "item to clear",
                   "device-and-input", xbzzeval);
  if (bits < 0) return bits;
  int x = cmcfm();
  if (x < 0) return x;
  // Only the device flush and the screen clearing can turn this to 0; the other items count as
  // done once their step has run.
  int ok = 1;
  if (bits & CLR_DEV) ok = ttflui() >= 0;
  if (bits & CLR_SCL) ok = xb_cls() == 0;
  if (bits & CLR_INP) {
    // The buffer must hold inbufsize + 1 bytes, since that many are zeroed. The pointer then
    // returns to the start, so new input does not continue at the old position.
    if (inputbuf) memset(inputbuf, 0, (size_t)inbufsize + 1);
    inputptr = inputbuf;
  }
  if (bits & CLR_APC) apcactive = 0;
  if (bits & CLR_ALR) setalarm(0);
  if (bits & CLR_TXT)
    for (int i = 0; i < FTPSIZ; i++) {
      // Each slot is nulled after its free, so a second CLEAR only frees null pointers, which does
      // nothing.
      free(textpat[i]);
      textpat[i] = nullptr;
    }
  if (bits & CLR_BIN)
    for (int i = 0; i < FTPSIZ; i++) {
      free(binpat[i]);
      binpat[i] = nullptr;
    }
  if (bits & CLR_DIA) dialstatus = -1;
  if (bits & CLR_SFL) {
    while (sendlist) {
      // The link is read before the entry is freed, because it lives inside that entry. The list
      // owns both names, so they are freed with it.
      sendlistent *next = sendlist->next;
      free(sendlist->name);
      free(sendlist->asname);
      free(sendlist);
      sendlist = next;
    }
    // The tail still points at a freed entry here. It has to go together with the head and the
    // count, or a later append through it would write to freed memory.
    sendlisttail = nullptr;
    nsendlist = 0;
  }
  success = ok;
  return success;
}

// ---- Files and directories ----------------------------------------------------

int doprint(void) {
  char *s;
  int wild = 0;
  int x = cmifi("File to print", "", &s, &wild, xbzzeval);
  if (x == -3) return fail9("?A file specification is required\n");
  if (x < 0) return x;
  if (wild) return fail9("?Wildcards not allowed\n");
  // The name is copied because the next parse points s at the print options.
  std::string file(s);
  x = cmtxt("Local print command options, or carriage return", "", &s, xbzzeval);
  if (x < 0) return x;
  success = zprint(s, file.c_str()) == 0;
  return success;
}

// MKDIR, MD (118) and RMDIR (119).
int domkdir(int cx) {
  char *s;
  int x;
  // A new directory has no existing name to match, so MKDIR reads a plain field, while RMDIR uses
  // the directory-name parser.
  if (cx == XXMKDIR) {
    x = cmfld("Name for new directory", "", &s, xbzzeval);
    if (x == -3) return fail9("?Directory name required\n");
  } else {
    x = cmdirnam("Name of directory to be removed", "", &s, xbzzeval);
    if (x == -3) return fail9("?Directory name required\n");
  }
  if (x < 0) return x;
  ip_strncpy(line, s, 1024);
  x = cmcfm();
  if (x < 0) return x;
  ip_unbrace(line);
  char *msg = nullptr;
  // The first argument selects the action: 0 creates the directory, 1 removes it.
  int r = xbmkdir(cx == XXRMDIR, line, &msg, 1, 0);
  success = r >= 0;
  return success;
}

int dospace(void) {
  char *s;
  int x = cmdirnam("Confirm for current disk,\n or specify a disk device or directory", "", &s,
                   xbzzeval);
  // -3 means nothing was typed, which is allowed here and selects the command for the current
  // disk.
  if (x < 0 && x != -3) return x;
  std::string dir = (x == -3 || !s) ? "" : s;
  x = cmcfm();
  if (x < 0) return x;
  if (nopush) return fail9("?Sorry, SPACE command disabled\n");
  std::string cmd;
  if (dir.empty()) {
    cmd = spacecmd ? spacecmd : "";
  } else {
    // Trailing blanks are dropped so that exactly one space stands before the directory: a setting
    // of "du -s " and the directory /tmp give "du -s", a space and the quoted /tmp.
    cmd = spacecmdarg ? spacecmdarg : "";
    while (!cmd.empty() && cmd.back() == ' ') cmd.pop_back();
    cmd.append(" ").append(zshquote(dir.c_str()));
  }
  shellcmd(cmd.c_str());
  success = 1;
  return 1;
}

int dowho(void) {
  char *s;
  int x = cmtxt("user name", "", &s, xbzzeval);
  if (x < 0) return x;
  if (nopush) return fail9("?Sorry, WHO command disabled\n");
  std::string user(s ? s : "");
  // A nonempty XB_WHO takes precedence over whocmd. If neither holds a command, nothing is run and
  // WHO still succeeds.
  const char *env = getenv("XB_WHO");
  const char *cmd = env && *env ? env : whocmd;
  if (cmd && *cmd) {
    std::string c(cmd);
    if (!user.empty()) {
      while (!c.empty() && c.back() == ' ') c.pop_back();
      c.append(" ").append(zshquote(user.c_str()));
    }
    shellcmd(c.c_str());
  }
  success = 1;
  return 1;
}

// ---- Running commands -----------------------------------------------------

// RUN, PUSH, "!", "@", SPAWN.
int doruncmd(void) {
  char *s;
  int x = cmtxt("System command to execute", "", &s, xbzzeval);
  if (x < 0) return x;
  if (nopush) {
    success = 0;
    return 0;
  }
  std::string cmd(s ? s : "");
  success = runshell(cmd);
  return success;
}

static const kwentry execsw[] = {{"/redirect", 1, 0}};

// 1 when prog names an executable file, directly or along PATH.
static int findprog(const char *prog) {
  if (!prog || !*prog) return 0;
  // A name with a slash is tested as it stands, without a PATH search. Directories usually have
  // execute permission too, so access alone would accept them.
  if (strchr(prog, '/')) return access(prog, X_OK) == 0 && !isdir(prog);
  const char *path = getenv("PATH");
  if (!path || !*path) path = "/usr/bin:/bin";
  char f[4096];
  for (const char *d = path;;) {
    const char *e = strchr(d, ':');
    int n = e ? (int)(e - d) : (int)strlen(d);
    // An empty PATH element means the current directory: "/bin::/usr/bin" gives lengths 4, 0 and
    // 8, so /bin, then ".", then /usr/bin is tried.
    if (n == 0) snprintf(f, sizeof f, "./%s", prog);
    else snprintf(f, sizeof f, "%.*s/%s", n, d, prog);
    if (access(f, X_OK) == 0 && !isdir(f)) return 1;
    if (!e) return 0;
    d = e + 1;
  }
}

int doexec(void) {
  fdb sw, fl;
  int redirect = 0;
  std::vector<std::string> words;
  for (;;) {
    // The two descriptors are chained, so one parse accepts either a switch or the command name.
    // After a switch the loop parses again; the first plain field ends it.
    cmfdbinit(&fl, CMFLD, "Command to overlay Xamber", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Command to overlay Xamber, or switch", "", "", 1, 4, xbzzeval, execsw, &fl);
    int x = cmfdb(&sw);
    if (x == -3) return fail9("?Command required\n");
    if (x < 0) return x;
    if (cmresult.fcode == CMKEY) {
      redirect = 1;
      continue;
    }
    std::string w(cmresult.strresult ? cmresult.strresult : "");
    ip_unbrace(w.data());
    // ip_unbrace changes the characters but not the size of w. Going through c_str() ends the
    // stored word at its NUL, so "{a b}" is kept with length 3, not 5.
    words.push_back(w.c_str());
    break;
  }
  while (words.size() < 255) {
    char *s;
    int x = cmfld("Argument", "", &s, xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    std::string w(s ? s : "");
    ip_unbrace(w.data());
    words.push_back(w.c_str());
  }
  int x = cmcfm();
  if (x < 0) return x;
  if (nopush) {
    success = 0;
    return 0;
  }
  std::vector<char *> argv;
  // These pointers refer to the strings in words, so words must not change from here on. The null
  // entry after them ends the list, as exec requires.
  for (auto &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The program must be there: once the overlay has begun (privileges
  // given up, signals put back), a failed exec leaves nothing to return to.
  if (!findprog(argv[0])) {
    success = 0;
    return 0;
  }
  conres();
  // A successful overlay discards this process's memory, including any stdio output not yet
  // written.
  fflush(NULL);
  z_exec(argv[0], argv.data(), redirect);
  // Reached only when z_exec returns, that is, when the overlay failed; the console goes back to
  // command mode and the command fails.
  concb((char)escape);
  success = 0;
  return 0;
}

int doredirect(void) {
  char help[LINNAMLEN + 100];
  snprintf(help, sizeof help, "Local command to run,\nwith its standard input/output redirected to %s\n",
           linename);
  char *s;
  int x = cmtxt(help, "", &s, xbzzeval);
  if (x < 0) return x;
  if (nopush) {
    conprintf("?REDIRECT disabled\n");
    success = 0;
    return 0;
  }
  if (!local) return fail9("?SET LINE or SET HOST required first\n");
  std::string cmd(s ? s : "");
  success = ttruncmd(cmd.c_str()) > 0;
  return success;
}

int dosuspend(void) {
  int x = cmcfm();
  if (x < 0) return x;
  if (inserver) return fail9("?Sorry, IXSD can not be suspended\n");
  if (nopush) return fail9("?Sorry, access to system is disabled\n");
  // The stop handler is called directly with the signal number; no signal is raised here.
  stptrap(SIGTSTP);
  success = 1;
  return 0;
}

// The command line of EDIT and BROWSE: the program, its options with the
// quoted argument in place of "%s" (or after them), and the argument.
static std::string progline(const char *prog, const char *opts, const std::string &arg) {
  std::string cmd(prog);
  std::string o(opts ? opts : "");
  std::string q = arg.empty() ? "" : zshquote(arg.c_str());
  // Only the first "%s" is replaced. With q as the quoted argument, options "-a %s -b" give "prog
  // -a q -b", and plain "-a" gives "prog -a q". An empty argument just removes the "%s".
  size_t at = o.find("%s");
  if (at != std::string::npos) {
    o.replace(at, 2, q);
    if (!o.empty()) cmd.append(" ").append(o);
  } else {
    if (!o.empty()) cmd.append(" ").append(o);
    if (!q.empty()) cmd.append(" ").append(q);
  }
  return cmd;
}

int doedit(void) {
  std::string ed = editor && *editor ? editor : "";
  if (ed.empty()) {
    const char *e = getenv("EDITOR");
    if (e && *e) ed.assign(e, strnlen(e, 1023));
  }
  char *s;
  int x;
  if (ed.empty()) {
    // The rest of the line is parsed before the complaint, so a parser code such as a reparse
    // request returns without the message.
    x = cmtxt("", "", &s, nullptr);
    if (x < 0) return x;
    return fail9("?Editor not defined - use SET EDITOR to define\n");
  }
  x = cmfld("File to edit", editfile ? editfile : "", &s, xbzzeval);
  if (x < 0 && x != -3) return x;
  std::string file = (x == -3 || !s) ? "" : s;
  if (file.size() >= 2 && file.front() == '{' && file.back() == '}') file = file.substr(1, file.size() - 2);
  if (!file.empty() && file[0] == '~') {
    const char *t = tilde_expand(file.c_str());
    if (t && *t) file = t;
  }
  if (!file.empty() && haswild(file.c_str())) return fail9("?A single file please\n");
  // A missing file is accepted if it could be created. The error needs all three: not readable as
  // a file, not a directory, and not creatable.
  if (!file.empty() && zchki(file.c_str()) < 0 && !isdir(file.c_str()) && zchko(file.c_str()) < 0) {
    conprintf("Can't create \"%s\"\n", file.c_str());
    success = 0;
    return -9;
  }
  x = cmcfm();
  if (x < 0) return x;
  if (nopush) {
    conprintf("?Sorry, editing not allowed\n");
    success = 0;
    return -9;
  }
  std::string full;
  if (!file.empty()) {
    static char fq[1024];
    zfnqfpres *r = zfnqfp(file.c_str(), (int)sizeof fq, fq);
    full = (r && r->fpath && *r->fpath) ? r->fpath : file;
    // The remembered name is made absolute so that the default of the next EDIT still means the
    // same file after a change of directory.
    if (full[0] != '/') {  // a new file: the current directory in front
      const char *d = zgtdir();
      std::string dir(d ? d : "");
      if (!dir.empty() && dir.back() != '/') dir += '/';
      full = dir + full;
    }
  }
  ip_makestr(&editfile, full.c_str());
  success = runshell(progline(ed.c_str(), editopts, full));
  return success;
}

int dobrowse(void) {
  char *s;
  int x;
  // Tested before the URL is parsed, so a refused BROWSE leaves the remembered URL as it was.
  if (nopush) {
    x = cmtxt("", "", &s, nullptr);
    if (x < 0) return x;
    conprintf("?Sorry, browsing not allowed\n");
    success = 0;
    return -9;
  }
  std::string br = browser && *browser ? browser : "";
  if (br.empty()) {
    const char *e = getenv("BROWSER");
    if (e && *e) br = e;
  }
  if (br.empty()) {
    x = cmtxt("", "", &s, nullptr);
    if (x < 0) return x;
    return fail9("?Browser not defined - use SET BROWSER to define\n");
  }
  x = cmtxt("URL", browsurl ? browsurl : "", &s, xbzzeval);
  if (x < 0) return x;
  std::string url(s ? s : "");
  if (url.size() > 4095) url.resize(4095);
  ip_makestr(&browsurl, url.c_str());
  success = runshell(progline(br.c_str(), browsopts, url));
  return success;
}

int domanual(void) {
  char *s;
  int x = cmtxt("Carriage return to confirm the command, or manual topic", "xamber", &s, xbzzeval);
  if (x < 0) return x;
  if (nopush) return fail9("?Sorry, access to system commands is disabled.\n");
  std::string topic(s && *s ? s : "xamber");
  std::string cmd("man ");
  // Quoting keeps a topic of several words, or one with shell characters, a single argument of
  // man.
  cmd.append(zshquote(topic.c_str()));
  success = runshell(cmd);
  return success;
}
