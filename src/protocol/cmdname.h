// A file's name put into a command template for the shell: the SEND and
// RECEIVE filters, GET /COMMAND and its sisters, and the far end's transfer
// commands in local mode. The name may come from the peer; whatever it
// holds, it reaches the shell as one word that only names the file.
#pragma once
#include <string>

enum {
  CMDNAME_VAR = 1,     // \v(filename) stands for the name
  CMDNAME_PCT = 2,     // %s stands for the name
  CMDNAME_EXPAND = 4,  // the result is expanded next: the name's backslashes doubled
};

// tmpl with each place that stands for the name (by how) replaced by name
// quoted for a POSIX shell as one word; a name beginning with '-' gets "./"
// in front, so that a command takes it as a file and not as an option.
std::string cmdwithname(const char *tmpl, const char *name, int how);
