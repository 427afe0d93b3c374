#!/usr/bin/env python3
"""Writes the organizer's lunisolar table (src/AppSvc/OrgSvc/OrgLunarTable.inc).

The table holds the lunar years 1899 to 2030 of the Korean lunisolar
calendar, one row a year and one code a month (see OrgCalendar.h): 1 a
29-day month, 2 a 30-day month, 3 to 6 a month followed by its leap month
of 29+29, 29+30, 30+29 or 30+30 days. The calendar is computed from the
astronomy of the python3-ephem package (Debian's python3) by the rules of
the calendar:

- A month begins on the civil day, in the calendar's zone, that holds a new
  moon, and lasts until the day before the next one.
- Month 11 is the month that holds the winter solstice (the sun's apparent
  geocentric longitude 270 degrees).
- When thirteen months run from one month 11 to the next, the first of them
  after month 11 that holds no principal term (a longitude that is a
  multiple of 30 degrees) is a leap month and takes the number of the month
  before it.
- The zone is UTC+9 from 1912 and UTC+8 before, so that lunar 1899 begins on
  solar 1899-02-10.

A month's first day is decided by minutes where a new moon falls near
midnight (2017-02-26 14:58 UTC is 23:58 in UTC+9): the table is written from
ephem's full-precision new moons, never from a coarser calendar library.

Usage, from the top of the tree:
  python3 tools/orglunar/orglunar.py > src/AppSvc/OrgSvc/OrgLunarTable.inc
  python3 tools/orglunar/orglunar.py --months
      one line a lunar month, in order: the solar year, month and day it
      begins on, its lunar year and month number, 1 for a leap month (else
      0), and its length in days; the organizer's tests check the table's
      conversions against these lines.
"""
import datetime
import math
import sys

import ephem

FIRST_YEAR = 1899
LAST_YEAR = 2030


def zone_hours(utc):
    return 9 if utc.year >= 1912 else 8


def civil_day(date):
    utc = ephem.Date(date).datetime()
    return (utc + datetime.timedelta(hours=zone_hours(utc))).date()


def sun_longitude(date):
    sun = ephem.Sun(date)
    ecl = ephem.Ecliptic(ephem.Equatorial(sun.ra, sun.dec, epoch=date), epoch=date)
    return math.degrees(ecl.lon)


def term_instant(longitude, near):
    """The instant within 20 days of `near` when the sun reaches `longitude`."""
    lo, hi = ephem.Date(near - 20), ephem.Date(near + 20)
    for _ in range(60):
        mid = ephem.Date((lo + hi) / 2)
        if (sun_longitude(mid) - longitude + 180) % 360 - 180 < 0:
            lo = mid
        else:
            hi = mid
    return ephem.Date((lo + hi) / 2)


def principal_terms(first, last):
    """(civil day, longitude) of every principal term of the solar years."""
    terms = []
    for year in range(first, last + 1):
        equinox = ephem.next_vernal_equinox(str(year))
        for k in range(12):
            near = ephem.Date(equinox + k * 30.44)
            terms.append((civil_day(term_instant(k * 30.0, near)), k * 30))
    return sorted(terms)


def new_moon_days(first, last):
    days = []
    date = ephem.Date(datetime.datetime(first, 1, 1))
    while True:
        date = ephem.next_new_moon(date)
        if date.datetime().year > last:
            return days
        days.append(civil_day(date))
        date = ephem.Date(date + 1)


def lunar_months():
    """[(start, days, lunar year, month number, leap)] of lunar 1899 to 2030."""
    starts = new_moon_days(FIRST_YEAR - 2, LAST_YEAR + 2)
    terms = principal_terms(FIRST_YEAR - 2, LAST_YEAR + 2)
    months = []  # (start, end, holds a principal term, holds the solstice)
    for start, end in zip(starts, starts[1:]):
        held = [lon for day, lon in terms if start <= day < end]
        months.append((start, end, bool(held), 270 in held))
    elevenths = [i for i, m in enumerate(months) if m[3]]
    numbered = []  # (start, end, number, leap)
    for a, b in zip(elevenths, elevenths[1:]):
        span = months[a:b]
        leap = None
        if len(span) == 13:
            leap = next(j for j in range(1, 13) if not span[j][2])
        number = 11
        for j, (start, end, _, _) in enumerate(span):
            if j > 0 and j != leap:
                number = number % 12 + 1
            numbered.append((start, end, number, j == leap))
    result, year = [], None
    for start, end, number, leap in numbered:
        if number == 1 and not leap:
            year = start.year
        if year is not None and FIRST_YEAR <= year <= LAST_YEAR:
            result.append((start, (end - start).days, year, number, leap))
    return result


def table_rows(months):
    rows = {}
    for i, (_, days, year, number, leap) in enumerate(months):
        if leap:
            continue
        code = 1 if days == 29 else 2
        if i + 1 < len(months) and months[i + 1][4]:
            code = (3 if days == 29 else 5) + (1 if months[i + 1][1] == 30 else 0)
        rows.setdefault(year, [0] * 12)[number - 1] = code
    return rows


def main():
    months = lunar_months()
    if sys.argv[1:] == ["--months"]:
        for start, days, year, number, leap in months:
            print(start.year, start.month, start.day, year, number, int(leap), days)
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    rows = table_rows(months)
    print("// Generated by tools/orglunar/orglunar.py; one row a lunar year, one code a")
    print("// month (see OrgCalendar.h).")
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        total = sum(days for _, days, y, _, _ in months if y == year)
        codes = ", ".join(str(c) for c in rows[year])
        print("    {%s},  // %d, %d days" % (codes, year, total))


if __name__ == "__main__":
    main()
