// The tables of function pointers by which the low floors call up (the
// line layer telling the transfer engine, the console asking the command
// layer) are owned by those floors, each in its own hooks.h, with defaults
// that stand on their own. Start-up fills them here, before anything that
// might call one.
#pragma once

// Fills every floor's table with this program's real routines.
void fillhooks(void);

// One table each, run by fillhooks.
void fill_lib_hooks(void);       // lib/hooks.h
void fill_sys_hooks(void);       // sys/hooks.h
void fill_cmdparse_hooks(void);  // cmdparse/hooks.h
void fill_protocol_hooks(void);  // protocol/hooks.h
void fill_connect_hooks(void);   // connect/hooks.h
void fill_interp_hooks(void);    // interp/hooks.h
