#!/usr/bin/env python3
"""Prints the bytes each query makes the search box of a word index load, as its script
loads them: search.js, the word lists of its words' beginnings, the postings files those
lists name (of the inflected forms too), and the page lists of the first 50 results; then
the median and the largest.

    wordmill_query_bytes.py HTM_OUT QUERY ...
"""
import os
import re
import statistics
import sys
import unicodedata

LAST = "0123456789abcdefghijklmnopqrstuv"
LEADING = "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz_$"


def fold(text):
    text = unicodedata.normalize("NFKD", text.upper().lower())
    return unicodedata.normalize("NFC", re.sub("[\u0300-\u036f]", "", text))


def safe_name(text):
    return "".join(c if re.match("[a-z0-9]$", c) else
                   ("_%04x" % ord(c) if ord(c) <= 0xffff else "__%06x" % ord(c)) for c in text)


def pages_of(coded):
    numbers, value = [], 0
    for c in coded:
        if c in LAST:
            numbers.append(value * 32 + LAST.index(c))
            value = 0
        else:
            value = value * 32 + LEADING.index(c)
    pages, page, at = [], 0, 0
    while at + 2 < len(numbers):
        page += numbers[at]
        pages.append((page, numbers[at + 1]))
        at += 3 + numbers[at + 2]
    return pages


def main():
    folder, queries = sys.argv[1], sys.argv[2:]
    size = lambda name: os.path.getsize(os.path.join(folder, "search", name))
    totals = []
    for query in queries:
        loaded = {"search.js"}
        found = None
        for word in re.findall(r"[\w.@-]+", fold(query)):
            word = word.strip(".-")
            if not word:
                continue
            lists = "w_%s.js" % safe_name(word[:2])
            if not os.path.exists(os.path.join(folder, "search", lists)):
                continue
            loaded.add(lists)
            text = open(os.path.join(folder, "search", lists), encoding="utf-8").read()
            entry = re.search(r'^\["%s","[^"]*",\d+,\d+,\d+,(\d+)(?:,"([^"]*)")?' %
                              re.escape(word), text, re.M)
            if not entry:
                continue
            stems = set([word] + (entry.group(2) or "").split())
            shards = {entry.group(1)}
            for other in re.finditer(r'^\["([^"]*)","[^"]*",\d+,\d+,\d+,(\d+),"([^"]*)"', text,
                                     re.M):
                if stems & set([other.group(1)] + other.group(3).split()):
                    shards.add(other.group(2))
            pages = set()
            for shard in shards:
                loaded.add("p%s.js" % shard)
                postings = open(os.path.join(folder, "search", "p%s.js" % shard),
                                encoding="utf-8").read()
                coded = re.search(r'^\["%s","([^"]*)"' % re.escape(word), postings, re.M)
                if coded:
                    pages |= {p for p, _ in pages_of(coded.group(1))}
            found = pages if found is None else found & pages
        for page in sorted(found or [])[:50]:
            loaded.add("g%d.js" % (page // 40))
        total = sum(size(name) for name in loaded if os.path.exists(
            os.path.join(folder, "search", name)))
        totals.append(total)
        print("%-32r %5d files %9d bytes" % (query, len(loaded), total))
    print("median %d bytes, largest %d bytes" % (statistics.median(totals), max(totals)))


if __name__ == "__main__":
    main()
