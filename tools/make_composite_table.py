#!/usr/bin/env python3
"""Writes editalgo/composite_table.inc, the glyph generator's built-in table
of composite glyphs (target, category, sub-category, components with their
position words), from Unicode's canonical decompositions and the placement
rules below. With --names it writes editalgo/private_glyph_names.inc, the glyph names
of the private codes. Run it by hand after changing the rules:
    python3 tools/make_composite_table.py > editalgo/composite_table.inc
    python3 tools/make_composite_table.py --names > editalgo/private_glyph_names.inc
"""
import sys
import unicodedata

def rng(a, b):
    return list(range(a, b + 1))

def ranges(text):
    out = []
    for part in text.split(','):
        part = part.strip()
        if '-' in part:
            a, b = part.split('-')
            out += rng(int(a, 16), int(b, 16))
        else:
            out.append(int(part, 16))
    return out

LATIN = ranges('00C0-00C5,00C7-00CF,00D1-00D6,00D8-00DD,00E0-00E5,00E7-00EF,00F1-00F6,'
               '00F8-00FD,00FF-010F,0112-0130,0134-0137,0139-0149,014C-0151,0154-017F,'
               '01CD-01DC,01DE-01E3,01E6-01F0,01F4-01F5,01F8-021B,021E-021F,0226-0233,'
               '1E00-1E9A')
CYRILLIC = ranges('0400-0401,0403,0407,040C-040E,0419,0439,0450-0451,0453,0457,045C-045E,'
                  '0476-0477,0498-0499,04AA-04AB,04C1-04C2,04D0-04D3,04D6-04D7,04DA-04DF,'
                  '04E2-04E7,04EA-04F5,04F8-04F9')
GREEK = ranges('0343-0344,0374,037A,037E,0384-038A,038C,038E-0390,03AA-03B0,03CA-03CE,'
               '03D0,03D2-03D5,03F1-03F2,03F4-03F5,03F9')
VIETNAMESE = ranges('01A0-01A1,01AF-01B0,1EA0-1EF9')

# Combining mark -> (accent glyph, extra position bits).
MARK = {
    0x0300: (0x0060, 0), 0x0301: (0x00B4, 0), 0x0302: (0x02C6, 0), 0x0303: (0x02DC, 0),
    0x0304: (0x00AF, 0), 0x0306: (0x02D8, 0), 0x0307: (0x02D9, 0), 0x0308: (0x00A8, 0),
    0x0309: (0x0309, 0), 0x030A: (0x02DA, 0), 0x030B: (0x02DD, 0), 0x030C: (0x02C7, 0),
    0x030F: (0x02DD, 0x80), 0x0311: (0x02D8, 0x100), 0x0312: (0x0312, 0),
    0x0313: (0x0313, 0), 0x0314: (0x02BE, 0), 0x031B: (0x031B, 0),
    0x0323: (0x02D9, 0x40), 0x0324: (0x0324, 0), 0x0325: (0x0325, 0), 0x0326: (0x0326, 0),
    0x0327: (0x00B8, 0), 0x0328: (0x02DB, 0), 0x032D: (0x02C6, 0x40), 0x032E: (0x02D8, 0x40),
    0x0330: (0x02DC, 0x40), 0x0331: (0x00AF, 0x40), 0x0345: (0x0345, 0),
}
ABOVE_ACUTE = {0x00B4, 0x02DD}
ABOVE_GRAVE = {0x0060}
BELOW_PLAIN = {0x00B8, 0x02DB, 0x0324, 0x0325, 0x0326, 0x0345, 0x002F, 0x002D, 0x2014,
               0x00B7, 0x031B, 0x0313, 0x02BE}

# Letters without a canonical decomposition: base and accents as built.
SPECIAL = {
    0x00D8: [(0x004F, 0), (0x002F, 0)], 0x00F8: [(0x006F, 0), (0x002F, 0)],
    0x0126: [(0x0048, 0), (0x2014, 0)], 0x0127: [(0x0068, 0), (0x002D, 0)],
    0x013F: [(0x004C, 0), (0x00B7, 0)], 0x0140: [(0x006C, 0), (0x00B7, 0)],
    0x0141: [(0x004C, 0), (0x002F, 0)], 0x0142: [(0x006C, 0), (0x002F, 0)],
    0x0149: [(0x006E, 0), (0x0313, 0)], 0x0166: [(0x0054, 0), (0x2014, 0)],
    0x0167: [(0x0074, 0), (0x002D, 0)], 0x017F: [(0x0066, 0)],
    0x010F: [(0x0064, 12), (0x0313, 12)], 0x013D: [(0x004C, 0), (0x0313, 14)],
    0x013E: [(0x006C, 0), (0x0313, 14)], 0x0165: [(0x0074, 0), (0x0313, 14)],
    0x01E2: [(0x00C6, 0), (0x00AF, 16)], 0x01E3: [(0x00E6, 0), (0x00AF, 0)],
    0x1E9A: [(0x0061, 0), (0x02BE, 14)],
    0x01A0: [(0x004F, 0), (0x031B, 30)], 0x01A1: [(0x006F, 0), (0x031B, 14)],
    0x01AF: [(0x0055, 0), (0x031B, 30)], 0x01B0: [(0x0075, 0), (0x031B, 14)],
    # Cyrillic letters with a descender made from the cedilla.
    0x0498: [(0x0417, 0), (0x00B8, 0)], 0x0499: [(0x0437, 0), (0x00B8, 0)],
    0x04AA: [(0x0043, 0), (0x00B8, 0)], 0x04AB: [(0x0063, 0), (0x00B8, 0)],
    0x0457: [(0x0131, 0), (0x00A8, 0)],
    # Greek spacing marks and symbols.
    0x0343: [(0x0313, 0)], 0x0344: [(0x00A8, 0), (0x00B4, 16)],
    0x0374: [(0x02B9, 0)], 0x037A: [(0x0020, 0), (0x0345, 0)], 0x037E: [(0x003B, 0)],
    0x0384: [(0x0020, 0), (0x00B4, 0)], 0x0385: [(0x0020, 0), (0x0385, 0)],
    0x0387: [(0x00B7, 0)],
    0x0390: [(0x03B9, 0), (0x0385, 0)], 0x03B0: [(0x03C5, 0), (0x0385, 0)],
    0x03D0: [(0x03B2, 0)], 0x03D2: [(0x03A5, 0)], 0x03D3: [(0x03D2, 0), (0x0384, 13)],
    0x03D4: [(0x03D2, 0), (0x00A8, 16)], 0x03D5: [(0x03C6, 0)], 0x03F1: [(0x03C1, 0)],
    0x03F2: [(0x03C2, 0)], 0x03F4: [(0x0398, 0)], 0x03F5: [(0x03B5, 0)],
    0x03F9: [(0x03A3, 0)],
}
GREEK_TONOS_CAPS = {0x0386: 13, 0x0388: 15, 0x0389: 15, 0x038A: 15, 0x038C: 13,
                    0x038E: 15, 0x038F: 13}
# Stacks of a tone mark over a circumflex or breve: the tone mark comes first.
TONES = {0x0300, 0x0301, 0x0303, 0x0309}
STACK_BASES = {0x0302, 0x0306}


def is_upper(c):
    return unicodedata.category(chr(c)) == 'Lu' or unicodedata.category(chr(c)) == 'Lt'


def placement(accent):
    if accent in ABOVE_ACUTE:
        return 8
    if accent in ABOVE_GRAVE:
        return 9
    return 0


def accented_row(code, script):
    if code in SPECIAL:
        return SPECIAL[code]
    if code in GREEK_TONOS_CAPS:
        base = unicodedata.decomposition(chr(code)).split()[0]
        return [(int(base, 16), 0), (0x0384, GREEK_TONOS_CAPS[code])]
    nfd = [ord(ch) for ch in unicodedata.normalize('NFD', chr(code))]
    base, marks = nfd[0], nfd[1:]
    if not marks:
        raise SystemExit('no decomposition for U+%04X' % code)
    if base in (0x0069, 0x006A) and any(m in MARK and not (MARK[m][1] & 0x40) and m not in (0x0327, 0x0328, 0x0326, 0x031B) for m in marks):
        base = 0x0131 if base == 0x0069 else base
    upper = is_upper(code)
    above = [m for m in marks if not (MARK[m][1] & 0x40) and MARK[m][0] not in BELOW_PLAIN]
    stacked = len(above) > 1
    comps = []
    level = 0
    for m in marks:
        accent, bits = MARK[m]
        if accent == 0x031B:    # the horn sits beside the letter
            comps.append((accent, 14 | (0x10 if upper else 0)))
            continue
        word = bits & 0x1C0
        if not stacked:
            word |= placement(accent)
            if bits & 0x80:     # the mirrored double acute is grave-like
                word = (word & ~0x0F) | 9
        if not (bits & 0x40) and accent not in BELOW_PLAIN:
            shift = level + (1 if upper else 0)
            word |= (0, 0x10, 0x20)[min(shift, 2)]
            level += 1
        comps.append((accent, word))
    # A tone mark over a circumflex or breve is listed before it, keeping
    # its own level.
    if script == 3 and len(marks) == 2 and marks[0] in STACK_BASES and marks[1] in TONES:
        comps.reverse()
    base_word = 0
    if len(comps) == 1 and comps[0][0] in (0x0060, 0x00B4):
        base_word = comps[0][1] & 0x0F
    return [(base, base_word)] + comps


def rows():
    out = []
    for script, codes in ((1, LATIN), (2, CYRILLIC), (4, GREEK), (3, VIETNAMESE)):
        for c in codes:
            out.append((c, 1, script, accented_row(c, script)))
    for d in range(10):
        out.append((0x32080 + d, 12, 0, [(0x30 + d, 0)]))
        out.append((0x32070 + d, 11, 0, [(0x32080 + d, 0)]))
        out.append((0x2080 + d, 4, 0, [(0x30 + d, 0)]))
    sup = {0x00B9: 0x2081, 0x00B2: 0x2082, 0x00B3: 0x2083, 0x2070: 0x2080}
    for d in range(4, 10):
        sup[0x2070 + d] = 0x2080 + d
    for t, s in sup.items():
        out.append((t, 8, 0, [(s, 0)]))
    fracs = {0x00BC: '1/4', 0x00BD: '1/2', 0x00BE: '3/4', 0x2150: '1/7', 0x2151: '1/9',
             0x2152: '1/10', 0x2153: '1/3', 0x2154: '2/3', 0x2155: '1/5', 0x2156: '2/5',
             0x2157: '3/5', 0x2158: '4/5', 0x2159: '1/6', 0x215A: '5/6', 0x215B: '1/8',
             0x215C: '3/8', 0x215D: '5/8', 0x215E: '7/8', 0x2189: '0/3', 0x215F: '1/'}
    for t, f in fracs.items():
        num, den = f.split('/')
        comps = [(0x32070 + int(d), 2) for d in num] + [(0x2044, 2)]
        comps += [(0x32080 + int(d), 2) for d in den]
        out.append((t, 2, 0, comps))
    romans = ['II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X', 'XI', 'XII', 'L', 'C', 'D', 'M']
    for i, r in enumerate(romans):
        out.append((0x2161 + i, 6, 0, [(ord(ch), 2) for ch in r]))
    for i, r in enumerate(['I'] + romans):
        out.append((0x2170 + i, 6, 0, [(ord(ch.lower()), 2) for ch in r]))
    ligs = {0x0132: 'IJ', 0x0133: 'ij', 0x01C4: [0x44, 0x17D], 0x01C5: [0x44, 0x17E],
            0x01C6: [0x64, 0x17E], 0x01C7: 'LJ', 0x01C8: 'Lj', 0x01C9: 'lj', 0x01CA: 'NJ',
            0x01CB: 'Nj', 0x01CC: 'nj', 0x01F1: 'DZ', 0x01F2: 'Dz', 0x01F3: 'dz', 0xFB00: 'ff',
            0xFB01: 'fi', 0xFB02: 'fl', 0xFB03: 'ffi', 0xFB04: 'ffl', 0xFB05: [0x17F, 0x74]}
    for t, l in ligs.items():
        codes = [ord(ch) for ch in l] if isinstance(l, str) else l
        sub = 1
        out.append((t, 3, sub, [(c, 2) for c in codes]))
    out.append((0x2160, 3, 0, [(0x49, 2)]))
    smallcaps = ranges('0021,0024-0026,0028-0029,002F-0039,003F-005B,005D,007B,007D,00A1-00A3,'
                       '00A5,00A7,00B6,00BF,00C6,00D0,00DE,0110,0131,014A,0152,0192,0237,'
                       '0391-03A1,03A3-03A9,0430-045F,0491,0493,0497,049B,049D,04A3,04AF,04B1,'
                       '04B3,04B7,04B9,04BB,04D9,04E3,04E9,04EF,1E9E,1EF3,2030,20AC')
    for u in smallcaps:
        out.append((0x30000 + u, 7, 1, [(u, 10)]))
    accsc = ranges('00C0-00C5,00C7-00CF,00D1-00D6,00D8-00DD,0100,0102,0104,0106,0108,010A,010C,'
                   '010E,0112,0114,0116,0118,011A,011C,011E,0120,0122,0124,0126,0128,012A,012C,'
                   '012E,0130,0134,0136,0139,013B,013D,013F,0141,0143,0145,0147,014C,014E,0150,'
                   '0154,0156,0158,015A,015C,015E,0160,0162,0164,0166,0168,016A,016C,016E,0170,'
                   '0172,0174,0176,0178-0179,017B,017D,01A0,01AF,01CD,01D3,01E6,01F4,01FA,01FC,'
                   '01FE,0218,021A,0226,0386,0388-038A,038C,038E-038F,03AA-03AB,1E80,1E82,1E84,'
                   '1EF2')
    cat1 = {r[0]: r[3] for r in out if r[1] == 1}
    for u in accsc:
        out.append((0x30000 + u, 10, 1, small_cap_row(u, cat1)))
    out.append((0x3FB01, 10, 1, [(0x30046, 2), (0x30049, 2)]))
    out.append((0x3FB02, 10, 1, [(0x30046, 2), (0x3004C, 2)]))
    out.sort(key=lambda r: r[0])
    return out


SC_WORD = {0x0060: 25, 0x00B4: 24, 0x02DD: 24, 0x0384: 13, 0x031B: 30, 0x0313: 28}


def small_cap_row(u, cat1):
    if u == 0x01FA:   # ring and acute on the small A
        return [(0x30041, 0), (0x02DA, 16), (0x00B4, 8)]
    if u == 0x01FE:   # acute on the small O with stroke
        return [(0x300D8, 0), (0x00B4, 24)]
    if u == 0x01FC:
        return [(0x300C6, 0), (0x00B4, 24)]
    src = cat1[u]
    base = src[0][0]
    accents = src[1:]
    assert len(accents) == 1, hex(u)
    accent, word = accents[0]
    if word & 0x40 or accent in BELOW_PLAIN and accent not in SC_WORD:
        sc = 0
    else:
        sc = SC_WORD.get(accent, 16)
    return [(0x30000 + base, 0), (accent, sc)]


SC_NAMES = (
    'exclam dollar percent ampersand parenleft parenright slash zero one two three four five '
    'six seven eight nine question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z '
    'bracketleft bracketright braceleft braceright exclamdown cent sterling yen section '
    'ordfeminine paragraph ordmasculine questiondown Agrave Aacute Acircumflex Atilde Adieresis '
    'Aring AE Ccedilla Egrave Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis '
    'Eth Ntilde Ograve Oacute Ocircumflex Otilde Odieresis Oslash Ugrave Uacute Ucircumflex '
    'Udieresis Yacute Thorn Amacron Abreve Aogonek Cacute Ccircumflex Cdotaccent Ccaron Dcaron '
    'Dcroat Emacron Ebreve Edotaccent Eogonek Ecaron Gcircumflex Gbreve Gdotaccent Gcommaaccent '
    'Hcircumflex Hbar Itilde Imacron Ibreve Iogonek Idotaccent dotlessi Jcircumflex Kcommaaccent '
    'kgreenlandic Lacute Lcommaaccent Lcaron Ldot Lslash Nacute Ncommaaccent Ncaron napostrophe '
    'Eng Omacron Obreve Ohungarumlaut OE Racute Rcommaaccent Rcaron Sacute Scircumflex Scedilla '
    'Scaron Tcommaaccent Tcaron Tbar Utilde Umacron Ubreve Uring Uhungarumlaut Uogonek '
    'Wcircumflex Ycircumflex Ydieresis Zacute Zdotaccent Zcaron florin Ohorn Uhorn uni01CD '
    'Ucaron Gcaron uni01F4 Aringacute AEacute Oslashacute Scommaaccent uni021A Adotaccent '
    'dotlessj uni0259 commaaccent Alphatonos Epsilontonos Etatonos Iotatonos Omicrontonos '
    'Upsilontonos Omegatonos Alpha Beta Gamma uni0394 Epsilon Zeta Eta Theta Iota Kappa Lambda '
    'Mu Nu Xi Omicron Pi Rho Sigma Tau Upsilon Phi Chi Psi uni03A9 Iotadieresis '
    'Upsilondieresis').split()
SC_NAMES += ['afii%d' % n for n in range(10065, 10071)] + ['afii%d' % n for n in range(10072, 10098)]
SC_NAMES += ['uni0450', 'afii10071'] + ['afii%d' % n for n in range(10099, 10110)]
SC_NAMES += ('uni045D afii10110 afii10193 afii10098 uni0493 uni0497 uni049B uni049D uni04A3 '
             'uni04AF uni04B1 uni04B3 uni04B7 uni04B9 uni04BB afii10846 uni04E3 uni04E9 uni04EF '
             'Wgrave Wacute Wdieresis uni1E9E Ygrave ygrave perthousand Euro fi fl').split()
DIGITS = 'zero one two three four five six seven eight nine'.split()


def private_names(table):
    codes = sorted([r[0] for r in table if r[1] in (7, 10)] +
                   [0x300AA, 0x300BA, 0x30138, 0x30149, 0x30259, 0x30326])
    assert len(codes) == len(SC_NAMES) == 276, (len(codes), len(SC_NAMES))
    try:
        from fontTools import agl
        for code, name in zip(codes, SC_NAMES):
            u = agl.toUnicode(name)
            assert len(u) == 1 and ord(u) == code - 0x30000, (hex(code), name, u)
    except ImportError:
        pass
    rows = [(c, n + '.sc') for c, n in zip(codes, SC_NAMES)]
    rows += [(0x32070 + d, DIGITS[d] + '.numerator') for d in range(10)]
    rows += [(0x32080 + d, DIGITS[d] + '.denominator') for d in range(10)]
    return sorted(rows)


def main():
    table = rows()
    if len(sys.argv) > 1 and sys.argv[1] == '--names':
        print('// Written by tools/make_composite_table.py --names; do not edit by hand.')
        for code, name in private_names(table):
            print('    {0x%X, "%s"},' % (code, name))
        return
    flat = []
    for t, cat, sub, comps in table:
        flat += [t, cat, sub, len(comps)]
        for c, w in comps:
            flat += [c, w]
    counts = {}
    for t, cat, sub, comps in table:
        counts[(cat, sub)] = counts.get((cat, sub), 0) + 1
    sys.stderr.write('entries %d ints %d %s\n' % (len(table), len(flat), sorted(counts.items())))
    print('// Written by tools/make_composite_table.py; do not edit by hand.')
    print('// %d entries, %d integers.' % (len(table), len(flat)))
    for t, cat, sub, comps in table:
        items = ['0x%X' % t, str(cat), str(sub), str(len(comps))]
        for c, w in comps:
            items += ['0x%X' % c, str(w)]
        print('    ' + ', '.join(items) + ',')


main()
