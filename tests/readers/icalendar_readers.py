#!/usr/bin/env python3
"""Reads the iCalendar files that the program writes with other programs' readers.

Runs the test binary's cases of the calendar file writer, which keep their files and the
events each must hold (start date and summary) in a scratch directory, then reads every file
with libical (through libical_check), with Python's icalendar package, and imports one into
khal in a scratch configuration, whose list must show each note on its day. A reader that is
not installed is left out; with none of them the test is skipped (exit status 77).

Usage: icalendar_readers.py VORKAL_TESTS [LIBICAL_CHECK]
"""
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def expected_events(path):
    with open(path, encoding="utf-8") as f:
        return [tuple(line.rstrip("\n").split("\t", 1)) for line in f if line.strip()]


def read_with_libical(checker, ics):
    done = subprocess.run([checker, ics], capture_output=True)
    if done.returncode != 0:
        raise AssertionError("libical: " + done.stderr.decode("utf-8", "replace"))
    lines = done.stdout.decode("utf-8").splitlines()
    return [tuple(line.split("\t", 1)) for line in lines]


def read_with_icalendar(icalendar, ics):
    with open(ics, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    assert calendar.get("VERSION") == "2.0", "VERSION"
    assert calendar.get("PRODID"), "PRODID"
    events = []
    for event in calendar.walk("VEVENT"):
        start = event.decoded("DTSTART")
        end = event.decoded("DTEND")
        assert not isinstance(start, datetime.datetime), "an event is not all-day"
        assert end - start == datetime.timedelta(days=1), "an event lasts not one day"
        assert event.get("UID") and event.get("DTSTAMP"), "UID or DTSTAMP missing"
        events.append((start.strftime("%Y%m%d"), str(event.get("SUMMARY"))))
    return events


def khal_list(khal, ics, scratch):
    """Imports `ics` into a new khal calendar and returns its list as (YYYYMMDD, title)."""
    home = os.path.join(scratch, "khal")
    calendar = os.path.join(home, "calendar")
    os.makedirs(os.path.join(home, "config", "khal"))
    os.makedirs(calendar)
    with open(os.path.join(home, "config", "khal", "config"), "w") as f:
        f.write(
            "[calendars]\n[[notes]]\npath = %s\ntype = calendar\n"
            "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
            "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
            "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
            "local_timezone = UTC\ndefault_timezone = UTC\n" % calendar)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    # Twice: a second import of the same notes replaces them instead of doubling them.
    for _ in range(2):
        subprocess.run([khal, "import", "--batch", ics], env=env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)
    listed = subprocess.run(
        [khal, "list", "--format", "{start-date}\t{title}", "--day-format", "",
         "2020-01-01", "3650d"],
        env=env, check=True, stdin=subprocess.DEVNULL, capture_output=True).stdout
    events = []
    for line in listed.decode("utf-8").splitlines():
        if "\t" in line:
            date, title = line.split("\t", 1)
            events.append((date.replace("-", ""), title))
    return events


def main():
    tests = sys.argv[1]
    checker = sys.argv[2] if len(sys.argv) > 2 and os.path.exists(sys.argv[2]) else None
    try:
        import icalendar
    except ImportError:
        icalendar = None
    khal = shutil.which("khal")
    if not (checker or icalendar or khal):
        print("no iCalendar reader installed (libical, python3-icalendar, khal): skipped")
        return SKIPPED
    for name, present in (("libical", checker), ("python3-icalendar", icalendar),
                          ("khal", khal)):
        if not present:
            print(name + " is not installed: left out")

    scratch = tempfile.mkdtemp(prefix="vorkal-ics-")
    try:
        cases = os.path.join(scratch, "cases")
        os.makedirs(cases)
        subprocess.run([tests, "--gtest_filter=ICalendarFile.WritesOneAllDayEventPerNote*"],
                       env=dict(os.environ, VORKAL_ICS_CASES=cases), check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)
        files = sorted(glob.glob(os.path.join(cases, "*.ics")))
        assert files, "the writer's cases left no files"
        failures = []
        for ics in files:
            want = expected_events(ics[:-len(".ics")] + ".expected")
            readers = []
            if checker:
                readers.append(("libical", lambda f: read_with_libical(checker, f)))
            if icalendar:
                readers.append(("icalendar", lambda f: read_with_icalendar(icalendar, f)))
            for reader, read in readers:
                try:
                    got = read(ics)
                except Exception as error:  # a reader that fails is a finding
                    got = "failed: %s" % error
                if got != want:
                    failures.append("%s, %s: %r, wanted %r" % (os.path.basename(ics), reader,
                                                              got, want))
        if khal:
            # Several notes on one day, accents and CJK letters, the ends of a year.
            for name in ("several_notes_under_one_day", "accents_and_cjk",
                         "first_and_last_day_of_the_year"):
                ics = os.path.join(cases, name + ".ics")
                got = sorted(khal_list(khal, ics, os.path.join(scratch, name)))
                want = sorted(expected_events(os.path.join(cases, name + ".expected")))
                if got != want:
                    failures.append("%s, khal list: %r, wanted %r" % (name, got, want))
        for failure in failures:
            print(failure)
        print("%d files read by %s" % (len(files), ", ".join(
            n for n, p in (("libical", checker), ("icalendar", icalendar), ("khal", khal)) if p)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
