// Attribute packets. An A packet's data field is a sequence of items: the
// attribute letter, tochar(length) and the value; the item '@' with length 0
// ends a file's attributes. The reply is empty (accepted), "N" and the
// refused letters, or "1" + tochar(n) + n digits (recovery position).
#include "protocol/engine_int.h"
#include "protocol/server.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// Announces a file's attributes when sending and judges them when receiving. On the sending side
// sattr() is called with first set, then again without it until it returns 0, and rsattr() reads
// the peer's answer, which may move sendstart. On the receiving side gattr() walks the items,
// stores values in a fileattr, changes transfer settings such as binary, tcharset and fncact, and
// leaves its answer in the reply pair. Both sides keep state in statics, so only one file can be
// in progress in each direction. The at...out and at...in switches enable single items.
int atsidout = 1, attypeout = 1, atencout = 1, atdateout = 1, atlenout = 1,
    atprotout = 1, atgprotout = 1, atblkout = 1, atdispout = 1;
int atsidin = 1, attypein = 1, atencin = 1, atdatein = 1, atlenin = 1,
    atprotin = 1, atgprotin = 1, atblkin = 1, atdispin = 1, atsysin = 1, atsysout = 1;
// Nonzero lets gattr() accept an encoding or character set it does not know; the current sets then
// stay as they are.
int unknowncs = 0;
// Letter code of the latest refusal; the value 1 makes getreason() answer "name" whatever the
// reply says.
int lastrefusal = -1;
char refreason[64];
// Size of the existing file when the peer asks for recovery; gattr() sends it back as the restart
// position.
long resendsize = 0;
// While nonzero, refuse() still records letters but writes no log lines.
int rfrefused = 0;
fileattr iattr;

// Indexed by letter - 32. It lets sattr() resume after a full packet without repeating an item.
static char attrsent[96];     // per letter 32..127: the item went out
// Reply under construction: gattr() seeds it with "N" and refuse() appends letters.
static char attrreply[24];
static char *dsbuf;           // received disposition (101 bytes)
static char *spbuf;           // received system parameters (512 bytes)
static fileattr sattrrec;     // attributes of the file being sent

// Received values kept per field (the pairs point into these).
static char a_type[11], a_date[41], a_enc[11], a_lprot[25], a_gprot[2], a_sid[11], a_recfm[11];
static char a_empty[1];

// Indexed by letter - 33, so '+' (43) finds entry 10, "disposition", and '?' (63) finds entry 30,
// "name".
static const char *reasons[32] = {
    "size", "type", "date", "creator", "account", "area", "password", "blocksize",
    "access", "encoding", "disposition", "protection", "protection", "origin", "format",
    "sys-dependent", "size", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">",
    "name", "@"};

// Reads at most maxdig leading digits and stops at the first other character, so "12a" gives 12
// and no digits give 0. A value too large for a long sticks at LONG_MAX instead of wrapping.
long attrnum(const char *s, int n, int maxdig) {
  long v = 0;
  int digits = 0;
  for (int i = 0; i < n && s[i]; i++) {
    if (s[i] < '0' || s[i] > '9') break;
    if (++digits > maxdig) break;
    int d = s[i] - '0';
    if (v > (LONG_MAX - d) / 10)
      v = LONG_MAX;
    else
      v = v * 10 + d;
  }
  return v;
}

// Cuts the value to the buffer and terminates it, so len may be smaller than what the peer sent.
// The pair only points at buf; the next value stored there replaces it.
static void setpair(xbpair *p, char *buf, size_t size, const char *val, int len) {
  if (len < 0) len = 0;
  if ((size_t)len > size - 1) len = (int)(size - 1);
  memcpy(buf, val, (size_t)len);
  buf[len] = '\0';
  p->len = len;
  p->val = buf;
}

// Points at a shared empty string rather than NULL, so val can be read without a test.
static void emptypair(xbpair *p) {
  p->len = 0;
  p->val = a_empty;
}

// The numbers start at -1, meaning unknown, because 0 is a valid length.
int initattr(fileattr *a) {
  a->lengthk = a->length = a->blksize = -1;
  xbpair *pairs[] = {&a->type, &a->date, &a->creator, &a->account, &a->area, &a->password,
                     &a->access, &a->encoding, &a->disposition, &a->lprotection,
                     &a->gprotection, &a->systemid, &a->recfm, &a->sysparam, &a->reply};
  for (xbpair *p : pairs) emptypair(p);
  a->spare1 = a->spare2 = 0;
  if (ofperms && *ofperms) {
    // A negative length marks permissions that are only the local default. sattr() and attrdump()
    // test for len > 0 and so pass over them.
    a->lprotection.val = ofperms;
    a->lprotection.len = -(int)strlen(ofperms);
  }
  return 0;
}

// Besides returning the text, this records the first refused letter in lastrefusal. The result may
// be a static buffer or a constant, so callers must copy it to keep it, as rsattr() does.
char *getreason(char *reply) {
  static char buf[80];
  if (lastrefusal == 1) return const_cast<char *>("name");
  if (!reply || reply[0] != 'N') {
    buf[0] = '\0';
    return buf;
  }
  // No letter follows the "N", so whatever text does follow is handed back as the reason.
  if ((unsigned char)reply[1] <= ' ') {
    strcopyn(buf, reply + 1, sizeof buf);
    return buf;
  }
  lastrefusal = (unsigned char)reply[1];
  if (lastrefusal < 33 || lastrefusal > 64) return const_cast<char *>("unknown");
  return const_cast<char *>(reasons[lastrefusal - 33]);
}

void attrdump(const char *name, fileattr *a) {
  if (!deblog || !a) return;
  debug(F110, "attrdump", name, 0);
  debug(F101, "attrdump lengthk", "", a->lengthk);
  debug(F101, "attrdump length", "", a->length);
  debug(F110, "attrdump type", a->type.val, 0);
  debug(F110, "attrdump date", a->date.val, 0);
  debug(F110, "attrdump encoding", a->encoding.val, 0);
  debug(F110, "attrdump disposition", a->disposition.val, 0);
  debug(F110, "attrdump lprotection", a->lprotection.len > 0 ? a->lprotection.val : "", 0);
  debug(F110, "attrdump systemid", a->systemid.val, 0);
}

// ---- sending ----------------------------------------------------------------

// Appends one item when it fits; 1 added, 0 left for the next packet.
static int additem(char *buf, int &n, int room, int letter, const char *val, int len) {
  // The length travels as a single character, so longer values are cut to 94 bytes.
  if (len > 94) len = 94;
  if (n + 2 + len > room) return 0;
  buf[n++] = (char)letter;
  buf[n++] = (char)tochar(len);
  memcpy(buf + n, val, (size_t)len);
  n += len;
  attrsent[letter - 32] = 1;
  return 1;
}

// Sends one packet per call and returns 0 once there is nothing more to send. The lengths and the
// room are worked out only on the first call and kept in statics for the later ones.
int sattr(int nodate, int first) {
  static int room;
  static long sentlen, sentlenk;
  if (!first && attrsent['@' - 32]) return 0;
  if (first) {
    memset(attrsent, 0, sizeof attrsent);
    room = maxdata();
    initattr(&sattrrec);
    zsattr(&sattrrec);
    if (calibrate) {
      sattrrec.lengthk = calibrate / 1024;
      sattrrec.length = calibrate;
    }
    // The length announced is what will be sent, which the receiver holds
    // its copy against: the rest of the file after a PSEND's position;
    // a filter's output has a length nobody knows beforehand.
    sentlen = sattrrec.length;
    sentlenk = sattrrec.lengthk;
    // With a length of 5000 and sendstart 1500, 3500 bytes are announced and the K figure rounds
    // up to 4. A start beyond the end announces 0.
    if (sentlen >= 0 && sendmode == 3 && sendstart > 0) {
      sentlen = sentlen > sendstart ? sentlen - sendstart : 0;
      sentlenk = sentlen / 1024 + (sentlen % 1024 ? 1 : 0);
    }
    if (sndfilter && *sndfilter) sentlen = -1;
  }
  if (nxtpkt() < 0) return -1;
  char buf[MAXPKTDATA + 1];
  // Keeps room within buf, whose extra byte takes the final NUL.
  if (room > MAXPKTDATA) room = MAXPKTDATA;
  int n = 0, left = 0, added = 0;
  // An item that does not fit is counted in left and tried again on the next call; shorter items
  // after it may still go into this packet.
  auto item = [&](int letter, const char *val, int len) {
    if (attrsent[letter - 32]) return;
    if (additem(buf, n, room, letter, val, len))
      added++;
    else
      left++;
  };
  if (atsidout && mysysid) item('.', mysysid, (int)strlen(mysysid));
  if (attypeout) {
    if (binary)
      item('"', "B8", 2);
    else
      item('"', "AMJ", 3);
  }
  if (!binary && atencout && !attrsent['*' - 32]) {
    if (tcharset == 0) {
      item('*', "A", 1);
    } else {
      const char *des = xferdesignator(tcharset);
      if (!des || !*des) {
        // There is no designator to announce, so the letter is marked as done and later calls skip
        // it.
        attrsent['*' - 32] = 1;
      } else {
        char e[40];
        snprintf(e, sizeof e, "C%s", des);
        item('*', e, (int)strlen(e));
      }
    }
  }
  // A calibration run announces its length even with nodate set, but no date, protection or block
  // size.
  if ((!nodate || calibrate) && sattrrec.length >= 0) {
    if (atdateout && !calibrate && sattrrec.date.len > 0) item('#', sattrrec.date.val, sattrrec.date.len);
    if (atlenout && sentlen >= 0) {
      char num[32];
      snprintf(num, sizeof num, "%ld", sentlenk);
      item('!', num, (int)strlen(num));
      snprintf(num, sizeof num, "%ld", sentlen);
      item('1', num, (int)strlen(num));
    }
    if (atprotout && !calibrate && sattrrec.lprotection.len > 0)
      item(',', sattrrec.lprotection.val, sattrrec.lprotection.len);
    if (atgprotout && !calibrate && sattrrec.gprotection.len > 0)
      item('-', sattrrec.gprotection.val, sattrrec.gprotection.len);
    if (atblkout && fblksize && !calibrate) {
      char num[32];
      snprintf(num, sizeof num, "%d", fblksize);
      item('(', num, (int)strlen(num));
    }
  }
  int dispsent = 0;
  if (atdispout && (sndprint || sndmail)) {
    char d[120];
    snprintf(d, sizeof d, "%c%s", sndprint ? 'P' : 'M', dispopts ? dispopts : "");
    item('+', d, (int)strlen(d));
    // Set even if the item did not fit, so that the recovery request below cannot take the '+'
    // slot from a pending print or mail request.
    dispsent = 1;
  }
  if (sendmode == 2 && !dispsent) item('+', "R", 1);
  // The end marker waits until nothing is left over. If nothing at all could be added, the
  // remaining items would not fit later either, so the marker goes out anyway and ends the
  // sequence.
  if ((left == 0 || added == 0) && !attrsent['@' - 32] && n + 2 <= room - 1) {
    buf[n++] = '@';
    buf[n++] = ' ';
    attrsent['@' - 32] = 1;
    added++;
  }
  if (added == 0) return 0;
  buf[n] = '\0';
  return spack('A', pktnum, n, buf);
}

// Returns -1 for a refusal, with the reason in refreason.
int rsattr(char *reply) {
  if (reply && reply[0] == 'N') {
    strcopyn(refreason, getreason(reply), sizeof refreason);
    tl(6, " refused:", refreason, 0);
    return -1;
  }
  // A recovery position counts only if recovery was asked for. The reply "1$1234" holds a length
  // of 4 and then the digits, so sendstart becomes 1234.
  if (sendmode == 2 && reply && reply[0] == '1') {
    int nd = reply[1] ? unchar(reply[1]) : 0;
    long v = attrnum(reply + 2, nd, 18);
    if (v > 0) sendstart = v;
    if (sendstart > 0 && zfseek(sendstart) < 0) return 0;
    if (fxdstyle == 2 && local && !backgrd) scr(3, 0, fsize, "");
  }
  refreason[0] = '\0';
  return 0;
}

// Adds each letter once, so refusing a date and a disposition gives "N#+". The search starts after
// the leading "N", and a NULL logtext refuses without logging.
static void refuse(int letter, const char *logtext, const char *what_ = "") {
  size_t n = strlen(attrreply);
  if (n < sizeof attrreply - 1 && !strchr(attrreply + 1, letter)) {
    attrreply[n] = (char)letter;
    attrreply[n + 1] = '\0';
  }
  if (logtext && !rfrefused) tl(6, logtext, what_, 0);
}

// Returns 0 when the items are accepted and -1 when refused, with the answer in a->reply either
// way. The record is not reset here, so values from an earlier packet of the same file persist;
// the caller must run initattr() beforehand.
int gattr(char *s, fileattr *a) {
  if (!dsbuf && !(dsbuf = (char *)malloc(101))) fatal("gtattr: no memory for dsbuf");
  if (!spbuf && !(spbuf = (char *)malloc(512))) fatal("gattr: no memory for spbuf");
  // The file on disk that the date, space and recovery checks look at: ofn1 when fncact is 0 and
  // it exists and is no link, otherwise filnam.
  const char *chk = (fncact == 0 && ofn1[0] && !zislink(ofn1) && zchki(ofn1) >= 0) ? ofn1 : filnam;
  strcopyn(attrreply, "N", sizeof attrreply);
  if (dest == 2) setpair(&a->disposition, dsbuf, 101, "P", 1);
  // Stays at -1 unless recovery changes fncact, so a refusal knows whether to undo that.
  int savedcoll = -1;
  const char *p = s ? s : "";
  while (p[0] && p[1]) {
    int letter = (unsigned char)*p++;
    int len = unchar(*p++);
    int have = (int)strnlen(p, (size_t)(len > 0 ? len : 0));
    if (len < 0) len = 0;
    if (have < len) len = have;  // a truncated packet: take what is there
    const char *v = p;
    p += len;
    switch (letter) {
      case '!':
        a->lengthk = attrnum(v, len, 40);
        break;
      case '"':
        // 'A' selects text and 'B' binary; 'I' is accepted and leaves the mode alone. An empty
        // value is refused.
        if (attypein) {
          setpair(&a->type, a_type, sizeof a_type, v, len);
          if (len > 0 && v[0] == 'A')
            binary = 0;
          else if (len > 0 && v[0] == 'B')
            binary = 1;
          else if (!(len > 0 && v[0] == 'I'))
            refuse('"', " refused: type");
        }
        break;
      case '#':
        if (atdatein) {
          setpair(&a->date, a_date, sizeof a_date, v, len);
          // The date can refuse a file only when fncact is 6; otherwise it is merely stored.
          if (fncact == 6 && zstime(chk, a, 1) >= 1) refuse('#', " refused: date");
        }
        break;
      case '(':
        if (atblkin) a->blksize = attrnum(v, len, 18);
        break;
      case '*':
        if (atencin) {
          setpair(&a->encoding, a_enc, sizeof a_enc, v, len);
          if (len > 0 && v[0] == 'A') {
            tcharset = 0;
          } else if (len > 0 && v[0] == 'C') {
            char des[16];
            strcopyn(des, a_enc + 1, sizeof des);
            // Two designators are replaced by the ones used for the lookup in the transfer set
            // table.
            if (!strcmp(des, "I196")) strcopyn(des, "I190", sizeof des);
            if (!strcmp(des, "I6/204")) strcopyn(des, "I6/100", sizeof des);
            int cs = xferbydesignator(des);
            if (cs >= 0) {
              tcharset = cs;
              // A file set fixed beforehand wins; otherwise the one paired with the transfer set
              // is taken if there is one. setxlatype() comes last because it needs both final
              // values.
              if (!fcs_fixed_now()) {
                int f = xferfileset(cs);
                if (f >= 1 && f <= 48) fcharset = f;
              }
              setxlatype(tcharset, fcharset);
            } else if (!unknowncs) {
              refuse('*', " refused: character set");
            }
          } else if (!unknowncs) {
            refuse('*', " refused: encoding");
          }
        }
        break;
      case '+':
        // Stored before the checks because dispargs() reads the options from dsbuf + 1. Those
        // calls only validate; the argument list is thrown away.
        setpair(&a->disposition, dsbuf, 101, v, len);
        resendsize = 0;
        if (atdispin) {
          int d = len > 0 ? v[0] : 0;
          std::vector<std::string> args;
          if (d == 'M') {
            if (en_mail == 0) refuse('+', " refused: mail disabled");
            else if (dispargs(d, dsbuf + 1, "", "", &args) < 0)
              refuse('+', " refused: bad mail address");
          } else if (d == 'P') {
            if (en_print == 0) refuse('+', " refused: print disabled");
            else if (dispargs(d, dsbuf + 1, "", "", &args) < 0)
              refuse('+', " refused: bad print options");
          } else if (d == 'R' && (zislink(chk) || (ofn1[0] && zislink(ofn1)))) {
            // Recovery appends to the name as it stands: never to a link.
            refuse('+', " refused: symbolic link in the way");
          } else if (d == 'R') {
            long sz = zchki(chk);
            resendsize = sz > 0 ? sz : 0;
            if (resendsize > 0) {
              // The old action is kept twice: savedcoll undoes the change if this packet is
              // refused, while fncact_saved outlives the call.
              savedcoll = fncact;
              fncact_saved = fncact;
              fncact = 3;
            }
          } else {
            char dc[2] = {(char)d, 0};
            refuse('+', " refused: bad disposition", dc);
          }
        } else {
          // Also drops a preset 'P', and keeps an ignored 'R' from triggering the recovery reply
          // below.
          emptypair(&a->disposition);
        }
        break;
      case ',':
        // Permissions from the wire never carry set-id or sticky bits and
        // never grant more than the receiver's umask allows.
        if (atprotin) {
          long m = 0;
          int k = 0;
          for (; k < len && k < 24 && v[k] >= '0' && v[k] <= '7'; k++)
            if (m < 077777777) m = m * 8 + (v[k] - '0');
          // Without a single octal digit the item is ignored and the earlier value stays.
          if (k == 0) break;
          // With a umask of 022, a received "4777" is stored as "755".
          m &= 0777 & ~(long)zumask();
          char t[16];
          snprintf(t, sizeof t, "%lo", m);
          setpair(&a->lprotection, a_lprot, sizeof a_lprot, t, (int)strlen(t));
        }
        break;
      case '-':
        if (atgprotin) {
          setpair(&a->gprotection, a_gprot, sizeof a_gprot, v, len > 0 ? 1 : 0);
          if (!a_gprot[0]) a->gprotection.len = 0;
        }
        break;
      case '.':
        if (atsidin) setpair(&a->systemid, a_sid, sizeof a_sid, v, len);
        break;
      case '/':
        setpair(&a->recfm, a_recfm, sizeof a_recfm, v, len);
        if (!(a_recfm[0] == 'A' && (!a_recfm[1] || a_recfm[1] == 'M') &&
              (!a_recfm[1] || !a_recfm[2] || a_recfm[2] == 'J')))
          refuse('/', nullptr);
        break;
      case '0':
        if (atsysin) setpair(&a->sysparam, spbuf, 512, v, len);
        break;
      case '1':
        a->length = attrnum(v, len, 40);
        break;
      default:
        break;
    }
  }
  // Checked after the loop because the two length items may come in any order. The byte count wins
  // over the K count, and an unknown size (-1) is not checked.
  if (atlenin) {
    long size = a->length >= 0 ? a->length : (a->lengthk >= 0 ? (a->lengthk > LONG_MAX / 1024 ? LONG_MAX : a->lengthk * 1024) : -1);
    if (size >= 0 && !zspacechk(chk, size)) refuse(a->length >= 0 ? '1' : '!', a->length >= 0 ? " refused: length bytes" : " refused: length K");
  }
  fsize = a->length >= 0 ? a->length : (a->lengthk >= 0 ? (a->lengthk > LONG_MAX / 1024 ? LONG_MAX : a->lengthk * 1024) : -1);
  int refused = attrreply[1] != '\0';
  if (!refused) {
    attrreply[0] = '\0';
    if (a->disposition.len > 0 && a->disposition.val[0] == 'R') {
      // Tested only now, since the type item may follow the disposition. Recovery needs binary
      // mode; a text transfer is refused with "N+".
      if (binary) {
        discard = 0;
        char num[21];
        snprintf(num, sizeof num, "%ld", resendsize);
        snprintf(attrreply, sizeof attrreply, "1%c%s", (char)tochar((int)strlen(num)), num);
      } else {
        strcopyn(attrreply, "N+", sizeof attrreply);
        refused = 1;
      }
    } else if (discard) {
      strcopyn(attrreply, "N?", sizeof attrreply);
      refused = 1;
    }
  }
  // Static because a->reply points at it after the return; the next call overwrites it.
  static char replybuf[24];
  strcopyn(replybuf, attrreply, sizeof replybuf);
  a->reply.val = replybuf;
  a->reply.len = (int)strlen(replybuf);
  if (refused) {
    discard = 1;
    lastrefusal = (unsigned char)replybuf[1];
    if (savedcoll >= 0) {
      fncact = savedcoll;
      fncact_saved = -1;
    }
    return -1;
  }
  return 0;
}

// Builds an argument list in argv, replacing its contents, and returns 0, or -1 for a value it
// will not take. After -1 the list may be partly filled.
int dispargs(int disp, const char *value, const char *prog, const char *subject,
             std::vector<std::string> *argv) {
  if (!value) value = "";
  argv->clear();
  argv->push_back(prog ? prog : "");
  if (disp == 'M') {
    while (*value == ' ') value++;
    // A leading '-' would make the address look like an option. The address goes in as one
    // argument, inner blanks included.
    if (!*value || *value == '-') return -1;
    for (const char *q = value; *q; q++)
      if ((unsigned char)*q < 32 || *q == 127) return -1;
    argv->push_back("-s");
    argv->push_back(subject ? subject : "");
    argv->push_back("--");
    argv->push_back(value);
    return 0;
  }
  if (disp != 'P') return -1;
  // "-d lp -n2" becomes "-dlp" and "-n2": a bare word is joined to a two-character option before
  // it, and refused anywhere else.
  bool valued = true;  // the last option word has its value (or none yet)
  for (const char *p = value; *p;) {
    while (*p == ' ') p++;
    if (!*p) break;
    const char *e = p;
    while (*e && *e != ' ') e++;
    std::string w(p, (size_t)(e - p));
    p = e;
    if (w[0] == '-') {
      // An option: one '-' and a letter or digit; "-" and "--..." are
      // operands or the end of the options, not options.
      if (w.size() < 2 || w[1] == '-') return -1;
      argv->push_back(w);
      valued = w.size() > 2;
    } else if (!valued) {
      argv->back() += w;
      valued = true;
    } else {
      return -1;  // a word that would be an operand: a file to print
    }
  }
  // Ends the options, so that whatever is appended later is read as an operand.
  argv->push_back("--");
  return 0;
}
