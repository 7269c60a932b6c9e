# SHOW displays read back from command files (HOME the scratch directory,
# no initialisation file, more-prompting off): the settings displays at
# their start-up values and after SETs, the communication parameters on a
# socat pty opened with -l and on a line found closed, and SHOW SERVER
# after DISABLE.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || { echo "no socat"; exit 77; }

# run NAME [ARGS...]: runs $XB_TMP/NAME.xb (or, with ARGS, the program
# with them and the file through TAKE) and compares its output, with the
# scratch directory written @TMP@ and lock-file names made fixed, with
# NAME.out.
run() {
  local name=$1
  shift
  if [ $# -gt 0 ]; then
    (cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" -Y "$@" -C "take $name.xb, exit" </dev/null >"$XB_TMP/$name.raw" 2>&1)
  else
    (cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$XB_TMP/$name.raw" 2>&1)
  fi
  tr -d '\r\a' <"$XB_TMP/$name.raw" | sed -e "s#$XB_TMP#@TMP@#g" -e 's#LCK\.\.[0-9][0-9]*$#LCK..N#' \
    -e 's#LCK\.\.sh[A-Z][0-9]*#LCK..PTY#' -e "s#$$##g" >"$XB_TMP/$name.got"
  diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got" || fail "$name: output differs"
}

# ---- The settings displays ----
cat >"$XB_TMP/settings.xb" <<'EOF'
set command more-prompting off
show
show status
set count 7
show count
set transfer mode manual
set file patterns on
set file type binary
show file
show protocol
set send timeout 12
set receive packet-length 2000
set block-check 4
set repeat counts off
set protocol ymodem
show protocol
set protocol xamber
show protocol
set transfer locking-shift forced
set transfer display brief
set transfer character-set latin1
show transfer
show telopt
set streaming off
show streaming
show logs
set cd path /usr:/bin
show cd
set exit warning always
set exit status 9
show exit
show alarm
show send-list
set send double-char 17 19 255
set receive ignore-char 0 10
show double/ignore
set send control-prefix 36
set control-character unprefixed 1 2
show control-prefixing
set server timeout 5
set server login joe secret acct
set server get-path /tmp /usr
show server
exit 0
EOF
cat >"$XB_TMP/settings.out" <<'EOF'
Show what?  (Type "show ?" for a list of possiblities.)
 SUCCESS
 7

 Transfer mode:           manual
 File patterns:           on (but disabled by TRANSFER-MODE MANUAL)
 File type:               binary
 File names:              converted
 Send pathnames:          off
 Receive pathnames:       auto
 Match dot files:         no
 Wildcard-expansion:      xamber
 File collision:          backup
 File destination:        disk
 File incomplete:         auto
 File bytesize:           8
 File character-set:      ascii
 File UCS bom:            on
 File UCS byte-order:     little-endian
 Computer byteorder:      little-endian
 File end-of-line:        lf
 File download-directory: (none)
 Send move-to:            (none)
 Send rename-to:          (none)
 Receive move-to:         (none)
 Receive rename-to:       (none)
 Initialization file:     (none)
 Disk output buffer:      32768 (writes are buffered, blocking)
 Longest filename:        255
 Longest pathname:        4096
 Last file sent:          (none)
 Last file received:      (none)

 Also see:
 SHOW PROTOCOL, SHOW XFER, SHOW PATTERNS, SHOW STREAMING, SHOW CHARACTER-SETS

Protocol: Xamber

Protocol Parameters:   Send    Receive
 Timeout (used= 8):      8       15        Cancellation:    on 3 3
 Padding:                0        0        Block Check:      3
 Pad Character:          0        0        Delay:            0
 Pause:                  0        0        Attributes:      on
 Packet Start:           1        1        Max Retries:     10
 Packet End:            13       13        8th-Bit Prefix: ('&' but not used)
 Packet Length:         90     4000        Repeat Prefix:  '~'
 Maximum Length:      9024     9024        Window Size:     30 set, 1 used
 Buffer Size:       290015   290015        Locking-Shift:    enabled, not used

 Auto-upload command (binary): xamber -ir
 Auto-upload command (text):   xamber -r
 Auto-server command:          xamber -x
 Packet timeouts: dynamic 1:0  Send backup: on
 Transfer mode:   manual       Transfer slow-start: on, crc: on
 Transfer pipes:  off          Transfer character-set: transparent
 Send filter:     (none)
 Receive filter:  (none)

Also see:
 SHOW FILE, SHOW XFER, SHOW PATTERNS, SHOW STREAMING, SHOW CHARACTER-SETS
Protocol: YMODEM

Executed by external commands:

 SEND command (binary):        sb %s
 SEND command (text):          sb -a %s
 RECEIVE command (binary):     rb
 RECEIVE command (text):       rb
 Autoreceive command (binary): rb
 Autoreceive command (text):   rb

Protocol: Xamber

Protocol Parameters:   Send    Receive
 Timeout (used=12):     12*      15        Cancellation:    on 3 3
 Padding:                0        0        Block Check: blank-free-2
 Pad Character:          0        0        Delay:            0
 Pause:                  0        0        Attributes:      on
 Packet Start:           1        1        Max Retries:     10
 Packet End:            13       13        8th-Bit Prefix: ('&' but not used)
 Packet Length:         90     2000        Repeat Prefix:  ('~' but not used)
 Maximum Length:      9024     9024        Window Size:     30 set, 1 used
 Buffer Size:       290015   290015        Locking-Shift:    enabled, not used

 Auto-upload command (binary): xamber -ir
 Auto-upload command (text):   xamber -r
 Auto-server command:          xamber -x
 Packet timeouts: dynamic 1:0  Send backup: on
 Transfer mode:   manual       Transfer slow-start: on, crc: on
 Transfer pipes:  off          Transfer character-set: transparent
 Send filter:     (none)
 Receive filter:  (none)

Also see:
 SHOW FILE, SHOW XFER, SHOW PATTERNS, SHOW STREAMING, SHOW CHARACTER-SETS

 Transfer Bell: on
 Transfer Interruption: on
 Transfer Cancellation: on
 Transfer Character-set: latin1-iso
 Transfer CRC-calculation: on
 Transfer Display: brief
 Transfer Locking-shift: forced
 Transfer Mode: manual
 Transfer Pipes: off
 Transfer Protocol: Xamber
 Transfer Slow-start: on


       Telnet Option  Me (client)   U (client)  Me (server)   U (server)

              BINARY     ACCEPTED     ACCEPTED     ACCEPTED     ACCEPTED
                             WONT         WONT                          
                ECHO      REFUSED     ACCEPTED    REQUESTED      REFUSED
                             WONT         WONT                          
   SUPPRESS-GO-AHEAD     ACCEPTED     ACCEPTED    REQUESTED    REQUESTED
                             WONT         WONT                          
       SEND-LOCATION    REQUESTED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          
       TERMINAL-TYPE    REQUESTED      REFUSED      REFUSED    REQUESTED
                             WONT         WONT                          
                NAWS    REQUESTED      REFUSED      REFUSED    REQUESTED
                             WONT         WONT                          
            XDISPLOC      REFUSED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          
      AUTHENTICATION      REFUSED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          
          ENCRYPTION      REFUSED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          
     NEW-ENVIRONMENT    REQUESTED      REFUSED      REFUSED    REQUESTED
                             WONT         WONT                          
           start-tls      REFUSED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          
              xamber    REQUESTED    REQUESTED    REQUESTED    REQUESTED
                             WONT         WONT                          
           forward-X      REFUSED      REFUSED      REFUSED      REFUSED
                             WONT         WONT                          


 Reliable:     automatic
 Clearchannel: automatic
 Streaming:    off

 Streaming will not be requested and will not be done.
 Last transfer: no streaming, 0 cps.


 Debug log:       (none)
 Packet log:      (none)
 Session log:     (none)
 Transaction log: (none)
 Connection log:  (none)
 Output pacing:          0 (milliseconds)
 Output special-escapes: on

 current directory:  @TMP@
 previous directory: (none)
 cd path:            /usr:/bin
 cd message:         off
 server cd-message:  off
 cd message file:    {{./.readme}{README.TXT}{READ.ME}}


 Exit warning always
 Exit on-disconnect: off
 Current exit status: 9

(no alarm set)
send-list is empty

SET SEND DOUBLE characters:
 17 19
SET RECEIVE IGNORE characters:
 0 10


control quote = 36, applied to (0 = unprefixed, 1 = prefixed):

    0: 1    16: 1           128: 0   144: 1 
    1: 0    17: 1           129: 1   145: 1 
    2: 0    18: 0           130: 0   146: 0 
    3: 1    19: 1           131: 1   147: 1 
    4: 1    20: 0           132: 1   148: 0 
    5: 0    21: 1           133: 0   149: 1 
    6: 0    22: 0           134: 0   150: 0 
    7: 0    23: 0           135: 0   151: 0 
    8: 0    24: 1           136: 0   152: 0 
    9: 0    25: 1           137: 0   153: 0 
   10: 1    26: 1           138: 1   154: 1 
   11: 0    27: 0           139: 0   155: 0 
   12: 0    28: 1           140: 0   156: 1 
   13: 1    29: 1           141: 1   157: 1 
   14: 1    30: 1           142: 0   158: 1 
   15: 1    31: 0   127: 0  143: 0   159: 0   255: 1

Function:          Status:
 GET                Enabled
 SEND               Enabled
 MAIL               Enabled
 PRINT              Enabled
 REMOTE ASSIGN      Enabled
 REMOTE CD/CWD      Enabled
 REMOTE COPY        Enabled
 REMOTE DELETE      Remote only
 REMOTE DIRECTORY   Enabled
 REMOTE HOST        Remote only
 REMOTE QUERY       Enabled
 REMOTE MKDIR       Enabled
 REMOTE RMDIR       Remote only
 REMOTE RENAME      Enabled
 REMOTE SET         Enabled
 REMOTE SPACE       Enabled
 REMOTE TYPE        Enabled
 REMOTE WHO         Enabled
 BYE                Remote only
 FINISH             Enabled
 EXIT               Remote only
 ENABLE             Enabled
Server timeout:      5
Server idle-timeout: 0
Server keepalive     on
Server cd-message    off
Server display:      off
Server login:        "joe", "****", "acct"
Server get-path: 
 1. /tmp/
 2. /usr/
EOF
run settings

# ---- Small displays: printer, escape character, alarm ----
cat >"$XB_TMP/small.xb" <<'EOF'
show printer
set printer |lpr -P2
show printer
show escape
set terminal escape-character disabled
set escape 29
show escape
set alarm 120
show alarm
exit
EOF
(cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" small.xb -Y </dev/null 2>&1) | tr -d '\r' >"$XB_TMP/small.got"
sed '$d' "$XB_TMP/small.got" >"$XB_TMP/small.head"
cat >"$XB_TMP/small.out" <<'EOF'
Printer: (default)

Printer: | lpr -P2

 Escape character: Ctrl-\ (ASCII 28, FS): enabled
 Escape character: Ctrl-] (ASCII 29, GS): disabled
EOF
diff -u "$XB_TMP/small.out" "$XB_TMP/small.head" || fail "small displays"
tail -1 "$XB_TMP/small.got" | grep -Eqx 'Alarm at 2[0-9]{7} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]' ||
  fail "SHOW ALARM: $(tail -1 "$XB_TMP/small.got")"

# ---- The communication parameters on a pty opened with -l ----
PA=$XB_TMP/shA$$; PB=$XB_TMP/shB$$
socat pty,rawer,link="$PA" pty,rawer,link="$PB" 2>/dev/null &
SOCAT=$!
trap 'kill $SOCAT 2>/dev/null; rm -f "/var/lock/LCK..${PA##*/}"; rm -rf "$XB_TMP"' EXIT
wait_links "$PA" "$PB" || fail "socat pty pair did not come up"
cat >"$XB_TMP/comm.xb" <<'EOF'
set command more-prompting off
show communications
set parity even
set flow xon/xoff
set handshake xon
set carrier-watch on 30
set close-on-disconnect on
set reliable on
show communications
set serial 7o2
set parity hardware odd
show communications
show dial
EOF
cat >"$XB_TMP/comm.out" <<'EOF'

Communications Parameters:
 Line: @TMP@/shA, speed: 0, mode: local, modem: none
 Parity: none, stop-bits: (default) (8N2)
 Duplex: full, flow: none, handshake: none
 Carrier-watch: auto, close-on-disconnect: off
 Lockfile: /var/lock/LCK..N
 Secondary lockfile: /var/lock/LCK..PTY
 Terminal bytesize: 8, escape character: 28 (^\)

Modem signals unavailable

Type SHOW DIAL to see DIAL-related items.
Type SHOW MODEM to see modem-related items.


Communications Parameters:
 Line: @TMP@/shA (reliable), speed: 0, mode: local, modem: none
 Parity: even, stop-bits: (default) (7E2)
 Duplex: full, flow: xon/xoff, handshake: 17
 Carrier-watch: on, timeout: 30 sec, close-on-disconnect: on
 Lockfile: /var/lock/LCK..N
 Secondary lockfile: /var/lock/LCK..PTY
 Terminal bytesize: 7, escape character: 28 (^\)

Modem signals unavailable

Type SHOW DIAL to see DIAL-related items.
Type SHOW MODEM to see modem-related items.


Communications Parameters:
 Line: @TMP@/shA (reliable), speed: 0, mode: local, modem: none
 Parity: hardware odd, stop-bits: 2 (8O2)
 Duplex: full, flow: xon/xoff, handshake: 17
 Carrier-watch: on, timeout: 30 sec, close-on-disconnect: on
 Lockfile: /var/lock/LCK..N
 Secondary lockfile: /var/lock/LCK..PTY
 Terminal bytesize: 7, escape character: 28 (^\)

Modem signals unavailable

Type SHOW DIAL to see DIAL-related items.
Type SHOW MODEM to see modem-related items.

 Line: @TMP@/shA, Modem type: none, speed: 0, carrier: on, timeout: 30 sec
 Dial status:  -1 = (none)
 Dial directory: (none)
 Dial method:  auto            Dial sort: on
 Dial hangup:  on              Dial display: off
 Dial retries: (auto)          Dial interval: 10
 Dial timeout: 0 (auto)        Redial number: (none)
 Dial confirmation: off        Dial convert-directory: ask
 Dial ignore-dialtone: off     Dial pacing: -1
 Dial prefix:                  (none)
 Dial suffix:                  (none)
 Dial country-code:            (none)      Dial connect:  auto verbose
 Dial area-code:               (none)      Dial restrict: none
 Dial lc-area-codes:           (none)
 Dial lc-prefix:               (none)
 Dial lc-suffix:               (none)
 Dial ld-prefix:               (none)
 Dial ld-suffix:               (none)
 Dial force-long-distance      off
 Dial intl-prefix:             (none)
 Dial intl-suffix:             (none)
 Dial toll-free-area-code:     (none)
 Dial pulse-countries:         (none)
 Dial tone-countries:          1 31 32 33 352 353 354 358 39 44 45 46 47 49 
 Dial toll-free-prefix:        (none)
 Dial pbx-exchange:            (none)
 Dial pbx-inside-prefix:       (none)
 Dial pbx-outside-prefix:      (none)
 Dial macro:                   (none)
Type SHOW MODEM to see modem settings.
Type SHOW COMMUNICATIONS to see modem signals.
Closing @TMP@/shA...OK
EOF
run comm -l "$PA"

# ---- A line found closed: local mode, " (closed)", speed unknown ----
# The program reads its commands from a fifo. TRANSMIT sends a line and
# waits for its echo; the pty's far end goes away meanwhile, and the
# program finds the line gone and closes it.
echo text >"$XB_TMP/f.txt"
mkfifo "$XB_TMP/cmds"
cat "$PB" >"$XB_TMP/far.out" &
CAT=$!
(cd "$XB_TMP" && HOME=$XB_TMP exec timeout 30 "$XAMBER" -Y <"$XB_TMP/cmds" >"$XB_TMP/closed.raw" 2>&1) &
XB=$!
exec 7>"$XB_TMP/cmds"
printf 'set line %s\nset transmit timeout 20\ntransmit f.txt\n' "$PA" >&7
wait_for 10 eval 'grep -q text "$XB_TMP/far.out"'
grep -q text "$XB_TMP/far.out" || fail "nothing transmitted"
kill $SOCAT $CAT
wait $SOCAT $CAT 2>/dev/null
printf 'show communications\nexit\n' >&7
exec 7>&-
wait $XB
tr -d '\r' <"$XB_TMP/closed.raw" | sed -n '/^Communications Parameters:/,/^ Terminal/p' |
  sed "s#$XB_TMP#@TMP@#g; s#$$##g" >"$XB_TMP/closed.got"
cat >"$XB_TMP/closed.out" <<'EOF'
Communications Parameters:
 Line: @TMP@/shA (closed), speed: unknown, mode: local, modem: none
 Parity: none, stop-bits: (default) (8N2)
 Duplex: full, flow: none, handshake: none
 Carrier-watch: auto, close-on-disconnect: off
 Terminal bytesize: 8, escape character: 28 (^\)
EOF
diff -u "$XB_TMP/closed.out" "$XB_TMP/closed.got" || { cat "$XB_TMP/closed.raw"; fail "closed line: output differs"; }

# ---- SHOW SERVER after DISABLE (once DISABLE is there) ----
printf 'disable delete remote\nset command more-prompting off\nshow server\nexit\n' >"$XB_TMP/disable.xb"
out=$(cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" disable.xb -Y </dev/null 2>&1)
if grep -q "disable command is not available yet" <<<"$out"; then
  echo "DISABLE is not available yet: SHOW SERVER after it not checked"
else
  grep -qx " REMOTE DELETE      Local only" <<<"$out" || { echo "$out"; fail "DISABLE DELETE REMOTE: not local only"; }
fi
exit 0
