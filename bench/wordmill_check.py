#!/usr/bin/env python3
"""Checks a word index written by wordmill_index: every link of its pages leads to a file
that exists and, for "#name", to an element of that id; then asks the search box a few
queries in headless Chromium from file:// ("index.htm?q=...") and prints what it found.

    wordmill_check.py HTM_OUT [QUERY ...] [--dblclick WORD ...] [--dblclick-sample]

--dblclick WORD double-clicks WORD as a reader does, on the first page copy (page_*.htm)
that holds it (case ignored), in headless Chromium from file:// driven over the DevTools
protocol on a pipe (--remote-debugging-pipe: no websocket module needed). The mouse is
pressed twice on the word's first letter or digit; Chromium selects what it takes for the
word and the page's script goes to a word page. The check prints what was selected and
where the page went, and fails unless that is the line of a word on a word page, whose
link leads to a page copy, for the first of these that the index holds, folded as the
index folds: the word selected, the text around it up to the spaces, the word's parts,
longest first. Chromium selects of
"2024-03-15" or "ana@example.com" only the part clicked on, of "-12,50" no sign, "don't"
whole.

--dblclick-sample double-clicks a few words of the kinds that went wrong before, those the
pages hold: "\u010da\u0161a", "M\u00fcller", "Stra\u00dfe", "the", "2.0", the first
signed amount, and the longest word if it has more than 250 letters (its word page's name
is cut and ends in a hash).

Exits 1 when a link is broken, a query finds nothing or a double-click fails.
"""
import glob
import html
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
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
    summary = re.search(r'<p id="summary">(.*?)</p>', dom)
    results = re.findall(r'<li><a href="([^"]*)">([^<]*)</a>', dom)
    marked = re.findall(r"<mark>([^<]*)</mark>", dom)
    ok = True
    for link, _ in results:
        file_part = urllib.parse.unquote(re.split(r"[?#]", html.unescape(link))[0])
        ok = ok and os.path.isfile(os.path.join(folder, file_part))
    found = html.unescape(re.sub(r"<[^>]+>", "", summary.group(1))) if summary else "(no summary)"
    first = results[0][1] if results else "-"
    print("query %-22r %-14s first: %s; marked: %s%s" % (
        query, found, first, ", ".join(sorted(set(marked))[:4]), "" if ok else "; BROKEN LINK"))
    return ok and bool(results)


class Browser:
    """Headless Chromium driven over the DevTools protocol on a pipe: the requests go in on
    its file descriptor 3 and the answers and events come out on 4, each message JSON
    ended by a NUL."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="wordmill_check_")
        to_read, self.to_browser = os.pipe()
        self.from_browser, from_write = os.pipe()

        def on_fds_3_and_4():
            ends = os.dup(to_read), os.dup(from_write)
            os.dup2(ends[0], 3)
            os.dup2(ends[1], 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu",
             "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
             "--window-size=1200,900", "about:blank"],
            preexec_fn=on_fds_3_and_4, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_read)
        os.close(from_write)
        self.pending = b""
        self.events = []
        self.last_id = 0
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page.enable", "Runtime.enable"):
            self.call(domain, session=self.session)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _message(self, deadline):
        while b"\0" not in self.pending:
            left = deadline - time.time()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                return None
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium quit")
            self.pending += chunk
        message, _, self.pending = self.pending.partition(b"\0")
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.last_id += 1
        request = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.time() + 60
        while True:
            message = self._message(deadline)
            if message is None:
                raise RuntimeError("no answer to " + method)
            if message.get("id") != self.last_id:
                self.events.append(message)
            elif "error" in message:
                raise RuntimeError("%s: %s" % (method, message["error"]))
            else:
                return message["result"]

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def evaluate(self, expression):
        answer = self.page("Runtime.evaluate", {"expression": expression,
                                                "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in answer:
            raise RuntimeError("script failed: %s" % answer["exceptionDetails"])
        return answer["result"].get("value")

    def wait_for(self, method, seconds):
        """The first event METHOD of the page, from those already come in or coming within
        SECONDS; None if none comes."""
        deadline = time.time() + seconds
        while True:
            for index, event in enumerate(self.events):
                if event.get("method") == method and event.get("sessionId") == self.session:
                    return self.events.pop(index)
            message = self._message(deadline)
            if message is None:
                return None
            self.events.append(message)

    def open(self, address):
        self.events = []
        self.page("Page.navigate", {"url": address})
        if not self.wait_for("Page.loadEventFired", 30):
            raise RuntimeError("%s did not load" % address)


def fold(text):
    """The fold of the search box's script: case folded, compatibility forms spelled out,
    accents and strokes dropped."""
    text = unicodedata.normalize("NFKD", text.upper().lower())
    text = unicodedata.normalize("NFC", re.sub("[\u0300-\u036f]", "", text))
    strokes = str.maketrans("\u0142\u0111\u00f8\u0127\u0167", "ldoht")
    return text.replace("\u03c2", "\u03c3").translate(strokes)


PRE = re.compile(r"<pre>\r?\n(.*?)</pre>", re.S)


def page_lines(text):
    """The text lines of a page copy's <pre>, numbered from 1."""
    found = PRE.search(text)
    if not found:
        return []
    plain = html.unescape(re.sub(r"<[^>]*>", "", found.group(1)))
    return list(enumerate(plain.split("\n"), 1))


def word_pattern(word):
    # Letters, digits and marks around it make it part of a longer word.
    return re.compile(r"(?<![^\W_])" + re.escape(word) + r"(?![^\W_])", re.I)


def page_holding(folder, word):
    """The first page copy (by name) that holds WORD, the line, where in the line's text
    (in UTF-16 units, as the browser counts) the word's first letter or digit is, and the
    run of text around the word up to the spaces."""
    pattern = word_pattern(word)
    for path in sorted(glob.glob(os.path.join(folder, "page_*.htm"))):
        with open(path, encoding="utf-8", errors="replace") as page:
            text = page.read()
        if not pattern.search(html.unescape(text)):
            continue
        for number, line in page_lines(text):
            found = pattern.search(line)
            if found:
                text = found.string
                before = text[:found.start()] + re.match(r"[\W_]*", found.group()).group()
                run = re.search(r"\S*$", text[:found.start()]).group() + \
                    re.match(r"\S*", text[found.start():]).group()
                return (os.path.basename(path), int(number),
                        len(before.encode("utf-16-le")) // 2, run)
    return None


# Scrolls to letter AT (in UTF-16 units) of line LINE (from 1) of the copy's <pre> and
# answers a point in its left half (a click in the right half puts the caret after it, and
# may pick the next word).
FIND_LETTER = """(() => {
  const pre = document.querySelector("pre");
  const lines = pre.textContent.split("\\n");
  let at = %d + lines.slice(0, %d - 1).reduce((sum, l) => sum + l.length + 1, 0), node;
  const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
  while ((node = walker.nextNode()) && at >= node.length) at -= node.length;
  if (!node) return null;
  const letter = document.createRange();
  letter.setStart(node, at);
  letter.setEnd(node, at + 1);
  let box = letter.getBoundingClientRect();
  window.scrollBy(box.left - innerWidth / 2, box.top - innerHeight / 2);
  box = letter.getBoundingClientRect();
  document.addEventListener("dblclick",
      () => console.log("wordmill-check selected: " + getSelection()), true);
  return [box.left + box.width / 4, box.top + box.height / 2];
})()"""


def double_click(browser, x, y):
    for kind, count in (("mousePressed", 1), ("mouseReleased", 1),
                        ("mousePressed", 2), ("mouseReleased", 2)):
        browser.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                  "button": "left", "clickCount": count})


def selection_and_errors(browser):
    selected, errors = None, []
    for event in browser.events:
        params = event.get("params", {})
        if event.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", "")) for a in params.get("args", []))
            if text.startswith("wordmill-check selected: "):
                selected = text[len("wordmill-check selected: "):]
        elif event.get("method") == "Runtime.exceptionThrown":
            errors.append(params["exceptionDetails"].get("exception", {}).get(
                "description", params["exceptionDetails"].get("text")))
    return selected, errors


def key_of(text):
    return re.sub(r"^(?:[^\w+-]|_)+|[\W_]+$", "", fold(text))


def keys_of(selected, run):
    """The words a double-click on SELECTED in RUN (the text around it up to the spaces)
    may open, as the page's script looks them up: the word selected, which the index may
    not hold ("12,50" selected of "-12,50"), the run, and the word's parts, longest first."""
    parts = sorted(re.findall(r"[^\W_]+", key_of(selected)), key=len, reverse=True)
    return [key for key in [key_of(selected), key_of(run)] + parts if key]


def word_page_lists(folder, address, keys, clicked):
    """Whether ADDRESS ("i_-N.htm#name") is the line of the first of KEYS that the index
    holds, on a word page, and leads to a page copy; a reason if not."""
    name, _, section = address.partition("#")
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return "%s does not exist" % name
    with open(path, encoding="utf-8") as page:
        text = page.read()
    found = re.search(r'<p id="%s"><a href="([^"#]*)[^"]*">([^<]*)</a>' % re.escape(section),
                      text)
    if not found:
        return "%s has no line %s" % (name, section)
    key = fold(html.unescape(found.group(2)))
    if key not in keys or any(holds_word(folder, k) for k in keys[:keys.index(key)]):
        return "%s#%s is the line of %r, not the word of %r" % (name, section, key, keys)
    if not os.path.isfile(os.path.join(folder, urllib.parse.unquote(found.group(1)))):
        return "the word's line leads to %s, which does not exist" % found.group(1)
    return None


def holds_word(folder, key):
    """Whether the search box's word list holds KEY."""
    prefix = "".join(list(key)[:2])
    lists = os.path.join(folder, "search", "w_%s.js" % safe_name(prefix))
    if not os.path.isfile(lists):
        return False
    with open(lists, encoding="utf-8") as words:
        return '["%s",' % key.replace("\\", "\\\\").replace('"', '\\"') in words.read()


def safe_name(text):
    return "".join(c if re.match("[a-z0-9]$", c) else
                   ("_%04x" % ord(c) if ord(c) <= 0xffff else "__%06x" % ord(c)) for c in text)


def check_double_click(browser, folder, word):
    held = page_holding(folder, word)
    if not held:
        print("dblclick %r: no page copy holds it" % word)
        return False
    clicked, line, letter, run = held
    browser.open("file://%s/%s" % (os.path.abspath(folder), urllib.parse.quote(clicked)))
    spot = browser.evaluate(FIND_LETTER % (letter, line))
    if not spot:
        print("dblclick %r: not found on line %d of %s" % (word, line, clicked))
        return False
    browser.events = []
    double_click(browser, spot[0], spot[1])
    went = browser.wait_for("Page.loadEventFired", 10)
    selected, errors = selection_and_errors(browser)
    address = browser.evaluate("location.href") if went else None
    shown = (word if len(word) <= 40 else word[:20] + "...(%d letters)" % len(word))
    prefix = "file://%s/" % urllib.parse.quote(os.path.abspath(folder))
    problem = None
    if errors:
        problem = "script error: " + "; ".join(errors)
    elif not address:
        problem = "the page went nowhere"
        if selected and not any(holds_word(folder, k) for k in keys_of(selected.strip(), run)):
            problem += " (the index holds none of %r)" % keys_of(selected.strip(), run)
    elif not address.startswith(prefix):
        problem = "went out of the index"
    elif not selected:
        problem = "nothing was selected"
    else:
        # The browser picks the word: in "2024-03-15" or "ana@example.com" a part of it.
        target = urllib.parse.unquote(address[len(prefix):])
        problem = word_page_lists(folder, target, keys_of(selected.strip(), run), clicked)
    if selected and len(selected) > 40:
        selected = selected[:20] + "...(%d letters)" % len(selected)
    print("dblclick %r on %s line %d: selected %r, went to %s: %s" % (
        shown, clicked, line, selected, address and address.rpartition("/")[2][:60] or "-",
        problem or "the word's line, leading to a page copy"))
    return problem is None


def sample_words(folder):
    """Words for --dblclick-sample that the pages hold: accented ones, a plain one, a
    decimal, a signed amount, and the longest word written if it has more than 250
    letters."""
    words = ["\u010da\u0161a", "M\u00fcller", "Stra\u00dfe", "the", "2.0"]
    amount = re.compile(r"(?<![^\s>])[-+][0-9]+[,.][0-9]+(?![^\s<])")
    for path in sorted(glob.glob(os.path.join(folder, "page_*.htm"))):
        with open(path, encoding="utf-8", errors="replace") as page:
            found = amount.search(page.read())
        if found:
            words.append(found.group())
            break
    longest = ""
    for path in glob.glob(os.path.join(folder, "search", "w_*.js")):
        with open(path, encoding="utf-8") as lists:
            for written in re.findall(r'^\S*\["[^"]*","([^"]{251,})"', lists.read(), re.M):
                if len(written) > len(longest):
                    longest = written
    return [word for word in words + [longest] if word and page_holding(folder, word)]


def main():
    # By hand, not argparse: a query may begin with "-" ("-12,50").
    folder, queries, words = None, [], []
    arguments = iter(sys.argv[1:])
    for argument in arguments:
        if argument == "--dblclick":
            words.append(next(arguments, ""))
        elif argument == "--dblclick-sample":
            words.append(None)
        elif folder is None:
            folder = argument
        else:
            queries.append(argument)
    if folder is None or "" in words:
        sys.exit(__doc__)
    good = check_links(folder)
    for query in queries:
        good = ask(folder, query) and good
    if words:
        words = [w for w in words if w] + (sample_words(folder) if None in words else [])
        browser = Browser()
        try:
            for word in words:
                good = check_double_click(browser, folder, word) and good
        finally:
            browser.close()
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
