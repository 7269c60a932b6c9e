// Command handlers of the interpreter that only the dispatcher calls.
#pragma once
#include <cstddef>
#include "cmdparse/cmdparse.h"

int cmvarname(char *name, size_t n, xx_strp f);  // a variable-name field
int docomment(void);           // #, ;, COMMENT
int dolabel(void);             // :label
int dodocmd(void);             // DO, and a word that is no command
int doblock(void);             // { command, command, ... }
int dobuiltin(const char *name);  // FAST, CAUTIOUS, ROBUST
int doendstop(int cx);         // END, POP, STOP
int doreturn(void);            // RETURN
int dogoto(int cx);            // GOTO, FORWARD, _FORWARD
int dotakecmd(void);           // TAKE
int doshiftcmd(void);          // SHIFT
int doexitcmd(void);           // EXIT, QUIT
int doevaluate(int cx);        // EVALUATE, _EVALUATE
int dosucceed(int cx);         // SUCCEED, FAIL, STATUS
int doredo(void);              // REDO, ^, RR
int dotrace(void);             // TRACE
int dogta(int cx);             // _GETARGS, _PUTARGS
int doecho(int cx);            // ECHO, XECHO
int dowrite(int cx);           // WRITE, WRITE-LINE
void definebuiltins(void);     // the built-in macros
int defblockmacro(const char *name);  // one internal block macro again (NULL: all four)
int doif(int cx);              // IF, WHILE, XIF, ASSERT
int doelse(void);              // ELSE
int doswitchcmd(void);         // SWITCH
int dofor(void);               // FOR
void freelocal(int level);     // LOCAL save list of a level
void poplocal(int level);      // LOCAL: the saved names back, then freelocal
int dolocal(void);             // LOCAL
int doapc(void);               // APC
int doreadcmd(void);           // READ
int doinputcmd(int cx);        // INPUT, MINPUT, REINPUT
int dopwd(void);               // PWD
int dowhere(void);             // WHERE
int dobeep(void);              // BEEP
int dosetword(int cx);         // TEXT, ASCII, BINARY, EIGHTBIT, NOPUSH, NOLOCAL
int doassociate(void);         // ASSOCIATE
int doclear(void);             // CLEAR
int doprint(void);             // PRINT
int domkdir(int cx);           // MKDIR, MD, RMDIR
int dospace(void);             // SPACE
int dowho(void);               // WHO
int doruncmd(void);            // RUN, PUSH, !, @, SPAWN
int doexec(void);              // EXEC
int doredirect(void);          // REDIRECT, <
int dosuspend(void);           // SUSPEND, Z
int doedit(void);              // EDIT
int dobrowse(void);            // BROWSE
int domanual(void);            // MANUAL
int dooutputcmd(int cx);       // OUTPUT, LINEOUT
void popblock(void);          // _PUTARGS, then pop a block body and its macro
int dodcl(void);               // DECLARE, DCL, ARRAY DECLARE
int doarray(void);             // ARRAY
int dosortcmd(void);           // SORT, ARRAY SORT
int doxmitcmd(void);            // TRANSMIT
int doxlatecmd(void);           // TRANSLATE, XLATE
int dohttpcmd(void);           // HTTP
int doscriptcmd(void);         // SCRIPT
int dopausecmd(int cx);        // PAUSE, SLEEP, WAIT, MSLEEP, MPAUSE
int dosupport(void);           // SUPPORT, BUG
int doversion(void);           // VERSION, ABOUT
int docopyright(void);         // COPYRIGHT
int dointro(void);             // INTRO, INTRODUCTION
int donews(void);              // NEWS
int dobyefin(int cx);           // BYE, FINISH
int doservercmd(void);         // SERVER
int doepacket(void);           // E-PACKET
int doxambercmd(void);         // XAMBER
// FILE SEEK and FILE COUNT: one field, a switch of tab (none takes a value)
// or the channel number that ends them. 1 with the switch's value in *sw,
// 0 with the channel in *ch, -9 after a message, or the parser's code.
int fsworchannel(const kwentry *tab, int n, int *sw, int *ch);
