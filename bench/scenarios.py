#!/usr/bin/env python3
"""Runs the whole-program benchmark scenarios and the micro-benchmarks, and prints one table.

Every scenario drives the release build through script input (standard input a pipe: every
byte a key, typed lines end at a line feed) on a generated table, a few times, and takes the
median. Its baseline runs in the same pass on the same files, so that the ratio holds on a
busy machine. Peak memory is the largest resident set of the program in the scenario's runs.

    python3 bench/scenarios.py --build build-release [--rows 1000000] [--runs 3] [--only open,save]
        [--keep-listing]

The directory of table names for the listing sort takes long to make; --keep-listing reuses
the one an earlier pass made (its program files are installed again).
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

PROGRAM = "www.bench"  # the site rule wants "www." in the program's name
# First screens, code page 1250 typed as a number, the main menu's chooser, its typed entry 1.
START = b"11" b"3" b"1\n"
OPEN_TABLE = START + b"1" b"3" b"1\n"
HAND_OFF_ROWS = (100000,)
ROW_PAGE = re.compile(r"f_[0-9]{5,}\.htm$")  # a row page of the index hand-off
LISTING_NAMES = 400001
SCENARIOS = ("open", "frame", "insert", "delete", "edit", "row-commands", "columns", "calendar",
             "undo", "redo", "save", "calendar-save", "sort", "hand-off", "in-a-row")
# Changes in a row: a session makes this many changes, another one; each change costs the
# difference of the two sessions over the changes between them, as a user meets it (kept
# versions for undo, the space they free, the end of the program included).
IN_A_ROW = 6
# The grid's row commands, each a key on the row under the cursor: copy below, move up,
# move down, copy to the top.
ROW_COMMANDS = ((b"=", "copy below"), (b"q", "move up"), (b"a", "move down"),
                (b"*", "copy to the top"))
DURABLE_COPY = "dd bs=1M conv=fsync of wrk_01.txt"
REWRITE_GOAL = 1.2
CALENDAR_YEARS = range(2021, 2031)  # ten calendars, a note under every day


class ProgramRun:
    """One run of the program on piped input; its output is read as it comes.

    The program runs under peak_rss, which writes its own peak memory (see bench/peak_rss.cc).
    """

    def __init__(self, directory, env, launcher):
        self.peak_file = os.path.join(directory, "peak_rss.tmp")
        self.started = time.perf_counter()
        self.process = subprocess.Popen(
            [launcher, self.peak_file, "./" + PROGRAM], cwd=directory, env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.output = bytearray()
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            data = self.process.stdout.read1(1 << 16)
            with self.changed:
                if not data:
                    self.changed.notify_all()
                    return
                self.output += data
                # Only the tail is searched for prompts; the rest need not be kept.
                if len(self.output) > (1 << 20):
                    del self.output[: len(self.output) - (1 << 16)]
                self.changed.notify_all()

    def send(self, keys):
        self.process.stdin.write(keys)
        self.process.stdin.flush()

    def await_text(self, text, timeout=1800):
        deadline = time.monotonic() + timeout
        with self.changed:
            while text not in self.output:
                if self.process.poll() is not None and not self.reader.is_alive():
                    raise RuntimeError("the program ended before %r" % text)
                if not self.changed.wait(max(deadline - time.monotonic(), 0.01)):
                    if time.monotonic() > deadline:
                        raise RuntimeError("no %r in the output" % text)
            del self.output[:]

    def finish(self):
        """Ends the input and waits for the program; returns (end time, peak RSS in KiB)."""
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.process.wait()
        ended = time.perf_counter()
        self.reader.join()
        if self.process.returncode != 3:  # 3: the input ended, as every scenario ends
            raise RuntimeError("the program ended with status %d" % self.process.returncode)
        with open(self.peak_file) as f:
            peak = int(f.read())
        os.remove(self.peak_file)
        return ended, peak


def timed(command, cwd):
    started = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, shell=isinstance(command, str),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - started


class Bench:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.rows = args.rows
        self.runs = args.runs
        self.work = os.path.abspath(args.work or os.path.join(self.build, "bench-work"))
        self.table_dir = os.path.join(self.work, "table")
        self.listing_dir = os.path.join(self.work, "listing")
        self.hand_off_dirs = {rows: os.path.join(self.work, "hand_off_%d" % rows)
                              for rows in HAND_OFF_ROWS}
        self.only = set(args.only.split(",")) if args.only else None
        self.keep_listing = args.keep_listing
        self.results = []
        self.micro_results = {}

    # --- set-up ---------------------------------------------------------------------------

    def install(self, directory):
        os.makedirs(directory, exist_ok=True)
        shutil.copy(os.path.join(self.build, "vorkal_free_01_007"),
                    os.path.join(directory, PROGRAM))
        shutil.copy(os.path.join(self.build, "convertcp"), os.path.join(directory, "convertcp"))
        with open(os.path.join(directory, "ad.htm"), "w") as page:
            page.write("<html><body><p>Notes in a table.</p></body></html>\n")
        # The editor writes a new cell text, then the moment it ended.
        editor = os.path.join(directory, "fake_editor")
        with open(editor, "w") as script:
            # A line more each time, so that every edit of a session changes the cell.
            script.write("#!/bin/sh\nprintf 'edited in the benchmark\\r\\n' >> \"$1\"\n"
                         "date +%s.%N > editor_ended.txt\n")
        os.chmod(editor, 0o755)
        # Start-up wants a word-index program; the hand-off starts it detached. A stand-in
        # that ends at once keeps the index work out of the measured runs.
        index_program = os.path.join(directory, "wordmill_bench")
        with open(index_program, "w") as script:
            script.write("#!/bin/sh\nexit 0\n")
        os.chmod(index_program, 0o755)

    def env(self, directory):
        return {
            "PATH": "/usr/bin:/bin",
            "HOME": directory,
            "TERM": "xterm",
            "COLUMNS": "80",
            "LINES": "25",
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "VORKAL_AD_URL": "file://" + os.path.join(directory, "ad.htm"),
            "EDITOR": "./fake_editor",
        }

    def listing_names(self):
        """The table names of the listing sort, out of order and in mixed case, as a
        directory lists them."""
        for number in range(LISTING_NAMES):
            key = (number * 2654435761) % 1000003
            yield "%s_Notes_%07d.csv" % ("Plan" if number % 3 else "plan", key)

    def listing_is_whole(self):
        return os.path.isdir(self.listing_dir) and all(
            os.path.exists(os.path.join(self.listing_dir, name))
            for name in self.listing_names())

    def prepare(self):
        kept = None
        if self.keep_listing and self.wanted("sort") and self.listing_is_whole():
            kept = self.work + ".listing"
            shutil.rmtree(kept, ignore_errors=True)
            os.rename(self.listing_dir, kept)
        if os.path.isdir(self.work):
            shutil.rmtree(self.work)
        if kept:
            os.makedirs(self.work)
            os.rename(kept, self.listing_dir)
        self.install(self.table_dir)
        subprocess.run([os.path.join(self.build, "make_table"), str(self.rows), "4", "1250",
                        os.path.join(self.table_dir, "bench.csv")], check=True)
        for rows, directory in self.hand_off_dirs.items():
            if self.wanted("hand-off"):
                self.install(directory)
                subprocess.run([os.path.join(self.build, "make_table"), str(rows), "4", "1250",
                                os.path.join(directory, "bench.csv"), "--no-calendar"],
                               check=True)
        if not self.wanted("sort"):
            return
        self.install(self.listing_dir)
        if kept:
            return
        print("making %d table names for the listing sort ..." % LISTING_NAMES, file=sys.stderr)
        for name in self.listing_names():
            os.close(os.open(os.path.join(self.listing_dir, name), os.O_CREAT | os.O_WRONLY))

    # --- measuring ------------------------------------------------------------------------

    def program(self, directory=None):
        directory = directory or self.table_dir
        return ProgramRun(directory, self.env(directory), os.path.join(self.build, "peak_rss"))

    def record(self, name, times, baseline_times, baseline_name, peaks, goal):
        median = statistics.median(times) if times else None
        base = statistics.median(baseline_times) if baseline_times else None
        ratio = median / base if median is not None and base else None
        self.results.append({
            "scenario": name, "median_s": median, "baseline": baseline_name,
            "baseline_s": base, "ratio": ratio, "goal": goal,
            "peak_rss_mb": max(peaks) / 1024 if peaks else None})

    def skip(self, name, why):
        self.results.append({"scenario": name, "median_s": None, "baseline": why,
                             "baseline_s": None, "ratio": None, "goal": None,
                             "peak_rss_mb": None})

    def open_scenario(self):
        times, baseline, peaks = [], [], []
        files = ["bench.csv", "f_12_1.txt", "f_14_1.txt", "wrk_01.txt"]
        for _ in range(self.runs):
            run = self.program()
            run.send(OPEN_TABLE)
            ended, peak = run.finish()
            times.append(ended - run.started)
            peaks.append(peak)
            copies = " && ".join("cp %s copy_%d.tmp" % (f, i) for i, f in enumerate(files))
            baseline.append(timed(copies, self.table_dir))
            timed("rm -f copy_*.tmp", self.table_dir)
        self.record("open (chooser to first frame)", times, baseline,
                    "cp of the table and 3 work files", peaks, 1.5)

    def durable_copy(self):
        seconds = timed("dd if=wrk_01.txt of=dd_copy.tmp bs=1M conv=fsync", self.table_dir)
        os.remove(os.path.join(self.table_dir, "dd_copy.tmp"))
        return seconds

    def durable_copy_with_backup(self):
        # A deletion first saves the table as "f_<time stamp>.csv": the baseline writes a
        # copy of that too.
        seconds = self.durable_copy()
        backups = [name for name in os.listdir(self.table_dir)
                   if name.startswith("f_") and name.endswith(".csv")]
        if backups:
            seconds += timed("dd if='%s' of=dd_copy.tmp bs=1M conv=fsync" % backups[0],
                             self.table_dir)
            os.remove(os.path.join(self.table_dir, "dd_copy.tmp"))
        return seconds

    def rewrite_scenario(self, name, before, await_text, timed_keys, goal=REWRITE_GOAL,
                         baseline_name=DURABLE_COPY, baseline_run=None):
        """Keys `before` lead to `await_text`; the clock runs from `timed_keys` to the end."""
        baseline_run = baseline_run or self.durable_copy
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            run = self.program()
            run.send(OPEN_TABLE + before)
            run.await_text(await_text)
            started = time.perf_counter()
            run.send(timed_keys)
            ended, peak = run.finish()
            times.append(ended - started)
            peaks.append(peak)
            baseline.append(baseline_run())
            self.remove_backups()
        self.record(name, times, baseline, baseline_name, peaks, goal)

    def forget_unsaved_work(self):
        # A run ends with its change unsaved: the next start would keep that work table as
        # a table file first, and wait for a key after saying so. Every run opens the table
        # file anew, so the marks of the change go.
        marks = os.path.join(self.table_dir, "f_changes.txt")
        if os.path.exists(marks):
            os.remove(marks)

    def remove_backups(self):
        self.forget_unsaved_work()
        # A row deletion first saves the table as "f_<time stamp>.csv".
        for name in os.listdir(self.table_dir):
            if name.startswith("f_") and name.endswith((".csv", ".htm", ".ics")):
                os.remove(os.path.join(self.table_dir, name))

    def reload_table(self):
        # Loading makes the work table from the generated table again.
        run = self.program()
        run.send(OPEN_TABLE)
        run.finish()

    def edit_scenario(self):
        times, baseline, peaks = [], [], []
        row = self.rows // 2
        stamp = os.path.join(self.table_dir, "editor_ended.txt")
        for _ in range(self.runs):
            run = self.program()
            # Jump to the row, Enter to the editing loop, "1" edits the cell; a key for a
            # notice before the editor, if one comes, or else one more frame.
            run.send(OPEN_TABLE + b"7%d\n" % row + b"\n1x")
            ended, peak = run.finish()
            with open(stamp) as f:
                editor_ended = float(f.read())
            os.remove(stamp)
            # The editor's clock is the wall clock; the program's end is taken on it too.
            times.append(time.time() - (time.perf_counter() - ended) - editor_ended)
            peaks.append(peak)
            self.forget_unsaved_work()
            baseline.append(self.durable_copy())
        self.record("edit commit, row %d" % row, times, baseline, DURABLE_COPY, peaks,
                    REWRITE_GOAL)

    def session_seconds(self, keys):
        """One session from the program's start to its end on input `keys`; (seconds, peak)."""
        run = self.program()
        run.send(keys)
        ended, peak = run.finish()
        return ended - run.started, peak

    def in_a_row_scenario(self, name, keys, baseline_run, goal, after_run=None):
        """`keys(n)` makes n changes in one session; the clock runs over whole sessions."""
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            seconds = {}
            for count in (1, IN_A_ROW):
                seconds[count], peak = self.session_seconds(keys(count))
                peaks.append(peak)
                if count == 1:
                    baseline.append(baseline_run())
                if after_run:
                    after_run()
                self.remove_backups()
            times.append((seconds[IN_A_ROW] - seconds[1]) / (IN_A_ROW - 1))
        self.record(name, times, baseline, "the same, beside the sessions", peaks, goal)

    def in_a_row_scenarios(self):
        far = b"%d\n" % (self.rows - 10)
        row = self.rows // 2
        edit = lambda n: OPEN_TABLE + b"7%d\n" % row + b"\n1x" * n
        # Enter leaves the grid that each change ends in; the edit menu, as in the one-change
        # scenarios.
        insert = lambda n: OPEN_TABLE + (b"\n21x\n" + far + b"1\n") * n
        delete = lambda n: OPEN_TABLE + (b"\n22x\n" + far + far) * n
        # Save (9), a key after its result, exit (8), continue editing (1).
        save = lambda n: OPEN_TABLE + b"\n" + b"9x81" * n
        each = ", each of %d in a row" % IN_A_ROW
        self.in_a_row_scenario("edit commit" + each, edit, self.durable_copy, REWRITE_GOAL)
        self.in_a_row_scenario("row insert near the end" + each, insert, self.durable_copy,
                               REWRITE_GOAL)
        self.in_a_row_scenario("row delete near the end" + each, delete,
                               self.durable_copy_with_backup, 1.3)
        self.in_a_row_scenario("save" + each, save, self.durable_copies_of_a_save, 2.0,
                               after_run=self.remove_pages)

    def durable_copies_of_a_save(self):
        # What the session of one save wrote: the work table in UTF-8, the table file, its
        # page, the calendar file of its notes and the pages of htm_out.
        pages = os.path.join(self.table_dir, "htm_out")
        written = ["wrk_02.txt"] + [
            name for name in os.listdir(self.table_dir)
            if name.startswith("f_") and name.endswith((".csv", ".htm", ".ics"))]
        if os.path.isdir(pages):
            written += [os.path.join("htm_out", name) for name in os.listdir(pages)]
        copies = " && ".join("dd if='%s' of=dd_copy.tmp bs=1M conv=fsync" % name
                             for name in written)
        seconds = timed(copies, self.table_dir)
        os.remove(os.path.join(self.table_dir, "dd_copy.tmp"))
        return seconds

    def remove_pages(self):
        shutil.rmtree(os.path.join(self.table_dir, "htm_out"), ignore_errors=True)

    def undo_redo_scenario(self):
        """Row 3 moves up (the row is starred in the next frame), then "u" and "r": each
        clock runs from its key to the line that says what was undone or redone."""
        undo_times, redo_times, peaks = [], [], []
        for _ in range(self.runs):
            run = self.program()
            run.send(OPEN_TABLE + b"33q")
            run.await_text(b"*2|")
            started = time.perf_counter()
            run.send(b"u")
            run.await_text(b"undone: row 3 moved up")
            undo_times.append(time.perf_counter() - started)
            started = time.perf_counter()
            run.send(b"r")
            run.await_text(b"redone: row 3 moved up")
            redo_times.append(time.perf_counter() - started)
            _, peak = run.finish()
            peaks.append(peak)
            self.forget_unsaved_work()
        by_name = {name.split("/")[0]: entry for name, entry in self.micro_results.items()}
        base = by_name.get("BM_RenameAndIndex")
        baseline = [base["real_time"] / 1e3] if base else []
        name = "a rename and the row index read again"
        if self.wanted("undo"):
            self.record("undo of a row move", undo_times, baseline, name, peaks, REWRITE_GOAL)
        if self.wanted("redo"):
            self.record("redo of a row move", redo_times, baseline, name, peaks, REWRITE_GOAL)

    def save_scenario(self):
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            run = self.program()
            run.send(OPEN_TABLE + b"\n")
            run.await_text(b"<9> save/copy, indexing, end")
            started = time.perf_counter()
            run.send(b"9")  # the table file and its page
            run.await_text(b"lines = ")
            times.append(time.perf_counter() - started)
            _, peak = run.finish()
            peaks.append(peak)
            baseline.append(self.durable_copies_of_a_save())
            self.remove_backups()
            self.remove_pages()
        self.record("save (table file and page)", times, baseline,
                    "dd conv=fsync of every file it writes", peaks, 2.0)

    def write_calendar_table(self, directory, with_markers):
        """Ten years of calendar with a note under every day, in code page 1250. Without
        markers the rows are the same but no row marks a calendar, so that the save writes
        no calendar file: the baseline."""
        days_in_month = (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)
        lines = ["Note;Weekday;More"]
        for year in CALENDAR_YEARS:
            leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
            marker = "Calendar" if with_markers else "Kalendar"
            lines += [";;", "%s %d (do not delete, do not copy, do not modify);;" % (marker, year)]
            for month in range(1, 13):
                lines.append(";;")
                for day in range(1, days_in_month[month - 1] + (month == 2 and leap) + 1):
                    lines.append("%d.%02d.%02d  ;Mon;" % (year, month, day))
                    lines.append("Meeting with \u010dlanovi, room %d, notes  second line  "
                                 "third line;a;b" % day)
        with open(os.path.join(directory, "bench.csv"), "wb") as table:
            table.write("\r\n".join(lines).encode("cp1250") + b"\r\n")

    def calendar_save_scenario(self):
        """The save of a table with ten years of notes, against the same rows without a
        calendar (no calendar file)."""
        runs = {}
        for with_markers in (True, False):
            directory = os.path.join(self.work, "calendar_%s" % ("notes" if with_markers else
                                                                 "plain"))
            self.install(directory)
            self.write_calendar_table(directory, with_markers)
            runs[with_markers] = directory
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            for with_markers, directory in runs.items():
                run = self.program(directory)
                run.send(OPEN_TABLE + b"\n")
                run.await_text(b"<9> save/copy, indexing, end")
                started = time.perf_counter()
                run.send(b"9")
                run.await_text(b"lines = ")
                (times if with_markers else baseline).append(time.perf_counter() - started)
                _, peak = run.finish()
                peaks.append(peak)
                written = os.listdir(directory)
                calendars = [name for name in written if name.endswith(".ics")]
                if with_markers:
                    with open(os.path.join(directory, calendars[0]), "rb") as f:
                        events = f.read().count(b"BEGIN:VEVENT")
                    days = sum(366 if y % 4 == 0 else 365 for y in CALENDAR_YEARS)
                    if events != days:
                        raise RuntimeError("%d notes in the calendar file, not %d" % (events, days))
                for name in written:
                    if name.startswith("f_") and name.endswith((".csv", ".htm", ".ics")):
                        os.remove(os.path.join(directory, name))
                    if name == "f_changes.txt":
                        os.remove(os.path.join(directory, name))
                shutil.rmtree(os.path.join(directory, "htm_out"), ignore_errors=True)
        self.record("save with ten years of notes (.ics)", times, baseline,
                    "the same save without a calendar", peaks, 1.2)

    def sort_scenario(self):
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            run = self.program(self.listing_dir)
            run.send(START + b"1")
            ended, peak = run.finish()
            times.append(ended - run.started)
            peaks.append(peak)
            baseline.append(timed("LC_ALL=C sort f_03.txt -o sorted.tmp", self.listing_dir))
            os.remove(os.path.join(self.listing_dir, "sorted.tmp"))
        self.record("listing sort, %d names (chooser)" % LISTING_NAMES, times, baseline,
                    "LC_ALL=C sort of the listing", peaks, 2.0)

    def hand_off_once(self, directory):
        """One hand-off of the table in `directory`; returns (seconds, peak RSS in KiB)."""
        # The saves of the run before go; its row pages stay, as a user's would, for the
        # hand-off to replace.
        for name in os.listdir(directory):
            if name.startswith("f_") and name.endswith((".csv", ".htm")) and \
                    not ROW_PAGE.match(name):
                os.remove(os.path.join(directory, name))
        run = self.program(directory)
        # Leave the grid, save (key 9), a key after its result, then the indexing entry.
        run.send(OPEN_TABLE + b"\n")
        run.await_text(b"<9> save/copy, indexing, end")
        run.send(b"9")
        run.await_text(b"lines = ")
        run.send(b"x")
        run.await_text(b"<3> indexing table, end of program")
        started = time.perf_counter()
        run.send(b"3")
        run.await_text(b"any key to continue and end")
        seconds = time.perf_counter() - started
        _, peak = run.finish()
        return seconds, peak

    def hand_off_scenario(self):
        rows = HAND_OFF_ROWS[0]
        directory = self.hand_off_dirs[rows]
        times, baseline, peaks = [], [], []
        for _ in range(self.runs):
            seconds, peak = self.hand_off_once(directory)
            times.append(seconds)
            peaks.append(peak)
            # The pages it leaves: one in the index program's input and one beside the table
            # for each row, two names of one file where the file system allows.
            shutil.rmtree(os.path.join(directory, "pages_copy"), ignore_errors=True)
            baseline.append(timed("cp -r wordmill/htm_in pages_copy/ && "
                                  "cp -r wordmill/htm_in pages_copy/beside", directory))
            shutil.rmtree(os.path.join(directory, "pages_copy"))
        self.record("index hand-off, %d rows" % rows, times, baseline,
                    "cp -r of the %d pages it leaves" % (2 * (rows - 1)), peaks, 2.0)

    def row_command_scenarios(self):
        far = b"%d\n" % (self.rows - 10)
        for key, name in ROW_COMMANDS:
            self.rewrite_scenario("row command: %s, near the end" % name, b"7",
                                  b"line jump, line number = ", far + key)

    def column_scenarios(self):
        # The structure menu's insertion and deletion, each after a look at the table.
        self.rewrite_scenario("column insert", b"\n243x\n2\n",
                              b"name for newly inserted column = ", b"new\n")
        self.rewrite_scenario("column delete", b"\n244x\n", b"column number to delete = ",
                              b"2\n")

    def wanted(self, scenario):
        return self.only is None or scenario in self.only

    def micro(self):
        self.micro_results = {}
        if not os.path.exists(os.path.join(self.build, "vorkal_bench")):
            self.skip("frame far / frame near", "no vorkal_bench in the build")
            return
        out = subprocess.run(
            [os.path.join(self.build, "vorkal_bench"), "--benchmark_format=json",
             "--benchmark_repetitions=%d" % max(self.runs, 3),
             "--benchmark_report_aggregates_only=true"],
            cwd=self.table_dir, check=True, capture_output=True, text=True).stdout
        medians = {}
        for entry in json.loads(out)["benchmarks"]:
            if entry.get("aggregate_name") == "median":
                medians[entry["run_name"]] = entry
        self.micro_results = medians
        # Run names carry the benchmark's argument ("BM_FrameNear/0").
        by_name = {name.split("/")[0]: entry for name, entry in medians.items()}
        near = by_name.get("BM_FrameNear")
        far = by_name.get("BM_FrameFar")
        if near and far and self.wanted("frame"):
            # Micro-benchmark times are in their own unit; both frames use microseconds.
            self.results.append({
                "scenario": "frame far (row %d)" % (self.rows - 10),
                "median_s": far["real_time"] / 1e6, "baseline": "frame near (row 2)",
                "baseline_s": near["real_time"] / 1e6,
                "ratio": far["real_time"] / near["real_time"], "goal": 1.2,
                "peak_rss_mb": None})

    def run(self):
        self.prepare()
        self.reload_table()
        if self.wanted("open"):
            self.open_scenario()
        if self.wanted("frame") or self.wanted("undo") or self.wanted("redo"):
            self.micro()
        # A row near the end; the rewrites change the table by a row or a cell per run, so
        # they do not reload it in between.
        far = b"%d\n" % (self.rows - 10)
        # Enter leaves the grid; the edit menu; a key after its notice; Enter ends the look
        # at the table; the first prompt; the clock runs from the answer to the last one.
        if self.wanted("insert"):
            self.rewrite_scenario("row insert near the end", b"\n21x\n" + far,
                                  b"rows insert = ", b"1\n")
        if self.wanted("delete"):
            self.rewrite_scenario("row delete near the end", b"\n22x\n" + far,
                                  b"deletion = ", b"%d\n" % (self.rows - 10), goal=1.3,
                                  baseline_name=DURABLE_COPY + " and of the backup table",
                                  baseline_run=self.durable_copy_with_backup)
        if self.wanted("edit"):
            self.edit_scenario()
        if self.wanted("row-commands"):
            self.row_command_scenarios()
        if self.wanted("columns"):
            self.column_scenarios()
        if self.wanted("calendar"):
            self.rewrite_scenario("calendar (2025 appended)", b"\n25", b"calendar for year = ",
                                  b"2025\n")
        if self.wanted("undo") or self.wanted("redo"):
            self.undo_redo_scenario()
        if self.wanted("save"):
            self.save_scenario()
        if self.wanted("calendar-save"):
            self.calendar_save_scenario()
        if self.wanted("sort"):
            self.sort_scenario()
        if self.wanted("hand-off"):
            self.hand_off_scenario()
        if self.wanted("in-a-row"):
            self.in_a_row_scenarios()
        self.print_table()

    def print_table(self):
        def seconds(value):
            return "-" if value is None else "%.3f" % value

        header = ("scenario", "median s", "baseline", "base s", "ratio", "goal", "peak MB")
        rows = [header]
        for r in self.results:
            rows.append((r["scenario"], seconds(r["median_s"]), r["baseline"],
                         seconds(r["baseline_s"]),
                         "-" if r["ratio"] is None else "%.2f" % r["ratio"],
                         "-" if r["goal"] is None else "<= %.1f" % r["goal"],
                         "-" if r["peak_rss_mb"] is None else "%.1f" % r["peak_rss_mb"]))
        widths = [max(len(row[i]) for row in rows) for i in range(len(header))]
        for row in rows:
            print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
        print()
        print("micro-benchmarks (median of %d):" % max(self.runs, 3))
        for name, entry in self.micro_results.items():
            rate = entry.get("bytes_per_second")
            print("  %-22s %10.3f %s%s" % (
                name, entry["real_time"], entry["time_unit"],
                "" if not rate else "  %7.1f MB/s" % (rate / 1e6)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the release build directory")
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", help="where the tables go (default BUILD/bench-work)")
    parser.add_argument("--only", help="a comma-separated choice of " + ", ".join(SCENARIOS))
    parser.add_argument("--keep-listing", action="store_true",
                        help="reuse the listing sort's directory of an earlier pass")
    Bench(parser.parse_args()).run()


if __name__ == "__main__":
    main()
