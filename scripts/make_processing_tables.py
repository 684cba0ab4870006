#!/usr/bin/env python3
"""Writes src/devices/usb/ProcessingTables.cpp: the seven 256-word tables through which the USB
microphones take compressor, exciter and bass-enhancer values as table rows.

What is known of each table are some of its rows (the rows the devices are known to hold) and,
for the make-up gain and the two exciter tune tables, the straight segments they are made of.
The rows in between are filled here:

- make-up gain, tune A, tune B: on their segments. A row holds the segment's first word plus
  (row - first row) x step, truncated toward zero (tune: in units of 2^24, the whole product
  truncated).
- threshold, compressor attack, compressor release, level: between two known rows, on the
  geometric curve through them (the tables follow exponential level and time curves), rounded
  to the nearest word (threshold: to a multiple of 65536); then every row is made to differ
  from the row before in the table's direction.

The known rows are then written over whatever the fill gave, so they are exact. Run it from
the repository root: python3 scripts/make_processing_tables.py
"""

import math
import os
from fractions import Fraction

ROWS = [0, 1, 2, 32, 64, 96, 128, 160, 192, 224, 254, 255]
KNOWN = {
    "threshold": [0, 1638400, 2490368, 33357824, 80936960, 150077440, 251789312, 406257664, 655753216,
                  1109458944, 2091253760, 2147287040],
    "attack": [225591296, 102526484, 101728256, 57522913, 21992570, 8408924, 3215851, 1266155, 467927, 215613,
               77987, 73400],
    "release": [1966080, 1900544, 1849684, 1051581, 576701, 317219, 175454, 97986, 55677, 32542, 20500, 20195],
    "gain": [0, 3684222, 23026393, 165025528, 337017493, 534805032, 753987951, 991918402, 1273668256,
             1593815118, 1948987439, 1961013347],
    "level": [0, 0, 1048576, 49736448, 107748608, 176423680, 260583680, 369308928, 523136000, 788711936,
              2073890816, 2147483647],
    "tuneA": [184549376, 186346934, 188144493, 246451517, 343643665, 480754017, 600983844, 819087652, 1035559194,
              1260687945, 1560859612, 1409286144],
    "tuneB": [603979776, 603979776, 603979776, 603979776, 622492566, 671088640, 707039817, 840658358, 1142007737,
              1550694107, 2127813807, 2147483647],
}

GAIN_ANCHORS = [(2, 23026393), (25, 128947803), (54, 278412665), (82, 442506185), (111, 633696654),
                (139, 831823496), (170, 1068154071), (198, 1329717579), (227, 1624287911), (255, 1961013347)]

F = Fraction
TUNE_A = [(0, F(11), F(3, 28)), (27, F(14), F(4, 29)), (56, F(18), F(9, 29)), (84, F(27), F(4, 29)),
          (113, F(31), F(9, 28)), (141, F(40), F(13, 28)), (169, F(53), F(11, 29)), (198, F(64), F(3, 7)),
          (227, F(76) + F(8, 29), F(18, 29))]
TUNE_B = [(0, F(36), F(0)), (56, F(36), F(4, 29)), (84, F(40), F(0)), (113, F(40), F(1, 7)),
          (141, F(44), F(9, 28)), (169, F(53), F(19, 29)), (198, F(72), F(11, 14)), (226, F(94), F(34, 29))]


def trunc(x):
    return int(x)  # toward zero, exact for Fractions


def segments(segs, last_row=254):
    out = {}
    for k, (first, word, step) in enumerate(segs):
        end = segs[k + 1][0] - 1 if k + 1 < len(segs) else last_row
        for r in range(first, end + 1):
            out[r] = trunc((word + (r - first) * step) * 16777216)
    return out


def gain_table():
    t = {0: 0, 1: 3684222}
    for (a, wa), (b, wb) in zip(GAIN_ANCHORS, GAIN_ANCHORS[1:]):
        for r in range(a, b + 1):
            t[r] = wa + trunc(F(wb - wa, b - a) * (r - a))
    return [t[r] for r in range(256)]


def geometric(name, unit=1):
    known = dict(zip(ROWS, KNOWN[name]))
    t = {}
    for a, b in zip(ROWS, ROWS[1:]):
        wa, wb = known[a], known[b]
        for r in range(a + 1, b):
            f = (r - a) / (b - a)
            if wa > 0 and wb > 0:
                w = wa * (wb / wa) ** f
            else:
                w = wa + (wb - wa) * f
            t[r] = int(round(w / unit)) * unit
    t.update(known)
    rows = [t[r] for r in range(256)]
    ascending = rows[-2] > rows[2]
    for r in range(1, 256):
        if r in known:
            continue
        if ascending and rows[r] <= rows[r - 1]:
            rows[r] = rows[r - 1] + unit
        if not ascending and rows[r] >= rows[r - 1]:
            rows[r] = rows[r - 1] - unit
    return rows


def build():
    tables = {
        "thresholdTable": geometric("threshold", 65536),
        "compressorAttackTable": geometric("attack"),
        "compressorReleaseTable": geometric("release"),
        "makeUpGainTable": gain_table(),
        "levelTable": geometric("level"),
    }
    a = segments(TUNE_A)
    a[255] = 1409286144
    b = segments(TUNE_B)
    b[255] = 2147483647
    tables["exciterTuneTableA"] = [a[r] for r in range(256)]
    tables["exciterTuneTableB"] = [b[r] for r in range(256)]
    # The known rows are exact.
    for name, key in [("makeUpGainTable", "gain"), ("exciterTuneTableA", "tuneA"), ("exciterTuneTableB", "tuneB")]:
        for r, w in zip(ROWS, KNOWN[key]):
            assert abs(tables[name][r] - w) <= 1, (name, r, tables[name][r], w)
            tables[name][r] = w
    return tables


def main():
    tables = build()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "src", "devices", "usb", "ProcessingTables.cpp")
    with open(path, "w") as f:
        f.write("// Written by scripts/make_processing_tables.py, which says how the rows are filled; do not edit.\n")
        f.write('#include "devices/usb/ProcessingTables.h"\n\nnamespace usbfx {\n')
        for name, rows in tables.items():
            f.write("\nconst std::array<std::int32_t, 256> %s {\n" % name)
            for k in range(0, 256, 8):
                f.write("    " + ", ".join(str(w) for w in rows[k:k + 8]) + ",\n")
            f.write("};\n")
        f.write("\n} // namespace usbfx\n")


if __name__ == "__main__":
    main()
