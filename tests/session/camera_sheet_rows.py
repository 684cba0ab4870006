"""Reads the camera preset workbook by the row rules the application uses, with ElementTree
instead of JUCE, and checks the figures the application and its pages rely on.

Row rules: for each Row of each Table of each Worksheet, a row with fewer than two child
elements is skipped, so is one whose first child's text is "Manufacturer"; otherwise the
texts of its Cells, each the joined text of all its descendants, make one record by column
(ss:Index honoured), counted from the row's first cell, with the columns a row skips or leaves
empty as empty texts and the empty texts at the end dropped.
Usage: camera_sheet_rows.py SHEET; prints the number of records, exits 1 on a failed check."""
import sys
import xml.etree.ElementTree as ET

SS = "urn:schemas-microsoft-com:office:spreadsheet"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def text_of(element):
    return "".join(element.itertext())


def records(root):
    out = []
    for sheet in root:
        if local(sheet.tag) != "Worksheet":
            continue
        for table in sheet:
            if local(table.tag) != "Table":
                continue
            for row in table:
                if local(row.tag) != "Row":
                    continue
                children = list(row)
                if len(children) < 2 or text_of(children[0]) == "Manufacturer":
                    continue
                by_column = columns(row)
                if by_column:
                    first, last = min(by_column), max(by_column)
                    record = [by_column.get(c, "") for c in range(first, last + 1)]
                else:
                    record = []
                while record and record[-1] == "":
                    record.pop()
                out.append((record, row))
    return out


def columns(row):
    """The cells of a row by their spreadsheet column (1-based), honouring ss:Index."""
    by_column = {}
    column = 0
    for cell in row:
        if local(cell.tag) != "Cell":
            continue
        index = cell.get("{%s}Index" % SS)
        column = int(index) if index else column + 1
        by_column[column] = text_of(cell)
    return by_column


def main(path):
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    root = ET.parse(path).getroot()
    found = records(root)
    rows = [r for r, _ in found]
    print(len(rows))
    check(len(rows) == 67, "67 records, not %d" % len(rows))

    table = [e for e in root.iter() if local(e.tag) == "Table"]
    check(len(table) == 1 and table[0].get("{%s}ExpandedColumnCount" % SS) == "27"
          and table[0].get("{%s}ExpandedRowCount" % SS) == "76", "one table of 27 columns and 76 rows")
    check(len([e for e in table[0] if local(e.tag) == "Row"]) == 76, "76 rows in the table")

    makers = []
    for r in rows:
        if not makers or makers[-1][0] != r[0]:
            makers.append([r[0], 0])
        makers[-1][1] += 1
    expected = [["Panasonic", 12], ["Sony", 12], ["Canon", 13], ["Nikon", 15], ["Fujifilm", 7],
                ["Blackmagic", 3], ["Olympus", 3], ["GoPro", 1], ["Leica", 1]]
    check(makers == expected, "makers in order with their counts: %s" % makers)

    lengths = sorted(len(r) for r in rows)
    shortest = [r for r in rows if len(r) == lengths[0]]
    longest = [r for r in rows if len(r) == lengths[-1]]
    check(lengths[0] == 11 and len(shortest) == 2
          and any(r[:3] == ["Leica", "SL2 SL2-S", "SL2-S"] and r[4:7] == ["-24dB", "-12dB", ""] for r in shortest),
          "the shortest records are 11 texts, the Leica's (no summary) among them")
    check(lengths[-1] == 23 and len(longest) == 1 and longest[0][:2] == ["Fujifilm", "X-S10"],
          "the one longest record is the Fujifilm X-S10's, 23 texts")

    def find(code):
        hits = [r for r in rows if len(r) > 2 and r[2] == code]
        return hits[0] if len(hits) == 1 else None

    gh5, zv1, hero = find("GH5"), find("ZV-1"), find("HERO")
    check(gh5 is not None and gh5[:3] + gh5[4:7] == ["Panasonic", "LUMIX GH5", "GH5", " -24dB", "-12dB",
                                                     "Mic Level Limiter OFF, Wind Cut OFF"] and len(gh5) == 16,
          "the GH5 record: summary and nine steps")
    check(zv1 is not None and zv1[:3] + zv1[4:7] == ["Sony", "ZV-1", "ZV-1", " -6dB", " 1  (or from 1 to 3)", ""]
          and len(zv1) == 12, "the ZV-1 record: an empty summary, then five steps")
    check(hero is not None and hero[:3] + hero[4:7] == ["GoPro", "Hero 9-Hero 10 with Media Mod", "HERO", " -24dB",
                                                        "Powered Mic", ""] and len(hero) == 13,
          "the GoPro record: an empty summary, then six steps")
    for code in ("EOSR5", "6KPRO"):
        check(find(code) is not None, "a record with the code " + code)
    gains = {r[4] for r in rows}
    check({" -24dB", "-24dB", "-6dB", " -0dB"} <= gains, "gain texts with and without a leading space")

    # Every text keeps its column: the maker is in B, the link, gain and level in E, F and G, the
    # summary in H (empty where there is none), as the row rules read them at positions 0 to 6.
    for r, row in found:
        by_column = columns(row)
        check([by_column.get(c, "") for c in range(2, 9)] == r[:7], "columns B to H of %s hold positions 0 to 6" % r[:2])
        check(all(t != "" for t in r[:6]), "no empty text before the summary of %s" % r[:2])
        check(r[3].startswith("https://"), "a link at position 3 of %s" % r[:2])

    for f in failures:
        print("FAILED: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
