#!/usr/bin/python3
"""Build the number directory that Plovane ships.

Reads the Chinese (zh) texts for country code 86 from libphonenumber's
geocoding and carrier tables, as packaged by Debian in python3-phonenumbers,
and writes one "key,text" line per number block:

    /usr/bin/python3 tools/make_directory.py > resources/directory/numbers.txt
    /usr/bin/python3 tools/make_directory.py resources/directory/numbers.txt

Run it with Debian's /usr/bin/python3, which is the interpreter that sees the
packaged data.  The output depends on the data alone: the same package
version always gives the same bytes.
"""

import re
import sys
import unicodedata

from phonenumbers.carrierdata import CARRIER_DATA
from phonenumbers.geodata import GEOCODE_DATA

COUNTRY_CODE = "86"
LANGUAGE = "zh"

# Mobile numbers are dialled as they stand; every other block (Beijing's "10"
# among them) is a fixed-line area code, dialled with the trunk prefix "0".
MOBILE_PREFIX = re.compile(r"1[3-9]")
TRUNK_PREFIX = "0"

# A lookup compares at least six characters, so shorter blocks are spelled
# out to six digits; a six-digit key is padded so that it can only meet a
# number at that precision and never at seven.
SHORTEST_KEY_DIGITS = 6
SIX_DIGIT_PADDING = "xx"
LONGEST_KEY = 15

DIGITS = "0123456789"
TEXT_ENCODING = "gbk"


def is_mobile(national_prefix):
    return MOBILE_PREFIX.match(national_prefix) is not None


def national_key(national_prefix):
    if is_mobile(national_prefix):
        return national_prefix
    return TRUNK_PREFIX + national_prefix


def chinese_table(data):
    """Maps national keys to the zh text of one of the package's prefix tables.

    Country calling codes are prefix-free, so every entry whose international
    prefix starts with "86" belongs to China.
    """
    table = {}
    for international_prefix, texts in data.items():
        if not international_prefix.startswith(COUNTRY_CODE):
            continue
        text = texts.get(LANGUAGE)
        if not text:
            continue
        national = international_prefix[len(COUNTRY_CODE):]
        if not national:
            raise SystemExit(f"prefix {international_prefix!r} names the whole country")
        table[national_key(national)] = text
    return table


def inner_prefixes(keys):
    """Every proper prefix of some key, the empty one included."""
    inner = set()
    for key in keys:
        for end in range(len(key)):
            inner.add(key[:end])
    return inner


def blocks(places, carriers):
    """Yields (digits, place, carrier) for every block the tables tell apart.

    A prefix with a longer place or carrier prefix below it is split into its
    ten children, each inheriting the nearest prefix that covers it, so that
    the blocks are prefix-free and each carries one place and one carrier.
    Ranges that no place covers are left out (a carrier alone is no place),
    except a child longer than six digits whose siblings have places: its
    numbers would otherwise fall back to six digits and meet every sibling,
    so it gets a line of its carrier alone.
    """
    inner = inner_prefixes(list(places) + list(carriers))

    def walk(prefix, place, carrier):
        place = places.get(prefix, place)
        carrier = carriers.get(prefix, carrier)
        if prefix in inner:
            for digit in DIGITS:
                yield from walk(prefix + digit, place, carrier)
        elif place is not None:
            yield prefix, place, carrier
        elif carrier is not None and len(prefix) > SHORTEST_KEY_DIGITS:
            yield prefix, None, carrier

    yield from walk("", None, None)


def six_digit_continuations(digits):
    missing = SHORTEST_KEY_DIGITS - len(digits)
    if missing <= 0:
        return [digits]
    return [digits + str(n).zfill(missing) for n in range(10 ** missing)]


def directory_key(digits):
    if len(digits) == SHORTEST_KEY_DIGITS:
        return digits + SIX_DIGIT_PADDING
    if len(digits) > LONGEST_KEY:
        raise SystemExit(f"key {digits} is longer than {LONGEST_KEY} characters")
    return digits


def line_text(digits, place, carrier):
    if place is None:
        return carrier
    if carrier and is_mobile(digits):
        return f"{place} {carrier}"
    return place


def check_text(key, text):
    """Refuses texts that the directory's line format cannot carry."""
    if not text.strip():
        raise SystemExit(f"{key}: empty text")
    for char in text:
        if unicodedata.category(char) in ("Cc", "Zl", "Zp"):
            raise SystemExit(f"{key}: control character U+{ord(char):04X} in {text!r}")
        try:
            char.encode(TEXT_ENCODING)
        except UnicodeEncodeError:
            raise SystemExit(f"{key}: U+{ord(char):04X} has no GBK code in {text!r}")


def directory_lines(places, carriers):
    lines = []
    for digits, place, carrier in blocks(places, carriers):
        text = line_text(digits, place, carrier)
        for widened in six_digit_continuations(digits):
            key = directory_key(widened)
            check_text(key, text)
            lines.append(f"{key},{text}")
    # The program prints the matches of one precision in stored order, and it
    # expects that order to be ascending by the lines' GBK bytes.
    lines.sort(key=lambda line: line.encode(TEXT_ENCODING))
    return lines


def check_keys(lines):
    """The digit parts must be distinct and prefix-free, or a number could
    meet several lines, or none, at its longest matching length."""
    digit_keys = sorted(line.split(",", 1)[0].rstrip(SIX_DIGIT_PADDING) for line in lines)
    for before, after in zip(digit_keys, digit_keys[1:]):
        if after.startswith(before):
            raise SystemExit(f"key {before} stands above key {after}")


def main(argv):
    if len(argv) > 2:
        raise SystemExit(f"usage: {argv[0]} [output file]")
    places = chinese_table(GEOCODE_DATA)
    carriers = chinese_table(CARRIER_DATA)
    lines = directory_lines(places, carriers)
    check_keys(lines)
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    if len(argv) == 2:
        with open(argv[1], "wb") as output:
            output.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main(sys.argv)
