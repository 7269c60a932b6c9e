// SAVE KEYMAP: the key map and the key macros of CONNECT written as SET KEY
// commands, so that TAKE of the file brings them back.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include <cstdio>
#include <cstring>
#include <string>

// Characters of a key macro written as a code in braces: the controls and
// the blank, DEL and the 8-bit characters, and those that mean something
// to the command parser or to a keyword field.
static int coded(int c) {
  return c <= 32 || c >= 127 || strchr("#',-./;?\\{}", c) != nullptr;
}

// Writes the file: 1, or 0 when it could not be opened (success as the
// result).
int savkeymap(const char *name, int append) {
  zclose(ZMISCF);
  filecb fcb = {};
  fcb.dsp = append ? XYFZ_A : XYFZ_N;
  if (zopeno(ZMISCF, name, nullptr, &fcb) < 1) {
    conprintf("?%s - %s\n", name, *syserrtext() ? syserrtext() : zoerrtext());
    success = 0;
    return 0;
  }
  zputs(ZMISCF, "; Xamber SAVE KEYMAP file: ");
  zsoutl(ZMISCF, xbnowtext());
  zsoutl(ZMISCF, "; Clear previous keyboard mappings ");
  zsoutl(ZMISCF, "set key clear");
  zsoutl(ZMISCF, "");
  for (int k = 0; k < 256; k++) {
    char buf[64];
    if (macrotab && macrotab[k]) {
      std::string text = "set key \\" + std::to_string(k) + " ";
      for (const unsigned char *p = (const unsigned char *)macrotab[k]; *p; p++) {
        if (coded(*p)) {
          snprintf(buf, sizeof buf, "\\{%d}", *p);
          text += buf;
        } else {
          text += (char)*p;
        }
      }
      zsoutl(ZMISCF, text.c_str());
    } else if (keymap && keymap[k] != k) {
      snprintf(buf, sizeof buf, "set key \\%d \\{%d}", k, keymap[k]);
      zsoutl(ZMISCF, buf);
    }
  }
  zsoutl(ZMISCF, "");
  zsoutl(ZMISCF, "; End");
  zclose(ZMISCF);
  success = 1;
  return 1;
}

// SAVE KEYMAP (what 0): the file name, the disposition, confirmation.
int dosavekeymap(int what) {
  if (what != 0) {
    conprintf("Not implemented - %s\n", "");
    return 0;
  }
  int x = cmoutfile("Name of Xamber command file", "keymap.xsc", line, LINBUFSIZ, 0);
  if (x < 0) return x;
  std::string name = line;
  x = cmkey(disptab, NDISPTAB, "Disposition", "new", xbzzeval);
  if (x < 0) return x;
  int append = x;
  if ((x = cmcfm()) < 0) return x;
  return savkeymap(name.c_str(), append);
}

// The things SAVE saves.
static const kwentry savetab[] = {
  {"keymap", 0, 0},
};

// The SAVE command; its result is the command's success.
int dosavecmd(void) {
  int x = cmkey(savetab, 1, "option", "keymap", xbzzeval);
  if (x == -3) {
    conprintf("?You must specify an option to save\n");
    success = 0;
    return -9;
  }
  if (x < 0) return x;
  x = dosavekeymap(x);
  if (x == -3) {
    conprintf("?More fields required\n");
    success = 0;
    return -9;
  }
  if (x >= 0) success = x;
  return x;
}
