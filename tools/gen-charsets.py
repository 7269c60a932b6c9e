#!/usr/bin/env python3
"""Generates the character-set data files of src/charset/:

  data_ucs.h    the to-Unicode records of the byte sets (and the published
                Windows code pages 1250 and 1251 that their from-Unicode
                members invert)
  data_bytes.h  the 256- and 128-byte tables of the byte translations

The published code pages come from glibc's charmaps
(/usr/share/i18n/charmaps, package locales); the 7-bit sets and the sets
that no charmap has are spelt out below, and so are the places where our
sets deliberately differ from the published ones. The build needs neither
this script nor its inputs: run it once, check the diff, commit the
output.

    python3 tools/gen-charsets.py [charmap-directory]
"""
import gzip
import os
import sys
import unicodedata

CHARMAPS = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/i18n/charmaps'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'charset')
NOCHAR = 0xFFFD
QM = 0x3F


def charmap(name):
    """byte -> code of a single-byte glibc charmap."""
    path = os.path.join(CHARMAPS, name + '.gz')
    opener = gzip.open if os.path.exists(path) else open
    if not os.path.exists(path):
        path = os.path.join(CHARMAPS, name)
    m = {}
    with opener(path, 'rt', encoding='latin-1') as f:
        inmap = False
        for line in f:
            if line.startswith('CHARMAP'):
                inmap = True
                continue
            if line.startswith('END CHARMAP'):
                break
            if not inmap or not line.startswith('<U'):
                continue
            parts = line.split()
            if '..' in parts[0] or not parts[1].startswith('/x') or len(parts[1]) != 4:
                continue
            code = int(parts[0][2:-1], 16)
            b = int(parts[1][2:], 16)
            if code <= 0xFFFF and b not in m:
                m[b] = code
    return m


# ---------------------------------------------------------------------------
# The to-Unicode records.

class Rec:
    def __init__(self, token, size, first, flags, alphabet, name, keyword, isoreg, final, cells):
        self.token, self.size, self.first, self.flags = token, size, first, flags
        self.alphabet, self.name, self.keyword = alphabet, name, keyword
        self.isoreg, self.final = isoreg, final
        self.cells = cells  # position (7-bit value first..first+size-1) -> code

    def map(self):
        return [self.cells.get(self.first + i, NOCHAR) if i < self.size else NOCHAR for i in range(256)]


def seven(over):
    """94-set: ASCII with the national positions replaced."""
    cells = {x: x for x in range(33, 127)}
    cells.update(over)
    return cells


def upper96(cm, over=None):
    """96-set over 0xA0-0xFF of a charmap (positions 32-127)."""
    m = charmap(cm) if isinstance(cm, str) else cm
    cells = {x: m.get(x + 0x80, NOCHAR) for x in range(32, 128)}
    for b, u in (over or {}).items():
        cells[b - 0x80] = u
    return cells


def upper128(cm, over=None):
    """128-set over 0x80-0xFF of a charmap (positions 0-127)."""
    m = charmap(cm) if isinstance(cm, str) else cm
    cells = {x: m.get(x + 0x80, NOCHAR) for x in range(128)}
    for b, u in (over or {}).items():
        cells[b - 0x80] = u
    return cells


AL = {'univ': 'AL_UNIV', 'roman': 'AL_ROMAN', 'cyril': 'AL_CYRIL', 'greek': 'AL_GREEK',
      'hebrew': 'AL_HEBREW'}

DGI = {0xA1: 0x00AC, 0xA2: 0x00BD, 0xA3: 0x00B5, 0xA4: 0x00B2, 0xA5: 0x00B3, 0xA6: 0x00A4,
       0xA7: 0x00A2, 0xA8: 0x00A3, 0xA9: 0x00AA, 0xAA: 0x00BA, 0xAB: 0x00A1, 0xAC: 0x00BF,
       0xAD: 0x00A9, 0xAF: 0x2021, 0xB0: 0x00BB, 0xB1: 0x00AB, 0xB2: 0x00B6, 0xB3: 0x2122,
       0xB4: 0x0192, 0xB5: 0x00A5, 0xB6: 0x00B1, 0xB7: 0x2264, 0xB8: 0x2265, 0xB9: 0x00B7,
       0xBA: 0x00B8, 0xBB: 0x00A7, 0xBC: 0x00B0, 0xBD: 0x00A8, 0xBE: 0x00B4, 0xBF: 0x2191,
       0xC0: 0x00C1, 0xC1: 0x00C0, 0xC3: 0x00C4, 0xC4: 0x00C3, 0xC8: 0x00C9, 0xC9: 0x00C8,
       0xCC: 0x00CD, 0xCD: 0x00CC, 0xD0: 0x00D1, 0xD1: 0x00D3, 0xD3: 0x00D4, 0xD4: 0x00D6,
       0xD6: 0x00D8, 0xD7: 0x0276, 0xD8: 0x00DA, 0xDA: 0x00DB, 0xDB: 0x00DC, 0xDD: 0x0178,
       0xE0: 0x00E1, 0xE1: 0x00E0, 0xE3: 0x00E4, 0xE4: 0x00E3, 0xE8: 0x00E9, 0xE9: 0x00E8,
       0xEC: 0x00ED, 0xED: 0x00EC, 0xF0: 0x00F1, 0xF1: 0x00F3, 0xF3: 0x00F4, 0xF4: 0x00F6,
       0xF6: 0x00F8, 0xF7: 0x0153, 0xF8: 0x00FA, 0xFA: 0x00FB, 0xFB: 0x00FC, 0xFC: 0x00DF,
       0xFD: 0x00FF, 0xFF: 0x2588, 0xDC: NOCHAR, 0xDE: NOCHAR, 0xDF: NOCHAR, 0xFE: NOCHAR}


def dgi_cells():
    m = {b: b for b in range(0xA0, 0x100)}
    m.update(DGI)
    return upper96(m)


def mazovia_cells():
    m = charmap('IBM437')
    m.update({0x86: 0x0105, 0x8D: 0x0107, 0x8F: 0x0104, 0x90: 0x0118, 0x91: 0x0119,
              0x92: 0x0142, 0x95: 0x0106, 0x98: 0x015A, 0x9C: 0x0141, 0x9E: 0x015B,
              0xA0: 0x0179, 0xA1: 0x017B, 0xA3: 0x00D3, 0xA4: 0x0144, 0xA5: 0x0143,
              0xA6: 0x017A, 0xA7: 0x017C})
    return upper128(m)


def koi8_cells():
    m = charmap('KOI-8')
    return {x: (m.get(x + 0x80, NOCHAR) if x + 0x80 >= 0xC0 else NOCHAR) for x in range(32, 128)}


KOI7 = [0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419,
        0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423,
        0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427]
ELOT = [0x0391 + i for i in range(17)] + [0x03A3 + i for i in range(7)]


def shortkoi_cells():
    c = seven({})
    for i, u in enumerate(KOI7):
        c[0x60 + i] = u
    return c


def hebrew7_cells():
    c = seven({})
    for i in range(27):
        c[0x60 + i] = 0x05D0 + i
    return c


def elot_cells():
    c = seven({})
    for i, u in enumerate(ELOT):
        c[0x61 + i] = u
    c[0x79] = c[0x7A] = 0x20
    return c


def records():
    return [
        Rec('ascii', 94, 33, 3, 'roman', 'US ASCII', 'ascii', 6, 'B', seven({})),
        Rec('british', 94, 33, 3, 'roman', 'British', 'british', 4, 'A', seven({0x23: 0xA3})),
        Rec('dutch', 94, 33, 17, 'roman', 'Dutch', 'dutch', 0, '4', seven({
            0x23: 0xA3, 0x40: 0xBE, 0x5B: 0xFF, 0x5C: 0xBD, 0x5D: 0x7C, 0x7B: 0xA8, 0x7C: 0xA4,
            0x7D: 0xBC, 0x7E: 0x27})),
        Rec('finnish', 94, 33, 17, 'roman', 'Finnish', 'finnish', 0, '5', seven({
            0x5B: 0xC4, 0x5C: 0xD6, 0x5D: 0xC5, 0x5E: 0xDC, 0x60: 0xE9, 0x7B: 0xE4, 0x7C: 0xF6,
            0x7D: 0xE5, 0x7E: 0xFC})),
        Rec('french', 94, 33, 3, 'roman', 'French', 'french', 25, 'R', seven({
            0x23: 0xA3, 0x40: 0xE0, 0x5B: 0xB0, 0x5C: 0xE7, 0x5D: 0xA7, 0x7B: 0xE9, 0x7C: 0xF9,
            0x7D: 0xE8, 0x7E: 0xA8})),
        Rec('cafrench', 94, 33, 17, 'roman', 'French-Canadian', 'canadian-french', 0, '9', seven({
            0x40: 0xE0, 0x5B: 0xE2, 0x5C: 0xE7, 0x5D: 0xEA, 0x5E: 0xEE, 0x60: 0xF4, 0x7B: 0xE9,
            0x7C: 0xF9, 0x7D: 0xE8, 0x7E: 0xFB})),
        Rec('german', 94, 33, 3, 'roman', 'German', 'german', 21, 'K', seven({
            0x40: 0xA7, 0x5B: 0xC4, 0x5C: 0xD6, 0x5D: 0xDC, 0x7B: 0xE4, 0x7C: 0xF6, 0x7D: 0xFC,
            0x7E: 0xDF})),
        Rec('hungarian', 94, 33, 3, 'roman', 'Hungarian', 'hungarian', 86, 'i', seven({
            0x24: 0xA4, 0x40: 0xC1, 0x5B: 0xC9, 0x5C: 0xD6, 0x5D: 0xDC, 0x60: 0xE1, 0x7B: 0xE9,
            0x7C: 0xF6, 0x7D: 0xFC, 0x7E: 0x22})),
        Rec('italian', 94, 33, 3, 'roman', 'Italian', 'italian', 15, 'Y', seven({
            0x23: 0xA3, 0x40: 0xA7, 0x5B: 0xB0, 0x5C: 0xE7, 0x5D: 0xE9, 0x60: 0xF9, 0x7B: 0xE0,
            0x7C: 0xF2, 0x7D: 0xE8, 0x7E: 0xEC})),
        Rec('danish', 94, 33, 3, 'roman', 'Norwegian/Danish', 'norwegian', 60, '`', seven({
            0x5B: 0xC6, 0x5C: 0xD8, 0x5D: 0xC5, 0x7B: 0xE6, 0x7C: 0xF8, 0x7D: 0xE5})),
        Rec('portuguese', 94, 33, 3, 'roman', 'Portuguese', 'portuguese', 16, 'L', seven({
            0x5B: 0xC3, 0x5C: 0xC7, 0x5D: 0xD5, 0x7B: 0xE3, 0x7C: 0xE7, 0x7D: 0xF5})),
        Rec('spanish', 94, 33, 3, 'roman', 'Spanish', 'spanish', 17, 'Z', seven({
            0x23: 0xA3, 0x40: 0xA7, 0x5B: 0xA1, 0x5C: 0xD1, 0x5D: 0xBF, 0x7B: 0xB0, 0x7C: 0xF1,
            0x7D: 0xE7})),
        Rec('swedish', 94, 33, 3, 'roman', 'Swedish', 'swedish', 11, 'H', seven({
            0x40: 0xC9, 0x5B: 0xC4, 0x5C: 0xD6, 0x5D: 0xC5, 0x5E: 0xDC, 0x60: 0xE9, 0x7B: 0xE4,
            0x7C: 0xF6, 0x7D: 0xE5, 0x7E: 0xFC})),
        Rec('swiss', 94, 33, 17, 'roman', 'Swiss', 'swiss', 0, '=', seven({
            0x23: 0xF9, 0x40: 0xE0, 0x5B: 0xE9, 0x5C: 0xE7, 0x5D: 0xEA, 0x5E: 0xEE, 0x5F: 0xE8,
            0x60: 0xF4, 0x7B: 0xE4, 0x7C: 0xF6, 0x7D: 0xFC, 0x7E: 0xFB})),
        Rec('latin1', 96, 32, 3, 'roman', 'ISO Latin-1', 'latin1', 100, 'A', upper96('ISO-8859-1')),
        Rec('latin2', 96, 32, 3, 'roman', 'ISO Latin-2', 'latin2', 101, 'B', upper96('ISO-8859-2')),
        Rec('cyrillic', 96, 32, 3, 'cyril', 'ISO Latin/Cyrillic', 'cyrillic', 144, 'L',
            upper96('ISO-8859-5')),
        # The 1988 edition: overline at 0xAF, no directional marks.
        Rec('hebrew', 96, 32, 3, 'hebrew', 'ISO Latin/Hebrew', 'hebrew', 138, 'H',
            upper96('ISO-8859-8', {0xAF: 0x203E, 0xFD: NOCHAR, 0xFE: NOCHAR})),
        # The 1987 edition: no euro, drachma or ypogegrammeni.
        Rec('greek', 96, 32, 3, 'greek', 'ISO Latin/Greek', 'greek', 126, 'F',
            upper96('ISO-8859-7', {0xA4: NOCHAR, 0xA5: NOCHAR, 0xAA: NOCHAR})),
        Rec('latin9', 96, 32, 3, 'roman', 'ISO Latin-9', 'latin9', 203, 'b', upper96('ISO-8859-15')),
        # Y acute, y acute and y diaeresis at the Latin-1 places.
        Rec('decmcs', 96, 32, 17, 'roman', 'DEC Multinational', 'decmcs', 0, '<',
            upper96('DEC-MCS', {0xDD: 0x00DD, 0xFD: 0x00FD, 0xFF: 0x00FF})),
        Rec('next', 128, 0, 0, 'roman', 'NeXT Multinational', 'next', 0, None, upper128('NEXTSTEP')),
        Rec('dgi', 96, 32, 1, 'roman', 'Data General International', 'dgi', 0, None, dgi_cells()),
        # Seven positions hold the Latin-1 characters the Latin-1 table pairs with them.
        Rec('hproman8', 96, 32, 1, 'roman', 'HP Roman-8', 'hproman8', 0, None,
            upper96('HP-ROMAN8', {0xA0: NOCHAR, 0xA9: 0x00A6, 0xAA: 0x00A9, 0xAC: 0x00AC,
                                  0xEE: 0x00B8, 0xF6: 0x2015, 0xFC: 0x2588, 0xFF: NOCHAR})),
        Rec('cp437', 128, 0, 8, 'roman', 'PC Code Page 437', 'cp437', 0, None, upper128('IBM437')),
        Rec('cp850', 128, 0, 8, 'roman', 'PC Code Page 850', 'cp850', 0, None, upper128('IBM850')),
        Rec('cp852', 128, 0, 8, 'roman', 'PC Code Page 852', 'cp852', 0, None, upper128('IBM852')),
        Rec('cp858', 128, 0, 8, 'roman', 'PC Code Page 858', 'cp858', 0, None, upper128('IBM858')),
        Rec('cp855', 128, 0, 8, 'cyril', 'PC Code Page 855', 'cp855', 0, None,
            upper128('IBM855', {0xF0: 0x002D, 0xFF: 0x0020})),
        Rec('cp862', 128, 0, 8, 'hebrew', 'PC Code Page 862', 'cp862', 0, None, upper128('IBM862')),
        Rec('cp866', 128, 0, 8, 'cyril', 'PC Code Page 866', 'cp866', 0, None, upper128('IBM866')),
        Rec('cp869', 128, 0, 8, 'greek', 'PC Code Page 869', 'cp869', 0, None, upper128('IBM869')),
        Rec('cp1250', 128, 0, 8, 'roman', 'Windows Code Page 1250', 'cp1250', 0, None,
            upper128('CP1250', {0x83: 0x0192, 0x88: 0x005E, 0x89: 0x2031, 0x8B: 0x003C,
                                0x96: 0x2012, 0x9B: 0x003E, 0xAD: 0x002D})),
        Rec('cp1251', 128, 0, 8, 'cyril', 'Windows Code Page 1251', 'cp1251', 0, None,
            upper128('CP1251', {0x89: 0x2031, 0x8B: 0x003C, 0x96: 0x2012, 0x98: 0x007E,
                                0x9B: 0x003E})),
        Rec('mazovia', 128, 0, 8, 'roman', 'Polish Mazovia PC Code Page', 'mazovia', 0, None,
            mazovia_cells()),
        # Mac OS Roman before the euro: the currency sign at 0xDB.
        Rec('quickdraw', 128, 0, 0, 'roman', 'Apple Macintosh Latin', 'quickdraw', 0, None,
            upper128('MACINTOSH', {0xC6: 0x2206, 0xDB: 0x00A4, 0xF0: 0xF8FF})),
        Rec('cp856', 128, 0, 8, 'cyril', 'Bulgarian PC Code Page', 'cp856', 0, None, upper128('MIK')),
        Rec('koi8', 96, 32, 1, 'cyril', 'Old KOI-8 Cyrillic', 'koi8', 0, None, koi8_cells()),
        Rec('koi8r', 128, 0, 0, 'cyril', 'KOI8-R Russian+Boxdrawing', 'koi8r', 0, None,
            upper128('KOI8-R')),
        Rec('koi8u', 128, 0, 0, 'cyril', 'KOI8-U Ukrainian+Boxdrawing', 'koi8u', 0, None,
            upper128('KOI8-U')),
        Rec('shortkoi', 94, 33, 1, 'cyril', 'Short KOI', 'koi7', 0, None, shortkoi_cells()),
        Rec('hebrew7', 94, 33, 17, 'hebrew', 'Hebrew-7', 'hebrew7', 0, None, hebrew7_cells()),
        Rec('elot927', 94, 33, 3, 'greek', 'ELOT 927 Greek', 'elot927', 88, None, elot_cells()),
    ]


RECS = records()
R = {r.token: r for r in RECS}
assert len(RECS) == 43


# The byte functions name two sets by other tokens than their records.
ALIAS = {'maclatin': 'quickdraw', 'bulgaria': 'cp856'}


def chars(tok):
    """byte -> code of a set as the byte translations see it: an 8-bit set
    reads bytes below 0x80 as ASCII and its C1 bytes (96-sets) as C1
    controls; a 7-bit set has 128 bytes."""
    r = R[ALIAS.get(tok, tok)]
    m = {}
    if r.size in (94,):
        for b in range(128):
            m[b] = r.cells.get(b, b)
        return m
    for b in range(128):
        m[b] = b
    for b in range(128, 256):
        x = b & 0x7F
        if r.first <= x < r.first + r.size:
            m[b] = r.cells[x]
        else:
            m[b] = b  # C1 of a 96-set
    return m


def inverse(m, lo=0, hi=255):
    inv = {}
    for b in range(lo, hi + 1):
        u = m.get(b, NOCHAR)
        if u != NOCHAR and u not in inv:
            inv[u] = b
    return inv


# ---------------------------------------------------------------------------
# Look-alikes.

L1ASCII = {}
_rows = {
    0xA0: [' ', '!', 'c', '#', '$', 'Y', '|', 'P', '"', 'C', 'a', '"', '~', '-', 'R', '_'],
    0xB0: ['o', '?', '2', '3', "'", 'u', '-', '-', ',', '1', 'o', '"', '?', '?', '?', '?'],
    0xC0: list('AAAAAAACEEEEIIII'),
    0xD0: list('DNOOOOOxOUUUUYTs'),
    0xE0: list('aaaaaaaceeeeiiii'),
    0xF0: list('dnooooo/ouuuuyty'),
}
for base, row in _rows.items():
    for i, ch in enumerate(row):
        L1ASCII[base + i] = ord(ch)

EXTRA = {0x0141: 'L', 0x0142: 'l', 0x0110: 'D', 0x0111: 'd', 0x0126: 'H', 0x0127: 'h',
         0x0131: 'i', 0x0138: 'k', 0x013F: 'L', 0x0140: 'l', 0x0166: 'T', 0x0167: 't',
         0x0152: 'O', 0x0153: 'o', 0x02D9: '.', 0x2018: "'", 0x2019: "'", 0x201A: "'",
         0x201C: '"', 0x201D: '"', 0x201E: '"', 0x2013: '-', 0x2014: '-', 0x2015: '-',
         0x2039: '<', 0x203A: '>', 0x2044: '/', 0x0192: 'f', 0x02C6: '^', 0x02DC: '~',
         0x02CB: '`', 0x2122: 'T', 0x2026: '.', 0x2022: '*', 0x2010: '-', 0x2012: '-'}


def lookalike(u):
    """The ASCII look-alike of a code, or None."""
    if u < 0x80:
        return u
    if 0x80 <= u < 0xA0:
        return None
    if u in L1ASCII:
        return L1ASCII[u]
    if u in EXTRA:
        return ord(EXTRA[u])
    d = unicodedata.decomposition(chr(u))
    if d and not d.startswith('<'):
        base = int(d.split()[0], 16)
        if base < 0x80 and chr(base).isalpha():
            return base
        if base in L1ASCII and chr(base).isalpha():
            return L1ASCII[base]
    return None


def cyr_lookalike(u):
    """A Cyrillic letter the old KOI-8 and Short KOI lack, as one they have."""
    t = {0x0401: 0x0415, 0x0451: 0x0435, 0x0405: 0x0421, 0x0455: 0x0441, 0x0406: 0x0418,
         0x0456: 0x0438, 0x0407: 0x0418, 0x0457: 0x0438, 0x0408: 0x0419, 0x0458: 0x0439,
         0x040C: 0x041A, 0x045C: 0x043A, 0x040E: 0x0423, 0x045E: 0x0443}
    return t.get(u)


def reduce_into(dst, u):
    """Rule 3: the byte of u in dst, its look-alike's byte, or '?'."""
    if u in dst:
        return dst[u]
    a = lookalike(u)
    if a is not None and a in dst:
        return dst[a]
    return QM


# ---------------------------------------------------------------------------
# Byte tables.

TABLES = {}   # name -> list of 256 (or 128) bytes


def table(name, t):
    assert name not in TABLES, name
    assert all(0 <= x <= 255 for x in t), name
    TABLES[name] = t


def rule1(src, dst, fill):
    """Same character where dst has it, else fill(byte, code)."""
    s = chars(src) if isinstance(src, str) else src
    d = inverse(chars(dst) if isinstance(dst, str) else dst)
    n = len(s)
    return [d[s[b]] if s[b] in d else fill(b, s[b]) for b in range(n)]


def rule2(src, dst, fixed=None):
    """One-to-one tables between two 8-bit sets of a script: same character,
    then the characters one set has only in the look-alike form that the
    other holds in its upper half, then the fixed rows, then what is left
    over, in ascending order on both sides. Returns (forward, reverse)."""
    s, d = chars(src), chars(dst)
    fwd = {b: b for b in range(128)}
    used = set()
    fixed = fixed or {}
    for a, b in fixed.items():
        fwd[a] = b
        used.add(b)
    dinv = {}
    for b in range(0x80, 0x100):
        if b not in used and d[b] != NOCHAR and d[b] not in dinv:
            dinv[d[b]] = b
    for a in range(0x80, 0x100):
        if a in fwd or s[a] == NOCHAR:
            continue
        b = dinv.get(s[a])
        if b is not None and b not in used:
            fwd[a] = b
            used.add(b)
    for a in range(0x80, 0x100):
        if a in fwd or s[a] == NOCHAR:
            continue
        la = lookalike(s[a])
        if la is None:
            continue
        for b in range(0x80, 0x100):
            if b not in used and d[b] == la:
                fwd[a] = b
                used.add(b)
                break
    left_s = [a for a in range(0x80, 0x100) if a not in fwd]
    left_d = [b for b in range(0x80, 0x100) if b not in used]
    assert len(left_s) == len(left_d), (src, dst, len(left_s), len(left_d))
    for a, b in zip(left_s, left_d):
        fwd[a] = b
    f = [fwd[a] for a in range(256)]
    r = [0] * 256
    for a, b in enumerate(f):
        r[b] = a
    assert sorted(f) == list(range(256))
    return f, r


def pair(s, d, fixed=None):
    f, r = rule2(s, d, fixed)
    table('%s_%s' % (s, d), f)
    table('%s_%s' % (d, s), r)


L1 = chars('latin1')


def latin1_ascii():
    t = list(range(128)) + [QM] * 32 + [L1ASCII[b] for b in range(0xA0, 0x100)]
    table('latin1_ascii', t)


# The national 7-bit sets.
NATIONAL = ['british', 'dutch', 'finnish', 'french', 'cafrench', 'german', 'hungarian',
            'italian', 'danish', 'portuguese', 'spanish', 'swedish', 'swiss']
TOKEN = {'danish': 'norwegian'}   # the byte functions' token of the set
QSIGNS = {0xA2, 0xA3, 0xA4, 0xA5, 0xAA, 0xBA, 0xAF, 0xB0, 0xB9, 0xB2, 0xB3, 0xB6, 0xB7, 0xA7,
          0xAC, 0xD0, 0xDE, 0xF0, 0xFE}


def latin1_national(nat):
    n = chars(nat)
    ninv = inverse(n)
    used = {b for b in range(128) if n[b] != b}   # positions with national letters
    t = []
    for b in range(256):
        u = L1[b]
        if nat == 'british':
            if u in ninv:
                t.append(ninv[u])
            elif 0x80 <= b < 0xA0:
                t.append(QM)
            else:
                t.append(L1ASCII[b] if b >= 0xA0 else b)
            continue
        if b < 0x80:
            t.append(QM if b in used else b)
        elif u in ninv:
            t.append(ninv[u])
        elif b < 0xA0:
            t.append(b)
        elif b in QSIGNS:
            t.append(QM)
        else:
            a = L1ASCII[b]
            t.append(a if a not in used else QM)
    tok = TOKEN.get(nat, nat)
    if nat == 'british':
        t[0x23] = 0x23
    if nat == 'french':
        t[0xA8] = 0x22
    if nat == 'dutch':
        t[0x7C] = t[0xA6] = QM
        t[0x7E] = 0x27
        t[0xA7] = 0x5D
        t[0xB0] = 0x5B
        t[0xB4] = 0x7E
    if nat == 'spanish':
        t[0x7B] = 0x60
        t[0x80] = 0x7E
    if nat == 'swiss':
        t[0x60] = 0x60
    if nat == 'hungarian':
        for b in (0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x60, 0x7B, 0x7C, 0x7D, 0x7E):
            t[b] = b
    table('latin1_' + tok, t)


def national_to(nat, dst, over=None):
    n = chars(nat)
    d = inverse(chars(dst))
    t = [d[n[b]] if n[b] in d else QM for b in range(128)]
    for b, v in (over or {}).items():
        t[b] = v
    table('%s_%s' % (TOKEN.get(nat, nat), dst), t)


def decmcs():
    t = list(range(256))
    t[0xA0] = 0x20
    for b in (0xAD, 0xAF, 0xD0, 0xDE, 0xF0, 0xFE, 0xFD):
        t[b] = QM
    t[0xFF] = 0xFD
    t[0xA4] = 0xA8
    table('latin1_decmcs', t)
    table('decmcs_latin1', list(range(256)))


def nextstep():
    n = chars('next')
    l1inv = inverse(L1)
    special = {0xC1: 0x60, 0xC3: 0x5E, 0xC4: 0x7E, 0xCA: 0xB0}
    t = []
    for b in range(256):
        if b in special:
            t.append(special[b])
        elif n[b] in l1inv:
            t.append(l1inv[n[b]])
        else:
            t.append(QM)
    assert sum(1 for b in range(0x80, 0x100) if t[b] == QM) == 30
    table('next_latin1', t)
    ninv = inverse(n)
    t = []
    for b in range(256):
        u = L1[b]
        if b == 0xA0:
            t.append(0x20)
        elif b == 0xAD:
            t.append(QM)
        elif b == 0xB0:
            t.append(0xCA)
        elif b == 0xB7:
            t.append(0xB7)
        elif 0x80 <= b < 0xA0:
            t.append(QM)
        else:
            t.append(reduce_into(ninv, u))
    table('latin1_next', t)


def latin2():
    l2 = chars('latin2')
    l1inv = inverse(L1)
    t = []
    for b in range(256):
        u = l2[b]
        if b in (0xCE, 0xEE):
            t.append(ord('I') if b == 0xCE else ord('i'))
        elif 0x80 <= b < 0xA0:
            t.append(b)
        else:
            t.append(reduce_into(l1inv, u))
    table('latin2_latin1', t)
    l2inv = inverse(l2)
    t = []
    for b in range(256):
        u = L1[b]
        special = {0xCE: ord('I'), 0xEE: ord('i'), 0xA1: ord('A'), 0xA3: ord('L'),
                   0xAB: ord('<'), 0xBB: ord('>'), 0xAC: ord('>')}
        if b in special:
            t.append(special[b])
        elif 0x80 <= b < 0xA0:
            t.append(b)
        else:
            t.append(reduce_into(l2inv, u))
    table('latin1_latin2', t)
    t = []
    for b in range(256):
        u = l2[b]
        if b < 0x80:
            t.append(b)
        elif b < 0xA0 or b in (0xA4, 0xA7, 0xB0):
            t.append(QM)
        else:
            a = lookalike(u)
            t.append(a if a is not None else QM)
    table('latin2_ascii', t)


def mazovia():
    l2inv = inverse(chars('latin2'))
    t = rule1('mazovia', 'latin2', lambda b, u: reduce_into(l2inv, u))
    table('mazovia_latin2', t)
    mzinv = inverse(chars('mazovia'))
    l2 = chars('latin2')
    t = [b if b < 0x80 else (QM if b < 0xA0 else reduce_into(mzinv, l2[b])) for b in range(256)]
    table('latin2_mazovia', t)


def cyrillic():
    iso = chars('cyrillic')
    # CP866: the C1 controls take the box-drawing characters 0xB0-0xCF.
    c866 = inverse(chars('cp866'))
    t = []
    for b in range(256):
        if 0x80 <= b < 0xA0:
            t.append(0xB0 + b - 0x80)
        else:
            t.append(reduce_into(c866, iso[b]))
    table('cyrillic_cp866', t)
    isoinv = inverse(iso)
    c = chars('cp866')
    t = [b if b < 0x80 else (isoinv[c[b]] if c[b] in isoinv else QM) for b in range(256)]
    table('cp866_cyrillic', t)
    # The old KOI-8 (letters only).
    k = inverse(chars('koi8'))
    t = []
    for b in range(256):
        u = iso[b]
        if b < 0xA0:
            t.append(b)
        elif u in k:
            t.append(k[u])
        elif u == 0x042A:
            t.append(0xFF)
        elif cyr_lookalike(u) in k:
            t.append(k[cyr_lookalike(u)])
        elif u == 0x00A0:
            t.append(0x20)
        elif u == 0x00AD:
            t.append(0x2D)
        else:
            t.append(QM)
    table('cyrillic_koi8', t)
    kc = chars('koi8')
    t = []
    for b in range(256):
        if b < 0xA0:
            t.append(b)
        elif b < 0xC0:
            t.append(QM)
        elif b == 0xFF:
            t.append(isoinv[0x042A])
        else:
            t.append(isoinv[kc[b]])
    table('koi8_cyrillic', t)
    # Short KOI.
    sk = chars('shortkoi')
    t = [isoinv[sk[b]] if sk[b] >= 0x400 else b for b in range(128)]
    table('shortkoi_cyrillic', t)
    skinv = {sk[b]: b for b in range(0x60, 0x7F)}
    t = []
    for b in range(256):
        u = iso[b]
        if b < 0x60:
            t.append(b)
        elif b < 0x7F:
            t.append(b - 0x20)
        elif b == 0x7F:
            t.append(b)
        elif b < 0xA0:
            t.append(b & 0x7F)
        elif b == 0xA0:
            t.append(0x20)
        else:
            cap = u
            if 0x0430 <= u <= 0x044F:
                cap = u - 0x20
            elif 0x0450 <= u <= 0x045F:
                cap = u - 0x50
            if cap == 0x042A:
                t.append(0x27)
            elif cap in skinv:
                t.append(skinv[cap])
            elif cyr_lookalike(cap) in skinv:
                t.append(skinv[cyr_lookalike(cap)])
            else:
                t.append(QM)
    table('cyrillic_shortkoi', t)


def greek_elot():
    g = chars('greek')
    el = chars('elot927')
    elinv = {el[b]: b for b in range(0x61, 0x79)}
    t = []
    for b in range(256):
        u = g[b]
        if b < 0x80:
            t.append(b - 0x20 if 0x61 <= b <= 0x7A else b)
            continue
        if b < 0xA0:
            t.append(QM)
            continue
        base = u
        d = unicodedata.decomposition(chr(u)) if u != NOCHAR else ''
        if d and not d.startswith('<'):
            base = int(d.split()[0], 16)
            d2 = unicodedata.decomposition(chr(base))
            if d2 and not d2.startswith('<'):
                base = int(d2.split()[0], 16)
        if base == 0x03C2:
            base = 0x03C3
        if 0x03B1 <= base <= 0x03C9:
            base -= 0x20
        if base in elinv:
            t.append(elinv[base])
        else:
            a = lookalike(u) if u != NOCHAR else None
            t.append(a if a is not None and not (0x61 <= a <= 0x7A) else QM)
    table('greek_elot927', t)
    ginv = inverse(g)
    t = [ginv.get(el[b], QM) for b in range(128)]
    table('elot927_greek', t)


def dgi_ascii():
    d = chars('dgi')
    t = []
    for b in range(256):
        u = d[b]
        if b < 0x80:
            t.append(b)
        elif b < 0xA0 or u == NOCHAR:
            t.append(QM)
        elif b == 0xD7:
            t.append(ord('O'))
        elif b == 0xF7:
            t.append(ord('o'))
        else:
            a = lookalike(u)
            t.append(a if a is not None else QM)
    table('dgi_ascii', t)


def build_tables():
    latin1_ascii()
    for nat in NATIONAL:
        latin1_national(nat)
        national_to(nat, 'latin1')
    national_to('german', 'latin2')
    national_to('hungarian', 'latin2', {0x7E: 0xBD})
    decmcs()
    nextstep()
    telling = {0x80: 0xBA, 0x81: 0xCD, 0x82: 0xC9, 0x83: 0xBB, 0x84: 0xC8, 0x85: 0xBC,
               0x90: 0xB3, 0x91: 0xC4, 0x9F: 0x9F}
    pair('latin1', 'cp437', telling)
    pair('latin1', 'cp850', telling)
    pair('latin1', 'maclatin', {0x88: 0xCE, 0x89: 0xCF})
    pair('latin1', 'dgi', {0xD7: 0xD7, 0xF7: 0xF7})
    pair('latin1', 'hproman8')
    pair('latin2', 'cp852', {0x80: 0xAE, 0x81: 0xAF, 0x82: 0xB0, 0xAD: 0xAA})
    pair('latin2', 'cp1250')
    pair('cyrillic', 'cp855')
    pair('cyrillic', 'cp1251')
    pair('cyrillic', 'bulgaria')
    pair('hebrew', 'cp862')
    pair('greek', 'cp869', {0x80: 0x87, 0xA4: 0x80, 0xFF: 0x85})
    pair('latin9', 'cp858')
    latin2()
    mazovia()
    cyrillic()
    greek_elot()
    dgi_ascii()


# ---------------------------------------------------------------------------
# Output.

HEAD = '// Generated by tools/gen-charsets.py from glibc\'s charmaps; do not edit.\n'


def cwords(vals, fmt, per):
    lines = []
    for i in range(0, len(vals), per):
        lines.append('    ' + ' '.join(fmt % v + ',' for v in vals[i:i + per]))
    return '\n'.join(lines)


def write_ucs():
    out = [HEAD, '// The to-Unicode records of the byte character sets.\n',
           '#pragma once\n#include "charset/charset.h"\n\n']
    for r in RECS:
        fin = '"%s"' % r.final if r.final else 'nullptr'
        out.append('inline constexpr ucsdesc ucs_%s = {\n  %d, %d, %d, %s, "%s", "%s", %d, %s,\n  {\n%s\n  }};\n\n' % (
            r.token, r.size, r.first, r.flags, AL[r.alphabet], r.name, r.keyword, r.isoreg, fin,
            cwords(r.map(), '0x%04X', 8)))
    out.append('// The published Windows code pages 1250 and 1251 over 0x80-0xFF, which\n'
               '// their from-Unicode members invert (U+FFFD: no character).\n')
    for name, cm in (('cp1250pub', 'CP1250'), ('cp1251pub', 'CP1251')):
        m = charmap(cm)
        out.append('inline constexpr uint16_t %s[128] = {\n%s\n};\n' % (
            name, cwords([m.get(b, NOCHAR) for b in range(0x80, 0x100)], '0x%04X', 8)))
    with open(os.path.join(OUT, 'data_ucs.h'), 'w') as f:
        f.write(''.join(out))


def write_bytes():
    out = [HEAD, '// The tables of the byte translations, named by the member that is the\n'
           '// table alone (trt_latin2_latin1 is tr_latin2_latin1). 128-byte tables\n'
           '// start from a 7-bit set and are indexed by the byte without bit 7.\n',
           '#pragma once\n\n']
    for name in sorted(TABLES):
        t = TABLES[name]
        out.append('inline constexpr unsigned char trt_%s[%d] = {\n%s\n};\n' % (
            name, len(t), cwords(t, '0x%02X', 12)))
    with open(os.path.join(OUT, 'data_bytes.h'), 'w') as f:
        f.write(''.join(out))


if __name__ == '__main__':
    build_tables()
    write_ucs()
    write_bytes()
    print('%d records, %d tables' % (len(RECS), len(TABLES)))
