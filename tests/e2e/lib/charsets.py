#!/usr/bin/env python3
"""Checks the character sets against glibc's iconv: every byte a set
defines (NUL, CR and LF aside) goes to UTF-8 as iconv has it, and back to
itself; where a set differs from glibc on purpose the byte's own value is
checked instead. Run by charset_iconv.sh with

  XB_CONVERT  'driver' (charset_driver translate IN CS1 OUT CS2) or
              'xamber' (xamber -Y -q -C "translate IN CS1 CS2 OUT, exit")
  XAMBER, XB_DRIVER, XB_TMP
"""
import os
import subprocess
import sys

TMP = os.environ['XB_TMP']
FFFD = '\ufffd'
failures = []


def convert(data, cs1, cs2):
    src = os.path.join(TMP, 'in')
    dst = os.path.join(TMP, 'out')
    with open(src, 'wb') as f:
        f.write(data)
    if os.path.exists(dst):
        os.unlink(dst)
    if os.environ['XB_CONVERT'] == 'xamber':
        cmd = [os.environ['XAMBER'], '-Y', '-q', '-C', 'translate %s %s %s %s, exit' % (src, cs1, cs2, dst)]
    else:
        cmd = [os.environ['XB_DRIVER'], 'translate', src, cs1, dst, cs2]
    r = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if r.returncode != 0 or not os.path.exists(dst):
        failures.append('%s -> %s: conversion failed: %s' % (cs1, cs2, r.stderr.decode(errors='replace')))
        return b''
    with open(dst, 'rb') as f:
        return f.read()


def iconv(data, name, to='UTF-8'):
    r = subprocess.run(['iconv', '-c', '-f', name, '-t', to], input=data, capture_output=True)
    return r.stdout


def bad(kw, msg):
    failures.append('%s: %s' % (kw, msg))


# keyword, iconv name, 7-bit, {byte: our character where we differ on
# purpose}, bytes that do not come back as themselves
SETS = [
    ('latin1-iso', 'ISO-8859-1', 0, {}, ''),
    ('latin2-iso', 'ISO-8859-2', 0, {}, ''),
    ('cyrillic-iso', 'ISO-8859-5', 0, {}, ''),
    ('latin9-iso', 'ISO-8859-15', 0, {}, ''),
    ('greek-iso', 'ISO-8859-7', 0, {0xA4: FFFD, 0xA5: FFFD, 0xAA: FFFD}, ''),
    ('hebrew-iso', 'ISO-8859-8', 0, {0xAF: '\u203e', 0xFD: FFFD, 0xFE: FFFD}, ''),
    ('cp437', 'IBM437', 0, {}, ''),
    ('cp850', 'IBM850', 0, {}, ''),
    ('cp852', 'IBM852', 0, {}, ''),
    ('cp858', 'IBM858', 0, {}, ''),
    ('cp862-hebrew', 'IBM862', 0, {}, ''),
    ('cp866-cyrillic', 'IBM866', 0, {}, ''),
    ('koi8r', 'KOI8-R', 0, {}, ''),
    ('koi8u', 'KOI8-U', 0, {}, ''),
    ('bulgaria-pc', 'MIK', 0, {}, ''),
    ('cp855-cyrillic', 'IBM855', 0, {0xF0: '-', 0xFF: ' '}, 'F0 FF'),
    ('cp869-greek', 'IBM869', 0, {}, ''),
    ('cp1250', 'CP1250', 0, {0x83: '\u0192', 0x88: '^', 0x89: '\u2031', 0x8B: '<', 0x96: '\u2012',
                             0x9B: '>', 0xAD: '-'}, '82 83 88 89 8B 9B AD'),
    ('cp1251-cyrillic', 'CP1251', 0, {0x89: '\u2031', 0x8B: '<', 0x96: '\u2012', 0x98: '~',
                                      0x9B: '>'}, '8B 98 9B'),
    ('dec-multinational', 'DEC-MCS', 0, {0xDD: '\u00dd', 0xFD: '\u00fd', 0xFF: '\u00ff'}, 'FF'),
    ('macintosh-latin', 'MACINTOSH', 0, {0xC6: '\u2206', 0xDB: '\u00a4', 0xF0: '\uf8ff'}, ''),
    ('hp-roman8', 'HP-ROMAN8', 0, {0xA0: FFFD, 0xA9: '\u00a6', 0xAA: '\u00a9', 0xAC: '\u00ac',
                                   0xEE: '\u00b8', 0xF6: '\u2015', 0xFC: '\u2588'}, ''),
    ('koi8-cyrillic', 'KOI-8', 0, {b: chr(b) for b in range(0x80, 0xA0)}, ''),
    ('short-koi', 'KOI-7', 1, dict([(0x24, '$')] + [(b, chr(b)) for b in range(0x40, 0x60)]), ''),
    ('ascii', 'ASCII', 1, {}, ''),
    ('german', 'ISO646-DE', 1, {}, ''),
    ('italian', 'ISO646-IT', 1, {}, ''),
    ('spanish', 'ISO646-ES', 1, {}, ''),
    ('canadian-french', 'ISO646-CA', 1, {}, ''),
    ('danish', 'ISO646-DK', 1, {}, ''),
    ('french', 'ISO646-FR1', 1, {0x60: '`'}, ''),
    ('hungarian', 'ISO646-HU', 1, {0x7E: '"'}, '7E'),
    ('swedish', 'ISO646-SE2', 1, {0x24: '$'}, ''),
    ('finnish', 'ISO646-SE2', 1, {0x24: '$', 0x40: '@'}, ''),
    ('british', 'ISO646-GB', 1, {0x7E: '~'}, ''),
    ('portuguese', 'ISO646-PT', 1, {0x40: '@', 0x7E: '~'}, ''),
    ('next-multinational', os.path.join(TMP, 'NEXTSTEP'), 0, {}, ''),
]


def check_set(kw, name, seven, ours_differ, oneway):
    oneway = {int(x, 16) for x in oneway.split()}
    top = 0x80 if seven else 0x100
    bytes_ = [b for b in range(1, top) if b not in (0x0A, 0x0D)]
    # One byte a line, so that iconv's dropping of an undefined byte shows
    # as an empty line.
    data = b''.join(bytes([b]) + b'\n' for b in bytes_)
    ref = iconv(data, name).decode('utf-8').split('\n')[:-1]
    mine = convert(data, kw, 'utf8').decode('utf-8', errors='replace').split('\n')[:-1]
    if len(ref) != len(bytes_) or len(mine) != len(bytes_):
        bad(kw, 'line count: iconv %d, ours %d, wanted %d' % (len(ref), len(mine), len(bytes_)))
        return
    back_in = []
    for b, r, m in zip(bytes_, ref, mine):
        want = ours_differ.get(b, r if r else FFFD)
        if m != want:
            bad(kw, 'byte %02X gives %r, want %r (iconv %r)' % (b, m, want, r))
        if m != FFFD and b not in oneway:
            back_in.append(b)
    # The way back gives the input again.
    data = b''.join(bytes([b]) + b'\n' for b in back_in)
    utf = convert(data, kw, 'utf8')
    back = convert(utf, 'utf8', kw)
    if back != data:
        got = back.split(b'\n')
        for b, g in zip(back_in, got):
            if g != bytes([b]):
                bad(kw, 'byte %02X comes back as %r' % (b, g))
                break
        else:
            bad(kw, 'way back differs in length')
    for b in oneway:
        if b in bytes_ and convert(convert(bytes([b]), kw, 'utf8'), 'utf8', kw) == bytes([b]):
            bad(kw, 'byte %02X was expected not to come back as itself' % b)
    if seven:
        # Bit 7 is dropped: a byte from 0x80 is read as the byte below it.
        hi = convert(bytes(b | 0x80 for b in range(0x21, 0x7F)), kw, 'utf8')
        lo = convert(bytes(range(0x21, 0x7F)), kw, 'utf8')
        if hi != lo:
            bad(kw, 'bytes from 0x80 are not read as those below')


def main():
    for s in SETS:
        check_set(*s)
    # Where a set differs from glibc only on the way back.
    if convert('\u00b5'.encode(), 'utf8', 'french') != b'\x60':
        bad('french', 'micro sign does not go to 0x60')
    if convert(b'\xe9', 'ascii', 'utf8') != b'i':
        bad('ascii', '0xE9 is not read as "i"')
    if convert('\u00e9\u2022A'.encode(), 'utf8', 'ascii') != b'??A':
        bad('ascii', 'characters ASCII lacks are not "?"')
    if convert('\u00e9\u00c5'.encode(), 'utf8', 'koi8r') != b'??':
        bad('koi8r', 'Latin-1 letters are written as Cyrillic ones')
    for f in failures:
        print('FAIL:', f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
