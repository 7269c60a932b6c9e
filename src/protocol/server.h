// The server's side of the engine: the common endings that server and
// reply routines end with (their results are what quog returns: -1 go on
// reading input, 0 the operation is over, -9 no transfer buffers), the
// send-init answer, idle handling, the BYE hang-up, and the routines the
// state machine calls for generic commands and replies.
#pragma once

enum { GO_ON = -1 };

int quog_end(void);               // END
int quog_fail(const char *text);  // FAIL: error packet, then END
int quog_serve(void);             // SERVE: back to waiting for a command
int quog_loginserve(void);        // "Login required", then SERVE
void srvsyslog(const char *what, int noarg);
extern int quog_lastinput;        // the input the current action got

// Decodes the current packet's data field into srvcmd, NUL-terminated and
// bounded by its size; 0, or -1 when it did not fit (cut there).
int decodesrv(void);
// Field k (0 the first after the command letter) of the generic command
// cmd into out (size bytes, always NUL-terminated): each field stands
// behind its length character, a blank length (a field longer than 94)
// taking the rest; a field shorter than its length takes what is there.
// 1 found, 0 not there (out "").
int genfield(const char *cmd, int k, char *out, int size);
// Decodes a data packet into the output file or capture; 0 or negative.
int rcvdata(void);
// BYE's end of the program: hangs up the parent only when it is the
// session leader of our own terminal line (a remote user's login shell).
[[noreturn]] void srv_byeparent(void);

// Declared ahead for callers (owner completes): server commands and replies.
int remset(char *p);
int cwd(char *field);
int xbmkdir(int remove, char *path, char **msg, int verbose, int server);
int srv_query(void);
int srv_copy(void);
int srv_rename(void);
int srv_login(void);
int syscmd(char *prefix, char *suffix);
int snddir(char *spec);
int srvdelete(char *name);
int sendhelp(int x);
int sendtype(char *file);
int sendstr(char *s);
int rcv_shortreply(void);
extern int shortresends;    // times the current request went again after a repeated I reply
// A client on a connection our own listener accepted, not logged in: it
// may not run commands or delete anything.
int srvunproven(void);
