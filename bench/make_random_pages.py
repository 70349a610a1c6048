#!/usr/bin/env python3
"""Writes PAGES row pages of random words, SIZE bytes each, into DIR (f_00002.htm, ...): the
inputs that test how the word index bounds its memory and output. Words have MIN to MAX
letters (a-z; with --accents also accented letters and some capitals), twelve to a line;
the same arguments give the same pages.

    make_random_pages.py DIR PAGES SIZE [MIN MAX] [--accents]

    make_random_pages.py pages 1 20000000            # one 20 MB page of random words
    make_random_pages.py pages 1 20000000 200 3000   # of very long words
    make_random_pages.py pages 80 1000000 --accents  # 80 pages of 1 MB
"""
import os
import random
import string
import sys


def main():
    arguments = [a for a in sys.argv[1:] if a != "--accents"]
    if len(arguments) not in (3, 5):
        sys.exit(__doc__)
    folder, pages, size = arguments[0], int(arguments[1]), int(arguments[2])
    shortest, longest = (int(arguments[3]), int(arguments[4])) if len(arguments) == 5 else (4, 10)
    letters = string.ascii_lowercase + ("\u00e4\u00f6\u00fc\u00e9\u00df" if "--accents" in sys.argv else "")
    rng = random.Random(1)
    os.makedirs(folder, exist_ok=True)
    for page in range(pages):
        row = page + 2
        lines = ["<pre>", "row =%d  %s" % (row, "-" * 57), "col =1  name = Title", "  ",
                 "random %d" % row]
        written, words = 0, []
        while written < size:
            word = "".join(rng.choice(letters) for _ in range(rng.randint(shortest, longest)))
            if "--accents" in sys.argv and rng.random() < 0.3:
                word = word.capitalize()
            words.append(word)
            written += len(word) + 1
            if len(words) == 12:
                lines.append(" ".join(words))
                words = []
        lines.append(" ".join(words))
        lines.append("</pre>")
        with open(os.path.join(folder, "f_%05d.htm" % row), "w", encoding="utf-8") as out:
            out.write("\n".join(lines))


if __name__ == "__main__":
    main()
