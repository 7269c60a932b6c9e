// File names, paths and checks: readability and creatability tests, the
// conversions between local names and the names that travel in a transfer,
// base names, the current and home directories, the user's name, "~"
// expansion, full paths, directory tests and creation, the wildcard test.
#pragma once

// Result of zfnqfp(): valid until the next call.
struct zfnqfpres {
  int len;      // length of fpath
  char *fpath;  // the caller's buffer, holding the full path
  char *fname;  // the character after the last '/' in fpath, NULL if none
};

enum { MAXPATHTEXT = 1024 };  // longest path text handled, with its NUL

extern long zchkisize;        // size found by the last zchki(); -1 after zclose
extern char zchkiname[1024];  // name checked by the last zchki()
extern long zchkimtime;       // its modification time then (seconds)
extern int zchkimode;         // its mode bits then; -1 unknown
extern int zchki_dirok;       // a directory passes zchki()
extern int zchko_dirok;       // a directory passes zchko()
extern int longestname;       // incoming names are cut to this length (255)
// The Internet service's guests: no deletion, renaming, new directories.
extern int isguest;         // the logged-in user is an anonymous guest
extern char *anonroot;      // the guests' root (--root), the "ftp" account's home

// Size of a readable file (>= 0, "/dev/null" 0); -1 missing or empty name,
// -2 not a regular file or FIFO, -3 not readable.
long zchki(const char *name);
// 0 when the file may be created or written, -1 not.
int zchko(const char *name);
// The same for a name the caller has just looked at: isd 1 it is a
// directory (through a link), 0 it is not, -1 not known.
int zchkoknown(const char *name, int isd);
// The unlink result; -1 for a guest of the Internet service.
int zdelet(const char *name);

// Transfer name (as received from the peer) to local name. Never expands
// "~" (a leading '~' gets "./" in front); ".." segments are removed.
// pathnames 0 base name, 2 absolute names kept (the user asked for them),
// any other value: absolute names made relative. convert: the common form
// back to a local one. At most max - 1 characters.
void nzrtol(const char *remote, char *local, int convert, int pathnames, int max);

// *result := the base name of path (in a static buffer).
void zstrip(const char *path, char **result);
// 1 ok, 0 failed; NULL or "" means the home directory; "~" is expanded.
int zchdir(const char *dir);
// The current directory, "./" when it cannot be had (static buffer).
char *zgtdir(void);
// $HOME, or "." when unset. zhome() is the same.
char *homedir(void);
char *zhome(void);
// 1 when the process exists.
int zchkpid(long pid);
// The user's login name, NULL when none is found.
char *whoami(void);
// "~" and "~user" at the start of a name the user typed, expanded.
char *tilde_expand(const char *path);
// 1 when s has wildcards (with SET WILDCARD-EXPANSION SHELL: when it
// expands to something other than itself).
int haswild(const char *s);
// 1 when s has an unquoted '*', '?', '[' or '{' ('\\' quotes), whatever
// the expansion setting.
int xbhaswild(const char *s);
// 1 when path is a directory (links followed).
int isdir(const char *path);
// Creates the directories of path up to its last '/'; the count made, -1 failure.
int zmkdir(const char *path);
// The rmdir result; -1 for a guest.
int removedir(const char *path);
// Positions the input file (channel 2) at pos; 0 or -1.
int zfseek(long pos);
// Full path of name into buf (size bytes); NULL on failure.
zfnqfpres *zfnqfp(const char *name, int size, char *buf);
// Full path of a name whose last segment need not exist and is never
// followed: the directory made absolute, the name itself as given. Into
// buf (size bytes); 0, or -1 when the directory cannot be resolved (buf
// then holds the name as given).
int zfullname(const char *name, int size, char *buf);
// 1 when name itself is a symbolic link (not followed).
int zislink(const char *name);
// 1 when a directory segment of the relative name (any but the last) is a
// symbolic link: a name through it would leave the directory tree.
int zlinkpath(const char *name);
// 1 when path begins with '/' or '~'.
int isabsolute(const char *path);
