#!/usr/bin/env python3
"""Reads or edits the cells of an .xlsx workbook (a zip of XML), for the tests.

xlsx_cells.py read BOOK SHEET         prints the sheet (0 = first) as JSON:
                                      {"name": ..., "cells": {"B2": {"type", "formula", "value"}}}
xlsx_cells.py set BOOK SHEET CELL NUMBER OUT
                                      writes a copy of BOOK to OUT whose CELL holds NUMBER,
                                      every other byte as it was (stored formula results too)
xlsx_cells.py formats BOOK            prints the number formats of the styles as a JSON list;
                                      fails when the styles are no well-formed XML
xlsx_cells.py part BOOK NAME          prints the part NAME of the zip ("xl/workbook.xml")
xlsx_cells.py malformed BOOK          prints, as a JSON object, each XML part of the zip that
                                      is no well-formed XML with the parser's reason
"""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def tag(name):
    return "{%s}%s" % (MAIN, name)


def sheet_entry(book, index):
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    relations = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in relations}
    sheet = workbook.find(tag("sheets"))[index]
    target = targets[sheet.get("{%s}id" % RELATIONS)].lstrip("/")
    if not target.startswith("xl/"):
        target = "xl/" + target
    return sheet.get("name"), target


def text_of(element):
    return "".join(t.text or "" for t in element.iter(tag("t")))


def read(path, index):
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            strings = ET.fromstring(book.read("xl/sharedStrings.xml"))
            shared = [text_of(item) for item in strings.findall(tag("si"))]
        name, target = sheet_entry(book, index)
        cells = {}
        for cell in ET.fromstring(book.read(target)).iter(tag("c")):
            kind = cell.get("t", "n")
            formula = cell.find(tag("f"))
            value = cell.find(tag("v"))
            text = value.text if value is not None else None
            if kind == "s" and text is not None:
                text = shared[int(text)]
            elif kind == "inlineStr":
                inline = cell.find(tag("is"))
                text = text_of(inline) if inline is not None else None
            cells[cell.get("r")] = {
                "type": kind,
                "formula": formula.text if formula is not None else None,
                "value": text,
            }
        print(json.dumps({"name": name, "cells": cells}))


def set_number(path, index, reference, number, out):
    with zipfile.ZipFile(path) as book, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as copy:
        _, target = sheet_entry(book, index)
        for item in book.infolist():
            data = book.read(item.filename)
            if item.filename == target:
                pattern = re.compile(rb'(<c r="%s"[^>]*?)(?: t="[^"]*")?([^>]*>)<v>[^<]*</v>' %
                                     reference.encode())
                data, count = pattern.subn(rb"\g<1>\g<2><v>%s</v>" % number.encode(), data)
                if count != 1:
                    sys.exit("no number cell %s" % reference)
            copy.writestr(item, data)


def malformed(path):
    faults = {}
    with zipfile.ZipFile(path) as book:
        for name in book.namelist():
            if not (name.endswith(".xml") or name.endswith(".rels")):
                continue
            try:
                ET.fromstring(book.read(name))
            except ET.ParseError as error:
                faults[name] = str(error)
    print(json.dumps(faults))


def formats(path):
    with zipfile.ZipFile(path) as book:
        styles = ET.fromstring(book.read("xl/styles.xml"))
        print(json.dumps([f.get("formatCode") for f in styles.iter(tag("numFmt"))]))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "formats":
        formats(sys.argv[2])
    elif sys.argv[1] == "set":
        set_number(sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6])
    elif sys.argv[1] == "malformed":
        malformed(sys.argv[2])
    elif sys.argv[1] == "part":
        with zipfile.ZipFile(sys.argv[2]) as book:
            sys.stdout.buffer.write(book.read(sys.argv[3]))
    else:
        sys.exit(__doc__)
