#!/usr/bin/env python3
"""Writes COUNT row pages, as the index hand-off makes them, into DIR (f_00002.htm, ...).

The text is what the machine holds: the licences in /usr/share/common-licenses, the
packages' copyright files, the manual pages (their troff markup dropped), and every
twentieth row a generated note in Croatian, Czech, Polish or German with dates, amounts,
versions and e-mail addresses. The same COUNT gives the same pages on the same machine.

    make_pages.py DIR COUNT
"""
import glob
import gzip
import html
import os
import random
import re
import sys

DASHES = "-" * 57
MAX_DOCUMENT = 48 << 10


def licence_texts():
    for path in sorted(glob.glob("/usr/share/common-licenses/*")):
        if os.path.isfile(path):
            yield os.path.basename(path), open(path, encoding="utf-8", errors="replace").read()


def copyright_texts():
    for path in sorted(glob.glob("/usr/share/doc/*/copyright")):
        yield path.split("/")[-2] + " copyright", open(path, encoding="utf-8",
                                                       errors="replace").read()


TROFF_TEXT_MACROS = {"SH", "SS", "B", "I", "BR", "RB", "IR", "RI", "BI", "IB", "TP", "IP",
                     "Nm", "Nd", "Sh", "Ss", "Fl", "Ar", "Pa", "Xr", "It", "Dt"}
TROFF_ESCAPE = re.compile(r"\\f[BIRP1-4]|\\f\(..|\\f\[[^]]*\]|\\\(..|\\\[[^]]*\]|\\[&|^%]|\\s[-+]?\d")


def troff_to_text(source):
    lines = []
    for line in source.splitlines():
        if line.startswith((".\\\"", "'\\\"", ".\\}")):
            continue
        if line.startswith((".", "'")):
            parts = line[1:].split(None, 1)
            if not parts or parts[0] not in TROFF_TEXT_MACROS or len(parts) < 2:
                continue
            line = parts[1].replace('"', "")
        line = TROFF_ESCAPE.sub("", line).replace("\\-", "-").replace("\\e", "\\")
        lines.append(line)
    return "\n".join(lines)


def manual_texts():
    for path in sorted(glob.glob("/usr/share/man/**/*.gz", recursive=True)):
        try:
            source = gzip.open(path).read().decode("utf-8", errors="replace")
        except (OSError, EOFError):
            continue
        name = os.path.basename(path)[:-3]
        language = path.split("/")[4]
        title = name if language.startswith("man") else name + " (" + language + ")"
        yield title, troff_to_text(source)


NOTE_WORDS = {
    "hr": "čaša kuća šećer žena đak ćevapi račun sastanak ponedjeljak utorak sutra plaćeno "
          "dogovor putovanje Zagreb Split Dubrovnik ljeto škola učiteljica knjiga",
    "cs": "čaša řeka příliš žluťoučký kůň úpěl ďábelské ódy schůzka faktura zaplaceno "
          "Praha Brno středa čtvrtek dovolená škola účet",
    "pl": "zażółć gęślą jaźń łódź źdźbło spotkanie faktura zapłacono Kraków Gdańsk "
          "środa czwartek urlop szkoła rachunek książka",
    "de": "Müller Straße Größe Übung Äpfel schön Besprechung Rechnung bezahlt Mittwoch "
          "Donnerstag Urlaub Schule Konto München Köln Fußball",
}


def note_text(rng, number):
    language = rng.choice(sorted(NOTE_WORDS))
    words = NOTE_WORDS[language].split()
    lines = []
    for _ in range(rng.randint(3, 12)):
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 14)))
        extra = rng.randint(0, 5)
        if extra == 0:
            line += " %04d-%02d-%02d" % (rng.randint(2019, 2027), rng.randint(1, 12),
                                          rng.randint(1, 28))
        elif extra == 1:
            line += " -%d,%02d EUR" % (rng.randint(1, 999), rng.randint(0, 99))
        elif extra == 2:
            line += " v%d.%d.%d" % (rng.randint(0, 9), rng.randint(0, 20), rng.randint(0, 9))
        elif extra == 3:
            line += " %s@example.com" % rng.choice(["ana", "petr", "jan", "uwe", "ivana"])
        lines.append(line)
    return "note %d %s" % (number, language), "\n".join(lines)


def page(row, cells):
    out = ['<!DOCTYPE HTML=HTML PUBLIC=PUBLIC "-//W3C//DTD HTML 4.0 TRANSITIONAL//EN"='
           '"-//W3C//DTD HTML 4.0 Transitional//EN">', "<html>", "<head>",
           '<meta http-equiv="Content-Type" content="text/html; charset=utf-8">', "</head>",
           "<body>", "<pre>"]
    for column, (name, text) in enumerate(cells, 1):
        out.append("row =%d  %s" % (row, DASHES))
        out.append("col =%d  name = %s" % (column, name))
        out.append(" ")
        for line in text.splitlines() or [""]:
            line = line.strip()
            out.append(html.escape(line, quote=False) if line else " ")
    out += ["</pre>", "</body>", "</html>"]
    return "\r\n".join(out) + "\r\n"


def sources():
    yield from licence_texts()
    yield from copyright_texts()
    yield from manual_texts()


def main():
    directory, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(directory, exist_ok=True)
    rng = random.Random(count)
    documents = sources()
    row = 2
    # Past the machine's texts, they come round again.
    while row < count + 2:
        if row % 20 == 0:
            title, text = note_text(rng, row)
        else:
            try:
                title, text = next(documents)
            except StopIteration:
                documents = sources()
                continue
            text = text[:MAX_DOCUMENT]
        cells = [("Title", title), ("Notes", text), ("Tags", "")]
        with open(os.path.join(directory, "f_%05d.htm" % row), "w", encoding="utf-8",
                  newline="") as out:
            out.write(page(row, cells))
        row += 1


if __name__ == "__main__":
    main()
