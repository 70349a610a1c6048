#!/usr/bin/env python3
"""Checks a word index written by wordmill_index: every link of its pages leads to a file
that exists and, for "#name", to an element of that id; then asks the search box a few
queries in headless Chromium from file:// ("index.htm?q=...") and prints what it found.

    wordmill_check.py HTM_OUT [QUERY ...]

Exits 1 when a link is broken or a query finds nothing.
"""
import html
import os
import re
import subprocess
import sys
import urllib.parse

LINK = re.compile(rb'(?:href|src)="([^"]*)"')
ID = re.compile(rb'\sid="?([^" >]+)')


def ids_of(path, cache):
    if path not in cache:
        with open(path, "rb") as page:
            cache[path] = set(ID.findall(page.read()))
    return cache[path]


def check_links(folder):
    checked = broken = 0
    ids = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".htm"):
            continue
        with open(os.path.join(folder, name), "rb") as page:
            links = LINK.findall(page.read())
        for link in links:
            target = html.unescape(link.decode("utf-8"))
            if target.startswith(("http:", "https:")):
                continue
            checked += 1
            file_part, _, fragment = target.partition("#")
            path = os.path.join(folder, urllib.parse.unquote(file_part)) if file_part else \
                os.path.join(folder, name)
            if not os.path.isfile(path) or (
                    fragment and fragment.encode() not in ids_of(path, ids)):
                broken += 1
                if broken <= 10:
                    print("broken link in %s: %s" % (name, target))
    print("links checked: %d, broken: %d" % (checked, broken))
    return broken == 0


def ask(folder, query):
    address = "file://%s/index.htm?q=%s" % (os.path.abspath(folder), urllib.parse.quote(query))
    dom = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                          "--dump-dom", "--virtual-time-budget=10000", address],
                         capture_output=True, text=True, timeout=300).stdout
    summary = re.search(r'<p id="summary">([^<]*)</p>', dom)
    results = re.findall(r'<li><a href="([^"]*)">([^<]*)</a>', dom)
    marked = re.findall(r"<mark>([^<]*)</mark>", dom)
    ok = True
    for link, _ in results:
        file_part = urllib.parse.unquote(html.unescape(link).partition("#")[0])
        ok = ok and os.path.isfile(os.path.join(folder, file_part))
    found = summary.group(1) if summary else "(no summary)"
    first = results[0][1] if results else "-"
    print("query %-22r %-14s first: %s; marked: %s%s" % (
        query, found, first, ", ".join(sorted(set(marked))[:4]), "" if ok else "; BROKEN LINK"))
    return ok and bool(results)


def main():
    folder = sys.argv[1]
    good = check_links(folder)
    for query in sys.argv[2:]:
        good = ask(folder, query) and good
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
