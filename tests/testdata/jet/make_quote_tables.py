#!/usr/bin/env python3
"""Writes quote-tables.mdb: a small Jet 4 file holding our three tables with real-looking rows.

No tool on Debian writes Jet files, so this is a minimal page writer: one header page, one page
of usage maps, and for the catalogue (MSysObjects) and each of our tables one table-definition
page and one data page. It writes only what readers of the format need: no indexes, no
properties, no free-space bookkeeping. The header page (file signature, version and the
encrypted block holding the code page) is taken word for word from users-cp936.mdb beside this
script, so the file reads as Jet 4 with code page 936.

Run it from anywhere; it rewrites quote-tables.mdb beside itself. The file is committed, so the
build and the tests never run this script; read the result back with
`mdb-tables quote-tables.mdb` and `mdb-export quote-tables.mdb customer` (Debian mdbtools).
"""

import datetime
import pathlib
import struct
import sys

PAGE = 4096
HERE = pathlib.Path(__file__).resolve().parent

# Column types of the format.
LONG, SINGLE, DOUBLE, MONEY, DATETIME, INT = 0x04, 0x06, 0x07, 0x05, 0x08, 0x03
TEXT, OLE, MEMO = 0x0A, 0x0B, 0x0C
FIXED_SIZE = {INT: 2, LONG: 4, SINGLE: 4, DOUBLE: 8, MONEY: 8, DATETIME: 8}

PAGE_DATA, PAGE_TABLE = 0x01, 0x02
USAGE_PAGE = 1


def text_bytes(value):
    """Text as the format stores it: compressed (one byte a character after FF FE) when every
    character fits one byte, UTF-16LE otherwise, as the desktop engine writes it."""
    if all(ord(c) < 0x100 and c != "\0" for c in value) and value:
        return b"\xff\xfe" + value.encode("latin-1")
    return value.encode("utf-16-le")


def memo_bytes(value):
    """A memo stored inside the row: length word with the inline flag, then the text."""
    data = text_bytes(value)
    return struct.pack("<III", len(data) | 0x80000000, 0, 0) + data


def days(stamp):
    """A date as the format stores it: days since 1899-12-30, the time as the fraction."""
    if isinstance(stamp, datetime.datetime):
        delta = stamp - datetime.datetime(1899, 12, 30)
        return delta.days + delta.seconds / 86400.0
    return float((stamp - datetime.date(1899, 12, 30)).days)


def fixed_bytes(kind, value):
    if kind == INT:
        return struct.pack("<h", value)
    if kind == LONG:
        return struct.pack("<i", value)
    if kind == SINGLE:
        return struct.pack("<f", value)
    if kind == DOUBLE:
        return struct.pack("<d", value)
    if kind == MONEY:
        return struct.pack("<q", round(value * 10000))
    if kind == DATETIME:
        return struct.pack("<d", days(value))
    raise ValueError(kind)


def var_bytes(kind, value):
    if kind == TEXT:
        return text_bytes(value)
    if kind == MEMO:
        return memo_bytes(value)
    raise ValueError(kind)


class Table:
    def __init__(self, name, columns, rows, system=False):
        self.name, self.columns, self.rows, self.system = name, columns, rows, system
        self.fixed = [i for i, (_, kind, _) in enumerate(columns) if kind in FIXED_SIZE]
        self.var = [i for i, (_, kind, _) in enumerate(columns) if kind not in FIXED_SIZE]

    def fixed_offset(self, index):
        return sum(FIXED_SIZE[self.columns[i][1]] for i in self.fixed if i < index)

    def row_bytes(self, values):
        """One row: column count, fixed part, variable part, their offsets backwards, the
        count of variable columns and the mask of columns that hold a value."""
        count = len(self.columns)
        out = bytearray(struct.pack("<H", count))
        for i in self.fixed:
            kind, value = self.columns[i][1], values[i]
            out += (b"\0" * FIXED_SIZE[kind]) if value is None else fixed_bytes(kind, value)
        offsets = []
        for i in self.var:
            offsets.append(len(out))
            if values[i] is not None:
                out += var_bytes(self.columns[i][1], values[i])
        if self.var:
            out += struct.pack("<H", len(out))
            for offset in reversed(offsets):
                out += struct.pack("<H", offset)
            out += struct.pack("<H", len(self.var))
        mask = bytearray((count + 7) // 8)
        for i, value in enumerate(values):
            if value is not None:
                mask[i // 8] |= 1 << (i % 8)
        return bytes(out + mask)

    def definition_page(self, usage_row):
        page = bytearray(PAGE)
        page[0:2] = bytes([PAGE_TABLE, 0x01])
        struct.pack_into("<I", page, 16, len(self.rows))
        page[40] = 0x53 if self.system else 0x4E
        struct.pack_into("<HHH", page, 41, len(self.columns), len(self.var), len(self.columns))
        struct.pack_into("<II", page, 47, 0, 0)  # no indexes
        struct.pack_into("<I", page, 55, (USAGE_PAGE << 8) | usage_row)
        struct.pack_into("<I", page, 59, (USAGE_PAGE << 8) | (usage_row + 1))
        at = 63
        for number, (_, kind, size) in enumerate(self.columns):
            entry = bytearray(25)
            entry[0] = kind
            fixed = kind in FIXED_SIZE
            struct.pack_into("<HHH", entry, 5, number, 0 if fixed else self.var.index(number),
                             number)
            entry[15] = 0x03 if fixed else 0x02  # fixed length, may be empty
            struct.pack_into("<H", entry, 21, self.fixed_offset(number) if fixed else 0)
            struct.pack_into("<H", entry, 23, FIXED_SIZE[kind] if fixed else size)
            page[at:at + 25] = entry
            at += 25
        for name, _, _ in self.columns:
            encoded = name.encode("utf-16-le")
            page[at:at + 2 + len(encoded)] = struct.pack("<H", len(encoded)) + encoded
            at += 2 + len(encoded)
        struct.pack_into("<I", page, 8, at)
        assert at < PAGE, self.name
        return page


def rows_page(owner, rows):
    """A data page: header, the table of row offsets, the rows stacked from the page's end."""
    page = bytearray(PAGE)
    page[0:2] = bytes([PAGE_DATA, 0x01])
    struct.pack_into("<I", page, 4, owner)
    struct.pack_into("<H", page, 12, len(rows))
    end = PAGE
    for number, row in enumerate(rows):
        end -= len(row)
        page[end:end + len(row)] = row
        struct.pack_into("<H", page, 14 + 2 * number, end)
    free = end - (14 + 2 * len(rows))
    assert free >= 0, "rows do not fit one page"
    struct.pack_into("<H", page, 2, free)
    return page


def text(size):
    return (TEXT, size * 2)


def column(name, kind_and_size):
    if isinstance(kind_and_size, tuple):
        return (name, kind_and_size[0], kind_and_size[1])
    return (name, kind_and_size, 0)


D = datetime.date
T = datetime.datetime

CUSTOMER = Table("customer", [
    column("cust_no", text(10)), column("cust_name", text(30)), column("all_name", text(80)),
    column("incaddr", MEMO), column("linkman", text(30)), column("tel1", text(30)),
    column("tel2", text(30)), column("fax", text(30)), column("PostalCode", text(10)),
    column("email", text(60)), column("sales", text(20)), column("ap_user", text(20)),
    column("ed_user", text(20)), column("create_date", text(20)), column("last_date", DATETIME),
], [
    ["S001", "大成五金", "大成五金股份有限公司", "台北市中山區南京東路二段100號", "王大明",
     "02-25112233", "", "02-25112234", "104", "wang@dacheng.com.tw", "業務甲", "admin", None,
     "2026/1/5", T(2026, 1, 5, 9, 30, 15)],
    ["S002", "永昌包裝", "永昌包裝材料有限公司", None, "李美玲", "02-29998877", "0912-345678",
     "", "241", "", "業務乙", None, None, "2026/2/12", None],
    ["S010", "昆山精密", "", "江蘇省昆山市前進東路168號", "", None, None, None, "215300",
     "zhang@kspe.cn", "", "", "", "", T(1999, 12, 31, 23, 59, 59)],
])

QUOMASTER = Table("Quomaster", [
    column("Cust_no", text(10)), column("quotation_number", text(20)),
    column("pay_mode", text(20)), column("pay_condition", text(20)),
    column("consign_mode", text(20)), column("money_type", text(10)),
    column("tax_type", text(10)), column("tax_rate", DOUBLE), column("quotation_date", DATETIME),
    column("availability_date", DATETIME), column("sales", text(20)), column("ap_user", text(20)),
    column("ed_user", text(20)), column("ap_date", DATETIME), column("ed_data", DATETIME),
], [
    ["S001", "Q2026001", "支票", "FOS", "貨運", "NTD", "應稅", 0.05, D(2026, 1, 5), D(2026, 2, 5),
     "業務甲", "admin", "", T(2026, 1, 5, 10, 0, 0), None],
    ["S010", "Q2026002", "電匯", "", "", "RMB", "免稅", 0.0, D(2026, 3, 1), None, None, None, None,
     None, T(2026, 3, 2, 8, 15, 30)],
])

QUODILATE = Table("QuoDilate", [
    column("Cust_no", text(10)), column("quotation_number", text(20)),
    column("serial_number", LONG), column("name_number", text(50)), column("standard", text(50)),
    column("width", SINGLE), column("high", SINGLE), column("length", SINGLE),
    column("amount", DOUBLE), column("price", MONEY), column("totle", MONEY),
    column("ap_user", text(20)), column("ed_user", text(20)), column("ap_date", DATETIME),
], [
    ["S001", "Q2026001", 1, "紙盒 A-100", "三層瓦楞", 10.5, 20.25, 0.1, 1500.0, 12.3456,
     18518.4, "admin", None, T(2026, 1, 5, 10, 5, 0)],
    ["S001", "Q2026001", 2, "塑膠袋", "", None, None, None, -3.0, 0.5, -1.5, "", "", None],
    ["S010", "Q2026002", 1, "鋁片", "0.3mm 厚", 1.0, 2.0, 3.0, 0.25, 1000000.0, 250000.0,
     None, None, D(2026, 3, 1)],
])

TABLES = [CUSTOMER, QUOMASTER, QUODILATE]


def pages_of_rows(table):
    """The table's rows packed into as few data pages as they fill."""
    chunks, chunk, used = [], [], 14
    for row in (table.row_bytes(values) for values in table.rows):
        if chunk and used + len(row) + 2 > PAGE:
            chunks.append(chunk)
            chunk, used = [], 14
        chunk.append(row)
        used += len(row) + 2
    return chunks + [chunk]


def catalogue(definition_pages):
    """MSysObjects: the columns readers bind, one row for itself and one for each table."""
    table = Table("MSysObjects", [
        column("Id", LONG), column("ParentId", LONG), column("Name", text(128)),
        column("Type", INT), column("Flags", LONG), column("LvProp", OLE),
    ], [], system=True)
    system_flags = -0x7FFFFFFE  # 0x80000002 as a signed word
    table.rows.append([2, 0x0F000001, "MSysObjects", 1, system_flags, None])
    for user_table, page in zip(TABLES, definition_pages):
        table.rows.append([page, 0x0F000001, user_table.name, 1, 0, None])
    return table


def usage_map(first_page, count):
    """An inline usage map: type 0, the first page it covers, one bit a page."""
    bits = bytearray((count + 7) // 8 + 1)
    for i in range(count):
        bits[i // 8] |= 1 << (i % 8)
    return struct.pack("<BI", 0, first_page) + bytes(bits)


def free_map(first_page):
    return struct.pack("<BI", 0, first_page) + b"\0\0\0\0"


def write(path):
    """Page 0 the header, page 1 the usage maps, then each table: its definition page and its
    data pages."""
    header = (HERE / "users-cp936.mdb").read_bytes()[:PAGE]
    user_chunks = [pages_of_rows(table) for table in TABLES]
    definition_pages, next_page = [], 2 + 2  # the catalogue takes pages 2 and 3
    for chunks in user_chunks:
        definition_pages.append(next_page)
        next_page += 1 + len(chunks)
    catalog = catalogue(definition_pages)
    usage_rows = []
    pages = [bytearray(header), None]
    for number, (table, chunks) in enumerate(zip([catalog] + TABLES,
                                                 [pages_of_rows(catalog)] + user_chunks)):
        definition_page = len(pages)
        usage_rows += [usage_map(definition_page + 1, len(chunks)), free_map(definition_page + 1)]
        pages.append(table.definition_page(2 * number))
        pages += [rows_page(definition_page, chunk) for chunk in chunks]
    pages[USAGE_PAGE] = rows_page(0, usage_rows)
    pathlib.Path(path).write_bytes(b"".join(bytes(p) for p in pages))


def main():
    """No argument: rewrites the fixture. --lines N PATH: a large file for timing the reader,
    its line table repeated to N rows (not a fixture; never committed)."""
    if len(sys.argv) == 4 and sys.argv[1] == "--lines":
        lines = QUODILATE.rows
        QUODILATE.rows = [list(lines[i % len(lines)]) for i in range(int(sys.argv[2]))]
        for number, row in enumerate(QUODILATE.rows):
            row[1], row[2] = "Q%07d" % (number // 10), number % 10 + 1
        write(sys.argv[3])
    else:
        write(HERE / "quote-tables.mdb")


if __name__ == "__main__":
    main()
