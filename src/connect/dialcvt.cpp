// Dialing defaults and phone-number conversion.
//
// A portable number is "+", the country code, the area code in parentheses
// and the number: "+1 (212) 555-1212". Before dialing it becomes what the
// caller's telephone system needs, from the caller's country and area code,
// the prefixes and suffixes of each kind of call, the toll-free and local
// area codes and the caller's PBX. Any other number is dialed as written,
// with only the general prefix and suffix and the PBX's outside-line prefix
// around it.
#include "cmdparse/cmdcodes.h"
#include "cmdparse/hooks.h"
#include "connect/connect.h"
#include "lib/words.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// ---- Settings ----
char *diallcc = nullptr, *dialareacode = nullptr, *dialprefix = nullptr, *dialsuffix = nullptr,
     *diallocprefix = nullptr, *diallocsuffix = nullptr, *dialldprefix = nullptr,
     *dialldsuffix = nullptr, *dialintlprefix = nullptr, *dialintlsuffix = nullptr,
     *dialtfprefix = nullptr, *dialpxo = nullptr, *dialpxi = nullptr;
// In this list and those that follow, the strings are set through makestr, and the count next to a
// list says how many slots are in use from index 0 up.
char *dialtfac[MAXTFAC];
int ndialtfac = 0;
char *diallcac[MAXLCAC];
int ndiallcac = 0;
char *dialpxx[MAXPBXX];
int ndialpxx = 0;
char *dialtonecc[MAXDCC];
int ndialtonecc = 0;
char *dialpulsecc[MAXDCC];
int ndialpulsecc = 0;
// dialmeth is 2 for tone, 3 for pulse and 0 for the modem's default. While dialmauto is set,
// dial_setmethod may replace it according to the country code.
int dialmeth = 0, dialmauto = 1;
char *dialdir[MAXDDIR];
int ndialdir = 0;

// ---- The dial list and the last conversion ----
char *dialnums[MAXDNUMS];
// Slot i of dialcvts and dialtypes belongs to the number in dialnums[i]. Both are filled by dncvt,
// and a type of -1 means not converted yet.
char *dialcvts[MAXDNUMS];
int dialtypes[MAXDNUMS];
int ndialnums = 0;
// The kind of the last conversion: 0 inside the PBX, 1 toll-free, 2 local, 3 dialed as written, 4
// long distance, 5 international, -1 when it failed.
int dialtype = -1;
char *dialsfxstr = nullptr;
char *matchpxx = nullptr;
char *dialentry = nullptr;

void dialfreelist(void) {
  for (int i = 0; i < ndialnums; i++) {
    makestr(&dialnums[i], nullptr);
    makestr(&dialcvts[i], nullptr);
    dialtypes[i] = -1;
  }
  ndialnums = 0;
}

const char *dialentryname(void) {
  return dialentry ? dialentry : "";
}

// ---- Start-up defaults ----

static void setlist(char **list, int *count, int max, const char *words) {
  // The old strings are released first, so a second call replaces the list instead of adding to
  // it.
  for (int i = 0; i < *count; i++) makestr(&list[i], nullptr);
  *count = 0;
  std::string copy = words ? words : "";
  char *w[64];
  // The words come back in w[1] to w[n]. At most 63 are asked for, because index 63 is the last
  // slot of w.
  int n = splitwords(copy.data(), max < 63 ? max : 63, w, 0);
  for (int i = 1; i <= n && *count < max; i++)
    if (w[i] && *w[i]) makestr(&list[(*count)++], w[i]);
}

// An unset variable leaves the setting as it was, which lets dialenv tell "not given" from "given"
// by a null pointer.
static void envstr(const char *var, char **p) {
  const char *v = getenv(var);
  if (v) makestr(p, v);
}

// Loads the settings from the environment, then fills the gaps from the country code. The prefix
// variables must be read before the country defaults, which apply only where a pointer is still
// null.
void dialenv(void) {
  const char *v = getenv("X_DIAL_DIRECTORY");
  if (v) setlist(dialdir, &ndialdir, 30, v);
  envstr("X_COUNTRYCODE", &diallcc);
  envstr("X_LD_PREFIX", &dialldprefix);
  envstr("X_INTL_PREFIX", &dialintlprefix);
  envstr("X_TF_PREFIX", &dialtfprefix);
  v = getenv("X_DIAL_METHOD");
  if (v && *v) {
    // The value 9 is no dialing method but the mark for "auto". A word that is not found gives a
    // negative result and changes nothing.
    static const kwentry methods[] = {{"auto", 9, 0}, {"default", 0, 0}, {"pulse", 3, 0}, {"tone", 2, 0}};
    int m = kwlookup(methods, v, 4, nullptr);
    if (m == 9) {
      dialmauto = 1;
      dialmeth = 0;
    } else if (m >= 0) {
      dialmauto = 0;
      dialmeth = m;
    }
  }
  v = getenv("X_TF_AREACODE");
  if (v) setlist(dialtfac, &ndialtfac, 7, v);
  static const char *const tone[] = {"1",   "31",  "32", "33", "352", "353", "354",
                                     "358", "39",  "44", "45", "46",  "47",  "49"};
  // Both country lists are rebuilt from empty, so calling dialenv again cannot overrun them. The
  // pulse list starts with no entries.
  for (int i = 0; i < ndialtonecc; i++) makestr(&dialtonecc[i], nullptr);
  ndialtonecc = 0;
  for (const char *t : tone) makestr(&dialtonecc[ndialtonecc++], t);
  for (int i = 0; i < ndialpulsecc; i++) makestr(&dialpulsecc[i], nullptr);
  ndialpulsecc = 0;
  if (diallcc) {
    if (!strcmp(diallcc, "1")) {
      if (!dialldprefix) makestr(&dialldprefix, "1");
      if (!dialtfprefix) makestr(&dialtfprefix, "1");
      if (!dialintlprefix) makestr(&dialintlprefix, "011");
      if (ndialtfac == 0) {
        static const char *const tf[] = {"800", "888", "877", "866"};
        for (const char *t : tf) makestr(&dialtfac[ndialtfac++], t);
      }
    } else if (!strcmp(diallcc, "358")) {
      // Finland changed its prefixes on 12 October 1996.
      char today[16];
      time_t now = time(nullptr);
      struct tm *tm = localtime(&now);
      // If the date can't be had, today is empty, compares as earlier, and the old prefixes are
      // chosen.
      if (!tm || !strftime(today, sizeof today, "%Y%m%d", tm)) today[0] = '\0';
      // Dates written as yyyymmdd sort as text in calendar order: "19961012" is the first that
      // compares greater.
      bool after = strcmp(today, "19961011") > 0;
      if (!dialldprefix) makestr(&dialldprefix, after ? "9" : "0");
      if (!dialintlprefix) makestr(&dialintlprefix, after ? "990" : "00");
    } else {
      if (!dialldprefix) makestr(&dialldprefix, "0");
      if (!dialintlprefix) makestr(&dialintlprefix, "00");
    }
  }
  envstr("X_AREACODE", &dialareacode);
  envstr("X_PBX_OCP", &dialpxo);
  envstr("X_PBX_ICP", &dialpxi);
  v = getenv("X_PBX_XCH");
  if (v) setlist(dialpxx, &ndialpxx, MAXPBXX, v);
}

// ---- Conversion ----

const char *dropzero(int cc, const char *areacode) {
  // For these country codes one leading zero of the area code is not dialed from abroad:
  // dropzero(44, "0171") gives "171". The result may point into the argument, so it lives no
  // longer than that does.
  static const int drop[] = {27, 30, 31, 33, 36, 39, 41, 42, 43, 44, 48, 49, 55, 351, 352, 358, 972};
  if (!areacode) return "";
  for (int c : drop)
    if (c == cc) return *areacode == '0' ? areacode + 1 : areacode;
  return areacode;
}

static bool inlist(char **list, int n, const char *s) {
  for (int i = 0; i < n; i++)
    if (list[i] && s && !strcmp(list[i], s)) return true;
  return false;
}

// Tells how the area code theirs is dialed from mine: 0 local without the area code, 1 long
// distance, 2 local but with the area code. With mine "212", "212" gives 0 and "718" gives 1, or 2
// if it is in diallcac. dialforceld overrides the lists.
int dialclass(const char *mine, const char *theirs) {
  if (dialforceld) return 1;
  bool same = mine && theirs && !strcmp(mine, theirs);
  if (same) return inlist(diallcac, ndiallcac, theirs) ? 2 : 0;
  return inlist(diallcac, ndiallcac, theirs) ? 2 : 1;
}

static std::string str(const char *s) {
  return s ? s : "";
}

// The PBX inside prefix, evaluated when it is an expression.
static std::string insideprefix(void) {
  std::string v = str(dialpxi);
  // Only a value that starts with \v or \f, in either case, is expanded; other text is used
  // literally. A failed expansion gives an empty prefix.
  if (v.size() > 1 && v[0] == '\\' && strchr("vVfF", v[1])) {
    char buf[33];
    char *p = buf;
    int room = (int)sizeof buf - 1;
    buf[0] = '\0';
    if (cmdparsehooks.expand(v.c_str(), &p, &room) >= 0) return buf;
    return "";
  }
  return v;
}

// Converts dialnums[i] into dialcvts[i] and records its kind. Returns 0, or -1 with dialtype at
// -1. A zero pfx or sfx leaves out the prefixes or suffixes, and XXLOOKUP silences the messages
// about missing settings.
int dncvt(int i, int cx, int pfx, int sfx) {
  const bool look = cx == XXLOOKUP;
  dialtype = -1;
  if (i < 0 || i >= MAXDNUMS) return -1;
  makestr(&dialcvts[i], nullptr);
  const char *num = dialnums[i];
  if (!num || !*num) {
    conprintf("Error - No phone number to convert\n");
    return -1;
  }
  // The parts go together from the outside in: outside-line prefix, general prefix, prefix of the
  // kind of call, number, suffix of the kind, general suffix.
  const std::string P = pfx ? str(dialprefix) : "", S = sfx ? str(dialsuffix) : "",
                    O = pfx ? str(dialpxo) : "";
  // The prefix and suffix of each kind of call, as the flags allow.
  auto kp = [&](const char *s) { return pfx ? str(s) : std::string(); };
  auto ks = [&](const char *s) { return sfx ? str(s) : std::string(); };
  std::string result, ksfx;
  int type;

  if (*num != '+') {
    type = 3;
    result = O + P + num + S;
  } else {
    // Without the caller's own country code there is no telling a national call from an
    // international one.
    if (!diallcc) {
      if (!look) conprintf("Error - prior SET DIAL COUNTRY-CODE command required\n");
      return -1;
    }
    const std::string lcc = diallcc;
    const char *p = num + 1;
    while (*p == ' ') p++;
    std::string cc, ac;
    // Without parentheses this loop takes the digits of the whole number, leaving ac and rest
    // empty, and the digits-only branch below decides.
    for (; *p && *p != '('; p++)
      if (isdigit((unsigned char)*p) && cc.size() < 128) cc += *p;
    bool paren = *p == '(';
    if (paren) {
      for (p++; *p && *p != ')'; p++)
        if (isdigit((unsigned char)*p) && ac.size() < 24) ac += *p;
      if (*p == ')') p++;
      ac = dropzero(atoi(cc.c_str()), ac.c_str());
      while (*p == ' ') p++;
    }
    std::string rest = p;
    if (!ac.empty() && !rest.empty()) {
      size_t k = 0;
      while (k < rest.size() && strchr("-./", rest[k])) k++;
      rest.erase(0, k);
      // Another country: from country 1 with prefix "011", "+44 (171) 555-1234" becomes
      // "01144171555-1234".
      if (cc != lcc) {
        type = 5;
        if (!dialintlprefix) {
          if (!look) conprintf("Error - No international dialing prefix defined\n");
          return -1;
        }
        ksfx = ks(dialintlsuffix);
        result = O + P + kp(dialintlprefix) + cc + ac + rest + ksfx + S;
      } else {
        int cls = dialclass(dialareacode, ac.c_str());
        if (cls == 0) {
          type = 2;
          bool pbx = false;
          if (pfx && ndialpxx > 0) {
            for (int x = 0; x < ndialpxx; x++) {
              const char *e = dialpxx[x];
              size_t el = e ? strlen(e) : 0;
              // The number must be longer than the exchange so that an extension remains. Exchange
              // "555-1" and number "555-1212" leave "212", dialed with the inside prefix and
              // without the outside-line prefix. The first match wins, and matchpxx already holds
              // it while insideprefix runs.
              if (el && rest.size() > el && !strncmpc(rest.c_str(), e, (int)el, 0)) {
                makestr(&matchpxx, e);
                type = 0;
                result = P + insideprefix() + rest.substr(el) + S;
                pbx = true;
                break;
              }
            }
          }
          if (!pbx) {
            ksfx = ks(diallocsuffix);
            result = O + P + kp(diallocprefix) + rest + ksfx + S;
          }
        } else {
          if (!dialareacode && lcc == "1" && !look)
            conprintf("WARNING - Prior SET DIAL AREA-CODE needed\n");
          if (cls == 2) {
            type = 2;
            ksfx = ks(diallocsuffix);
            result = O + P + kp(diallocprefix) + ac + rest + ksfx + S;
          } else if (inlist(dialtfac, ndialtfac, ac.c_str())) {
            type = 1;
            // Only a null toll-free prefix falls back to the long-distance one; an empty one
            // stands. No suffix of the kind is added here.
            std::string tf = dialtfprefix ? kp(dialtfprefix) : kp(dialldprefix);
            result = O + P + tf + ac + rest + S;
          } else {
            type = 4;
            ksfx = ks(dialldsuffix);
            result = O + P + kp(dialldprefix) + ac + rest + ksfx + S;
          }
        }
      }
    } else {
      // No area code, or nothing after it: the digits alone.
      std::string d;
      for (const char *q = num + 1; *q; q++)
        if (isdigit((unsigned char)*q) && d.size() < 255) d += *q;
      // Digits have no marks to show where the country code ends, so the tests below compare
      // leading digits.
      auto begins = [&](const std::string &s) { return d.compare(0, s.size(), s) == 0; };
      int local = 0;  // 1 local with area code, 2 local
      std::string after;
      // Codes in diallcac are tried first and keep the area code. The caller's own area code is
      // removed: for country 1 and area 212, "+12125551212" leaves "5551212".
      if (!dialforceld && begins(lcc)) {
        for (int x = 0; x < ndiallcac && !local; x++)
          if (diallcac[x] && begins(lcc + diallcac[x])) {
            local = 1;
            after = d.substr(lcc.size());
          }
        if (!local && dialareacode && begins(lcc + dialareacode)) {
          local = 2;
          after = d.substr(lcc.size() + strlen(dialareacode));
        }
      }
      if (local) {
        type = 2;
        ksfx = ks(diallocsuffix);
        result = O + P + kp(diallocprefix) + after + ksfx + S;
      } else if (begins(lcc)) {
        type = 4;
        // The country code gives way to the long-distance prefix: with prefix "1", "12125551212"
        // is cut to "2125551212" and comes out as "12125551212".
        std::string r = d.substr(lcc.size());
        size_t k = 0;
        while (k < r.size() && (r[k] == '-' || r[k] == '.')) k++;
        ksfx = ks(dialldsuffix);
        result = O + P + kp(dialldprefix) + r.substr(k) + ksfx + S;
      } else {
        type = 5;
        if (!dialintlprefix) {
          if (!look) conprintf("Error - No international dialing prefix defined\n");
          return -1;
        }
        ksfx = ks(dialintlsuffix);
        result = O + P + kp(dialintlprefix) + d + ksfx + S;
      }
    }
  }
  makestr(&dialcvts[i], result.c_str());
  dialtypes[i] = dialtype = type;
  // Keeps the whole suffix as it was appended, the part for the kind of call before the general
  // one.
  makestr(&dialsfxstr, (ksfx + S).c_str());
  debug(F111, "dncvt", dialcvts[i], type);
  return 0;
}

// Converts one number outside the dial list by borrowing slot 0. The result is in a static buffer
// that the next call overwrites, and is empty when the conversion fails. dialtype and dialsfxstr
// are left describing this number.
char *dialcvtnum(const char *number) {
  static char buf[128];
  char *savnum = dialnums[0], *savcvt = dialcvts[0];
  int savtype = dialtypes[0];
  dialnums[0] = const_cast<char *>(number ? number : "");
  // Slot 0 must be null here, or dncvt would release the saved conversion that is put back below.
  dialcvts[0] = nullptr;
  buf[0] = '\0';
  if (dncvt(0, XXLOOKUP, 1, 1) == 0 && dialcvts[0]) strcopyn(buf, dialcvts[0], (int)sizeof buf);
  free(dialcvts[0]);
  dialnums[0] = savnum;
  dialcvts[0] = savcvt;
  dialtypes[0] = savtype;
  return buf;
}

