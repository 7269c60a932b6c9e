// COPY and RENAME: one file to another name or into a directory. Besides
// the plain copy COPY can append, exchange the bytes of each pair, and
// convert to or from Base64 text. A conversion is written into a temporary
// file beside the destination and renamed into place only when it
// succeeded, so a failed one leaves an existing destination as it was.
#include "cmdparse/cmdparse.h"
#include "commands/filecmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum { CP_NOL = 0, CP_LIS = 1, CP_VRB = 14, CP_QUI = 15,
       CP_TOB = 996, CP_FRB = 997, CP_APP = 998, CP_SWP = 999 };
// The conversions as bits.
enum { M_TOB = 1, M_FRB = 2, M_APP = 4, M_SWP = 8 };

const kwentry copytab[] = {
  {"/append", CP_APP, 0},
  {"/fromb64", CP_FRB, 0},
  {"/l", CP_LIS, KW_INVISIBLE | KW_ABBREV},
  {"/list", CP_LIS, 0},
  {"/log", CP_LIS, KW_INVISIBLE},
  {"/nol", CP_NOL, KW_INVISIBLE | KW_ABBREV},
  {"/nolist", CP_NOL, 0},
  {"/nolog", CP_NOL, KW_INVISIBLE},
  {"/quiet", CP_QUI, KW_INVISIBLE},
  {"/swap-bytes", CP_SWP, 0},
  {"/tob64", CP_TOB, 0},
  {"/verbose", CP_VRB, KW_INVISIBLE},
};

const kwentry renametab[] = {
  {"/l", CP_LIS, KW_INVISIBLE | KW_ABBREV},
  {"/list", CP_LIS, 0},
  {"/log", CP_LIS, KW_INVISIBLE},
  {"/nol", CP_NOL, KW_INVISIBLE | KW_ABBREV},
  {"/nolist", CP_NOL, 0},
  {"/nolog", CP_NOL, KW_INVISIBLE},
  {"/quiet", CP_QUI, KW_INVISIBLE},
  {"/verbose", CP_VRB, KW_INVISIBLE},
};

enum { B64IN = 54, B64OUT = 180, UNB64IN = 80, UNB64OUT = 80, IOBUF = 65536 };

// The switches and the one source file. 0 with src set, or the result to
// return. *wild: the name is a pattern (it matched exactly one file, whose
// name is left in one).
int sourcefield(const kwentry *tab, int ntab, int *list, int *modes, std::string &src,
                std::string &one, bool *wild) {
  for (;;) {
    fdb sw, fl;
    cmfdbinit(&fl, CMIFI, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Filename or switch", "", "", ntab, 4, nullptr, tab, &fl);
    int x = cmfdb(&sw);
    if (x == -3) {
      conprintf("?A file specification is required\n");
      return -9;
    }
    if (x < 0) return x;
    if (cmresult.fdbhit == &fl) {
      src = cmresult.strresult ? cmresult.strresult : "";
      *wild = cmresult.nresult != 0;
      if (*wild) {
        if (zxrewind() > 1) {
          conprintf("\n?Multiple files not allowed - please specify a single file.\n");
          return -9;
        }
        char buf[1024];
        znext(buf);
        one = buf;
      }
      return 0;
    }
    int v = cmresult.nresult;
    if ((x = fsargcheck()) < 0) return x;
    switch (v) {
      case CP_LIS:
      case CP_VRB: *list = 1; break;
      case CP_NOL:
      case CP_QUI: *list = 0; break;
      case CP_TOB: *modes |= M_TOB; break;
      case CP_FRB: *modes |= M_FRB; break;
      case CP_APP: *modes |= M_APP; break;
      case CP_SWP: *modes |= M_SWP; break;
    }
  }
}

// Where a copy or rename of src to dst really lands: a directory
// destination receives the source under its base name.
std::string finaltarget(const std::string &src, const std::string &dst) {
  if (!isdir(dst.c_str())) return dst;
  std::string t = dst;
  if (t.empty() || t.back() != '/') t += '/';
  char *base = nullptr;
  zstrip(src.c_str(), &base);
  return t + (base ? base : "");
}

bool exists(const std::string &name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}

bool samefile(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// As Internet service, replacing an existing file needs the DELETE
// permission, and guests may not do it.
bool mayreplace(void) { return !inserver || (allowed(en_delete) && !isguest); }

// Reads a file in pieces of the size asked for (short only at the end).
struct Reader {
  int fd = -1;
  std::vector<char> buf = std::vector<char>(IOBUF);
  size_t pos = 0, len = 0;
  bool eof = false;
  ~Reader() {
    if (fd >= 0) close(fd);
  }
  // Up to n bytes into out: the count, 0 at the end, -1 on a read error.
  int get(char *out, int n) {
    int k = 0;
    while (k < n) {
      if (pos == len) {
        if (eof) break;
        if (xbsigpending()) xbsafepoint();
        ssize_t r = read(fd, buf.data(), buf.size());
        if (r < 0) {
          if (errno == EINTR) {
            xbsafepoint();
            continue;
          }
          return -1;
        }
        if (r == 0) {
          eof = true;
          break;
        }
        pos = 0;
        len = (size_t)r;
      }
      size_t c = std::min((size_t)(n - k), len - pos);
      memcpy(out + k, buf.data() + pos, c);
      k += (int)c;
      pos += c;
    }
    return k;
  }
};

// Writes through a buffer; false (errno set) when a write failed.
struct Writer {
  int fd = -1;
  std::vector<char> buf;
  ~Writer() {
    if (fd >= 0) close(fd);
  }
  bool flush() {
    size_t done = 0;
    while (done < buf.size()) {
      ssize_t w = write(fd, buf.data() + done, buf.size() - done);
      if (w < 0) {
        if (errno == EINTR) {
          xbsafepoint();
          continue;
        }
        return false;
      }
      done += (size_t)w;
    }
    buf.clear();
    return true;
  }
  bool put(const char *s, size_t n) {
    buf.insert(buf.end(), s, s + n);
    return buf.size() < IOBUF || flush();
  }
  bool finish() {
    if (!flush()) return false;
    int r = close(fd);
    fd = -1;
    return r == 0;
  }
};

// The temporary file of a conversion: removed unless it was put in place.
struct TempFile {
  std::string name;
  ~TempFile() {
    if (!name.empty()) unlink(name.c_str());
  }
};

// The Base64 decoder carries bits from call to call: it starts clean and
// is left clean.
struct DecoderReset {
  DecoderReset() { b64decode(nullptr, 0, nullptr, 0); }
  ~DecoderReset() { b64decode(nullptr, 0, nullptr, 0); }
};

void swappairs(char *p, int n) {
  for (int i = 0; i + 1 < n; i += 2) std::swap(p[i], p[i + 1]);
}

int writefail(const std::string &dst) {
  perrmsg(dst.c_str());
  return -9;
}

// /TOB64: lines of 72 characters from chunks of 54 bytes.
int tob64(Reader &in, Writer &out, const std::string &src, const std::string &dst, bool swap) {
  char chunk[B64IN];
  char enc[B64OUT + 1];
  int prev = -1;
  for (;;) {
    int n = in.get(chunk, B64IN);
    if (n < 0) {
      perrmsg(src.c_str());
      return -9;
    }
    if (n == 0) return 1;
    if (prev >= 0 && prev % 3) {
      conprintf("?Phase error: %d\n", prev);
      return -9;
    }
    if (swap) {
      if (n & 1) {
        conprintf("?Swap error\n");
        return -9;
      }
      swappairs(chunk, n);
    }
    int k = b64encode(chunk, n, enc, B64OUT);
    if (k < 0) {
      conprintf("?Encoding error\n");
      return -9;
    }
    if (!out.put(enc, (size_t)k) || !out.put("\n", 1)) return writefail(dst);
    prev = n;
  }
}

// /FROMB64: the bytes back from Base64 text. With /SWAP-BYTES the pairs
// are exchanged across the decoder's pieces; only an odd total is an error.
int fromb64(Reader &in, Writer &out, const std::string &src, const std::string &dst,
            bool swap) {
  DecoderReset reset;
  char chunk[UNB64IN];
  char dec[UNB64OUT + 2];
  bool held = false;  // a byte waiting for its partner
  char heldbyte = 0;
  for (;;) {
    int n = in.get(chunk, UNB64IN);
    if (n < 0) {
      perrmsg(src.c_str());
      return -9;
    }
    if (n == 0) break;
    int k = b64decode(chunk, n, dec + 1, UNB64OUT);
    if (k < 0) {
      conprintf("?Decoding error\n");
      return -9;
    }
    char *p = dec + 1;
    if (swap) {
      if (held) {
        *--p = heldbyte;
        k++;
        held = false;
      }
      if (k & 1) {
        heldbyte = p[k - 1];
        held = true;
        k--;
      }
      swappairs(p, k);
    }
    if (k > 0 && !out.put(p, (size_t)k)) return writefail(dst);
  }
  if (held) {
    conprintf("?Swap error\n");
    return -9;
  }
  return 1;
}

// /SWAP-BYTES: every pair the other way round; an odd last byte is
// warned about and written with a zero byte after it.
int swapbytes(Reader &in, Writer &out, const std::string &src, const std::string &dst) {
  std::vector<char> chunk(IOBUF);
  for (;;) {
    int n = in.get(chunk.data(), IOBUF);
    if (n < 0) {
      perrmsg(src.c_str());
      return -9;
    }
    if (n == 0) return 1;
    swappairs(chunk.data(), n);
    if (!out.put(chunk.data(), (size_t)n)) return writefail(dst);
    if (n & 1) {
      conprintf("?WARNING: source file contains odd number of bytes\n");
      if (!out.put("", 1)) return writefail(dst);
    }
  }
}

// /APPEND: the source added at the end of the destination.
int appendall(Reader &in, Writer &out, const std::string &src, const std::string &dst) {
  std::vector<char> chunk(IOBUF);
  for (;;) {
    int n = in.get(chunk.data(), IOBUF);
    if (n < 0) {
      perrmsg(src.c_str());
      return -9;
    }
    if (n == 0) return 1;
    if (!out.put(chunk.data(), (size_t)n)) return writefail(dst);
  }
}

// The stream forms of COPY: 1, or -9 after a message.
int streamcopy(const std::string &src, const std::string &target, int modes) {
  if (isguest) {
    conprintf("?Permission denied\n");
    return -9;
  }
  bool append = !(modes & (M_TOB | M_FRB | M_SWP));
  if (append && samefile(src, target)) {
    conprintf("?Source and destination are the same file\n");
    return -9;
  }
  Reader in;
  in.fd = open(src.c_str(), O_RDONLY);
  if (in.fd < 0) {
    perrmsg(src.c_str());
    return -9;
  }
  Writer out;
  TempFile tmp;
  std::string real = target;  // the file that is replaced at the end
  if (append) {
    out.fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (out.fd < 0) return writefail(target);
  } else {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      char buf[PATH_MAX + 1];
      if (realpath(target.c_str(), buf)) real = buf;
    }
    mode_t mode;
    if (stat(real.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return writefail(target);
      }
      mode = st.st_mode & 07777;
    } else {
      mode_t m = umask(022);
      umask(m);
      mode = 0666 & ~m;
    }
    // The temporary file lies in the destination's directory, so that the
    // final rename stays within one file system.
    size_t slash = real.find_last_of('/');
    std::string templ = (slash == std::string::npos ? std::string("./") : real.substr(0, slash + 1)) +
                        ".xbcopyXXXXXX";
    std::vector<char> t(templ.begin(), templ.end());
    t.push_back('\0');
    out.fd = mkstemp(t.data());
    if (out.fd < 0) return writefail(target);
    tmp.name = t.data();
    fchmod(out.fd, mode);
  }
  int r;
  if (modes & M_TOB)
    r = tob64(in, out, src, target, (modes & M_SWP) != 0);
  else if (modes & M_FRB)
    r = fromb64(in, out, src, target, (modes & M_SWP) != 0);
  else if (modes & M_SWP)
    r = swapbytes(in, out, src, target);
  else
    r = appendall(in, out, src, target);
  if (r < 0) return r;
  if (!out.finish()) return writefail(target);
  if (!tmp.name.empty()) {
    if (rename(tmp.name.c_str(), real.c_str()) < 0) return writefail(target);
    tmp.name.clear();
  }
  return 1;
}

// The plain copy's failure, as the file layer reported it.
void copyfailed(int r, const std::string &src, const std::string &dst) {
  switch (r) {
    case -2: conprintf("?Not a regular file - \"%s\"\n", src.c_str()); break;
    case -3:
      // The layer says -3 for a source it cannot find and for a copy onto
      // the source itself (another name for the same file).
      if (samefile(src, finaltarget(src, dst)))
        conprintf("?Source and destination are the same file\n");
      else
        conprintf("?Not found or not accessible - \"%s\"\n", src.c_str());
      break;
    case -4: conprintf("?Permission denied\n"); break;
    case -5: conprintf("?Source and destination are the same file\n"); break;
    case -6: conprintf("?Input/Output error\n"); break;
    default: conprintf("?Can't copy %s to %s\n", src.c_str(), dst.c_str()); break;
  }
}

}  // namespace

int docopy(void) {
  int list = 0, modes = 0;
  bool wild = false;
  std::string src, one;
  success = 0;
  int x = sourcefield(copytab, NKW(copytab), &list, &modes, src, one, &wild);
  if (x < 0) return x;
  char *d = nullptr;
  x = cmofi("destination name and/or directory", ".", &d, xbzzeval);
  if (x == -3) {
    conprintf("?Name for destination file required\n");
    return -9;
  }
  if (x < 0) return x;
  std::string dst = d ? d : "";
  if ((x = cmcfm()) < 0) return x;
  if ((modes & M_APP) && (modes & M_SWP)) {
    conprintf("?Sorry, /APPEND and /SWAP conflict\n");
    return -9;
  }
  if (haswild(src.c_str())) {
    conprintf("?Wildcards not allowed\n");
    return -9;
  }
  std::string target = finaltarget(src, dst);
  if (!mayreplace() && exists(target)) {
    conprintf("?Sorry, changing existing files is disabled\n");
    return -9;
  }
  if (list) conprintf("%s => %s ", src.c_str(), dst.c_str());
  if ((modes & M_TOB) && (modes & M_FRB)) modes &= ~(M_TOB | M_FRB);
  int r;
  if (!modes) {
    r = zcopy(src.c_str(), dst.c_str());
    concb((char)escape);
    if (r < 0) {
      copyfailed(r, src, dst);
      return -9;
    }
  } else {
    r = streamcopy(src, target, modes);
    if (r < 0) return r;
  }
  if (list) conprintf("(OK)\n");
  success = 1;
  return 1;
}

int dorename(void) {
  int list = 0, modes = 0;
  bool wild = false;
  std::string src, one;
  success = 0;
  int x = sourcefield(renametab, NKW(renametab), &list, &modes, src, one, &wild);
  if (x < 0) return x;
  if (wild) src = one;  // the one file the pattern matched
  char *d = nullptr;
  x = cmofi("New name", "", &d, xbzzeval);
  if (x == -3) {
    conprintf("?New name for file required\n");
    return -9;
  }
  if (x < 0) return x;
  std::string dst = d ? d : "";
  if ((x = cmcfm()) < 0) return x;
  if (list) conprintf("%s => %s ", src.c_str(), dst.c_str());
  int r;
  if (mayreplace()) {
    r = zrename(src.c_str(), dst.c_str());
  } else {
    // No existing file may be replaced, not even one that appears between
    // the test and the rename.
    std::string target = finaltarget(src, dst);
    if (exists(target)) {
      conprintf("?Sorry, changing existing files is disabled\n");
      return -9;
    }
    r = isguest ? -1 : renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (r < 0 && errno == EEXIST) {
      conprintf("?Sorry, changing existing files is disabled\n");
      return -9;
    }
  }
  if (r < 0) {
    conprintf("?Can't rename %s to %s\n", src.c_str(), dst.c_str());
    return -9;
  }
  if (list) conprintf("(OK)\n");
  success = 1;
  return 1;
}
