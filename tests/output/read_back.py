"""Reads back what the output floor writes, as an independent reader would, and prints every row
as JSON: for a workbook each cell as [type, value] (n number, s text, d date, null nothing),
the first sheet's frozen cell and whether its first row is bold; for a CSV each row's fields.

    python3 read_back.py xlsx file.xlsx
    python3 read_back.py csv file.csv
"""
import csv
import datetime
import io
import json
import sys


def cell(value):
    if value is None:
        return ["null", None]
    if isinstance(value, bool):
        return ["b", value]
    if isinstance(value, (int, float)):
        return ["n", value]
    if isinstance(value, datetime.datetime):
        return ["d", value.strftime("%Y-%m-%d %H:%M:%S")]
    return ["s", str(value)]


def read_xlsx(path):
    import openpyxl

    sheet = openpyxl.load_workbook(path).active
    return {
        "frozen": sheet.freeze_panes,
        "bold_header": all(c.font.b for c in sheet[1]),
        "rows": [[cell(v) for v in row] for row in sheet.iter_rows(values_only=True)],
    }


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    rows = csv.reader(io.StringIO(text[1:] if text.startswith("\ufeff") else text, newline=""))
    return {"bom": text.startswith("\ufeff"), "rows": list(rows)}


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    result = read_xlsx(path) if kind == "xlsx" else read_csv(path)
    print(json.dumps(result, ensure_ascii=False))
