#!/bin/bash
# Modems and dialing without a line, through command files: phone numbers
# converted from the caller's location (LOOKUP and \fdialconvert) and
# through SET DIAL MACRO, the
# dialing directory (abbreviations, ambiguity, several numbers per name,
# RESTRICT and TEST, a file of mixed formats refused, an old-format file
# converted with its backup kept), SET DIAL's refusals and the settings
# that follow from others, modem types by name, and SHOW MODEM's marks for
# a user-defined modem.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || exit 1

# run NAME: runs NAME.xb and compares its output, less the command-stack
# listings that follow failed commands in a file, with NAME.out (where @TMP@
# stands for the scratch directory).
run() {
  local name=$1
  (HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1)
  tr -d '\r\a' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. \(File\|Prompt\)' >"$name.got"
  sed "s|@TMP@|$XB_TMP|g" "$name.out" >"$name.want"
  diff -u "$name.want" "$name.got" || fail "$name: output differs"
}

# ---- Phone-number conversion ----
cat >conv.xb <<'EOF'
lookup +1 (212) 555-1212
echo [\fdialconvert(+1 (212) 555-1212)]
set dial test on
dial +1 (212) 555-1212
echo S=\v(dialstatus)
set dial test off
set dial country-code 1
set dial area-code 212
lookup +1 (212) 555-1212
echo type=\v(dialtype)
lookup +1 (415) 555-1212
echo type=\v(dialtype)
lookup +1 (800) 555-1212
echo type=\v(dialtype)
lookup +44 (20) 7946 0000
echo type=\v(dialtype)
lookup +49 (089) 12345
lookup 555-1234
echo type=\v(dialtype)
lookup =5551234
define dm return 9W\%1
set dial macro dm
set dial test on
dial 5551234
set dial macro
set dial test off
set dial pbx-exchange 555
set dial pbx-inside-prefix 8
lookup +1 (212) 5551234
echo pxx=\v(d$px) type=\v(dialtype)
set dial pbx-exchange
set dial pbx-outside-prefix 9
lookup +1 (212) 555-1212
lookup 5551234
set dial pbx-outside-prefix
set dial force-long-distance on
lookup +1 (212) 555-1212
set dial force-long-distance off
set dial lc-area-codes 718
lookup +1 (718) 555-1212
lookup +17185551212
lookup +12125551212
set dial area-code
lookup +1 (718) 555-1212
echo \fdialconvert(+1 (415) 555-1212)
exit
EOF
cat >conv.out <<'EOF'
?Bad phone number
?<ERROR:ARG_BAD_PHONENUM:\fdialconvert()>
Error - prior SET DIAL COUNTRY-CODE command required
S=12
+1 (212) 555-1212  => 555-1212
type=2
+1 (415) 555-1212  => 1415555-1212
type=4
+1 (800) 555-1212  => 1800555-1212
type=1
+44 (20) 7946 0000  => 01144207946 0000
type=5
+49 (089) 12345  => 011498912345
555-1234  => 555-1234
type=3
=5551234  => 5551234

TESTING...
 Number: "5551234" => "9W5551234"
+1 (212) 5551234  => 81234
pxx=555 type=0
+1 (212) 555-1212  => 9555-1212
5551234  => 95551234
+1 (212) 555-1212  => 1212555-1212
+1 (718) 555-1212  => 718555-1212
+17185551212  => 7185551212
+12125551212  => 5551212
+1 (718) 555-1212  => 718555-1212
1415555-1212
EOF
run conv

# ---- The dialing directory ----
printf 'ibm 555-1234\nibm 555-5678\nibmpc 555-0000\nacme +1 (415) 555-1212\nacme +1 (212) 555-3333\nacme +44 (20) 7946 0000\n' >dial.dir
printf 'ibm 555-1234\nibm 555-5678\n' >ibm.dir
printf '; my numbers\nibm 555-1234 1200 even\n' >mixed.dir
printf 'ibm 555-1234 1200 even IBM office\n\nacme 555-9999 2400 none\n' >old.dir
cp old.dir old.orig
cat >dir.xb <<'EOF'
set dial country-code 1
set dial area-code 212
set dial directory dial.dir
lookup ibm
lookup ib
lookup acme
lookup nosuch
set dial test on
dial ibm
set dial restrict long-distance
dial acme
set dial restrict none
set dial directory ibm.dir
dial ib
set dial test off
set dial directory mixed.dir
lookup ibm
set dial directory old.dir
set dial convert-directory on
lookup acme
exit
EOF
cat >dir.out <<'EOF'
 2 telephone numbers found for "ibm":
  1. ibm           555-1234             =>  555-1234              (3)
  2. ibm           555-5678             =>  555-5678              (3)
 Lookup: "ib" - ambiguous
 3 telephone numbers found for "acme":
  1. acme          +1 (212) 555-3333    =>  555-3333              (2)
  2. acme          +1 (415) 555-1212    =>  1415555-1212          (4)
  3. acme          +44 (20) 7946 0000   =>  01144207946 0000      (5)
 Lookup: "nosuch" - not found
 2 telephone numbers found for "ibm":
  1. ibm           555-1234             =>  555-1234              (3)
  2. ibm           555-5678             =>  555-5678              (3)

TESTING...
 Number: "555-1234"
 Number: "555-5678"
 3 telephone numbers found for "acme":
  1. acme          +1 (212) 555-3333    =>  555-3333              (2)
  2. acme          +1 (415) 555-1212    =>  1415555-1212          (4)
  3. acme          +44 (20) 7946 0000   =>  01144207946 0000      (5)

TESTING...
 Number: "555-3333"
Restricted: +1 (415) 555-1212, skipping...
Restricted: +44 (20) 7946 0000, skipping...
 2 telephone numbers found for "ib":
  1. ibm           555-1234             =>  555-1234              (3)
  2. ibm           555-5678             =>  555-5678              (3)

TESTING...
 Number: "555-1234"
 Number: "555-5678"

ERROR: You seem to have old- and new-format entries mixed in your
dialing directory.  You'll have to edit it by hand to convert it to the
new format.  Type HELP DIAL for further information.

 Lookup: fatal error - dialing skipped

Saving old directory as @TMP@/old.dir.~1~.
Converting @TMP@/old.dir... OK

 1 telephone number found for "acme":
  1. acme          555-9999             =>  555-9999              (3)
EOF
run dir
# The old file is kept under a backup name; the new one keeps speed and
# parity after the ";" of each line.
cmp -s old.orig old.dir.~1~ || fail "the backup differs from the old directory"
cat >old.want <<EOF
; $XB_TMP/old.dir - Xamber dialing directory
; Name           Number               ; Speed Parity ; Comment
ibm              555-1234             ;  1200 even   IBM office

acme             555-9999             ;  2400 none   
EOF
cmp -s old.want old.dir || { diff old.want old.dir; fail "the converted directory"; }

# ---- SET DIAL and SET MODEM ----
cat >set.xb <<'EOF'
set dial area-code (212)
set dial area-code /212
set dial area-code 2x2
set dial area-code 212
echo ac=\v(d$ac)
set dial country-code +1
set dial country-code 44
echo cc=\v(d$cc) ld=\v(d$lp) ip=\v(d$ip)
set dial dial-command ATDT
set modem type usrobotics
set dial dial-command {ATDT%s\13}
echo dial=\v(m_dial)
set dial dial-command
echo dial=\v(m_dial)
set dial interval 200
set dial retries 20000
set dial escape-character 200
set modem type hayes-ultra
echo modem=\v(modem)
set modem type hayes
echo modem=\v(modem) name=\v(m_name)
set modem type att7300
echo modem=\v(modem)
set modem type user-defined
echo modem=\v(modem) name=\v(m_name)
set modem type direct
echo modem=\v(modem)
set modem type frobozz
set modem frobozz
set modem type usr
set modem compression off
set modem error-correction on
set modem compression on
set modem error-correction off
show modem
set modem command init-string ATZ\13
set modem command speaker on ATM2\13
set modem type zoom
echo init=\v(m_init)
set dial xyzzy
exit
EOF
cat >set.out <<'EOF'
?Sorry, area code must be numeric
(please omit the parentheses)
?Sorry, area code must be numeric
(no slashes, please)
?Sorry, area code must be numeric
ac=212
?Sorry, country code must be numeric
(please omit the plus sign)
cc=44 ld=0 ip=00
?Dial-command must contain "%s" for phone number.
dial=ATDT%s
dial=ATD%s
?Sorry, 128 is the maximum
?Sorry, 16383 is the maximum
?Sorry, 128 is the maximum
modem=none
modem=hayes-2400 name=Hayes Smartmodem 2400 and compatibles
modem=att-7300
modem=user-defined name=This space available (use SET MODEM NAME)
modem=none
?No keywords match - frobozz
?No keywords match: "frobozz"
 Communication device not yet selected with SET LINE
 Modem type: usrobotics
 US Robotics Courier or Sportster

 Modem carrier-watch:    auto
 Modem capabilities:     AT SB EC DC HWFC SWFC
 Modem maximum-speed:    115200 bps
 Modem error-correction: off
 Modem compression:      off
 Modem speed-matching:   off (interface speed is locked)
 Modem flow-control:     auto
 Modem hangup-method:    modem-command
 Modem speaker:          on
 Modem volume:           medium
 Modem xamber-spoof:     off
 Modem escape-character: 43 (= "+")

MODEM COMMANDs (* = set automatically by SET MODEM TYPE):

 * Init-string:          ATQ0X4&A3&N0&Y3S14=0\{13}
 * Dial-mode-string:     (none)
 * Dial-mode-prompt:     (none)
 * Dial-command:         ATD%s\{13}
 * Compression on:       AT&K1\{13}
 * Compression off:      AT&K0\{13}
 * Error-correction on:  AT&M4&B1\{13}
 * Error-correction off: AT&M0\{13}
 * Autoanswer on:        ATS0=1\{13}
 * Autoanswer off:       ATS0=0\{13}
 * Speaker on:           ATM1\{13}
 * Speaker off:          ATM0\{13}
 * Volume low:           ATL1\{13}
 * Volume medium:        ATL2\{13}
 * Volume high:          ATL3\{13}
 * Hangup-command:       ATQ0H0\{13}
 * Hardware-flow:        AT&H1&R2&I0\{13}
 * Software-flow:        AT&H2&R1&I2\{13}
 * No-flow-control:      AT&H0&R1&I0\{13}
 * Pulse:                ATP\{13}
 * Tone:                 ATT\{13}
 * Ignore-dialtone:      ATX3\{13}
 * Predial-init:         (none)

 For more info: SHOW DIAL and SHOW COMMUNICATIONS
init=ATQ0E1N1W1X4S82=128S95=47
?No keywords match - xyzzy
EOF
run set

# ---- SHOW MODEM's marks for a user-defined modem ----
cat >marks.xb <<'EOF'
set modem type user-defined usr
set modem command autoanswer on ATS0=2\13
show modem
exit
EOF
cat >marks.out <<'EOF'
 Communication device not yet selected with SET LINE
 Modem type: user-defined
 This space available (use SET MODEM NAME)

 Modem carrier-watch:    auto
 Modem capabilities:     AT SB EC DC HWFC SWFC
 Modem maximum-speed:    115200 bps
 Modem error-correction: on
 Modem compression:      on
 Modem speed-matching:   off (interface speed is locked)
 Modem flow-control:     auto
 Modem hangup-method:    modem-command
 Modem speaker:          on
 Modem volume:           medium
 Modem xamber-spoof:     off
 Modem escape-character: 43 (= "+")

MODEM COMMANDs (* = set automatically by SET MODEM TYPE):

   Init-string:          ATQ0X4&A3&N0&Y3S14=0\{13}
   Dial-mode-string:     (none)
   Dial-mode-prompt:     (none)
   Dial-command:         ATD%s\{13}
   Compression on:       AT&K1\{13}
   Compression off:      AT&K0\{13}
   Error-correction on:  AT&M4&B1\{13}
   Error-correction off: AT&M0\{13}
   Autoanswer on:        ATS0=2\{13}
 * Autoanswer off:       (none)
 * Speaker on:           (none)
 * Speaker off:          (none)
 * Volume low:           (none)
 * Volume medium:        (none)
 * Volume high:          (none)
   Hangup-command:       ATQ0H0\{13}
   Hardware-flow:        AT&H1&R2&I0\{13}
   Software-flow:        AT&H2&R1&I2\{13}
   No-flow-control:      AT&H0&R1&I0\{13}
   Pulse:                ATP\{13}
   Tone:                 ATT\{13}
 * Ignore-dialtone:      (none)
 * Predial-init:         (none)

 For more info: SHOW DIAL and SHOW COMMUNICATIONS
EOF
run marks
exit 0
