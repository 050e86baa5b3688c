#!/usr/bin/python3
"""Check a number directory written by make_directory.py and print its figures.

    /usr/bin/python3 tools/check_directory.py resources/directory/numbers.txt

Checks the line format, the order and the keys, then looks numbers up the way
the program does (passes of precision 11 or 12 down to 6, each comparing the
first n bytes of the GBK line with the first n typed digits) and compares what
comes out with the package's own longest-prefix answer for the same number.
Exits with status 1 and names the first faults when anything is wrong.
"""

import collections
import random
import re
import sys
import unicodedata

from phonenumbers.carrierdata import CARRIER_DATA, CARRIER_LONGEST_PREFIX
from phonenumbers.geodata import GEOCODE_DATA, GEOCODE_LONGEST_PREFIX
from phonenumbers.phonenumber import PhoneNumber
from phonenumbers.prefix import _prefix_description_for_number

KEY_SHAPE = re.compile(r"[0-9]{7,15}|[0-9]{6}xx")
MOBILE_PREFIX = re.compile(r"1[3-9]")
LOWEST_PRECISION = 6
RESULT_BYTES = 100
RANDOM_NUMBERS = 200_000
RANDOM_SEED = 936


class Faults:
    def __init__(self):
        self.count = 0

    def __call__(self, message):
        self.count += 1
        if self.count <= 20:
            print("FAULT:", message)


def read_lines(path, fault):
    data = open(path, "rb").read()
    if b"\r" in data:
        fault("carriage return in the file")
    if not data.endswith(b"\n"):
        fault("no line feed after the last line")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        fault(f"not UTF-8: {error}")
        text = data.decode("utf-8", "replace")
    return data, text[:-1].split("\n") if text.endswith("\n") else text.split("\n")


def check_line(line, fault):
    key, comma, text = line.partition(",")
    if not comma:
        fault(f"no comma: {line!r}")
    if not KEY_SHAPE.fullmatch(key):
        fault(f"key shape: {line!r}")
    if not (key.startswith("0") or MOBILE_PREFIX.match(key)):
        fault(f"neither an area code nor a mobile prefix: {line!r}")
    if not text:
        fault(f"empty text: {line!r}")
    for char in text:
        if unicodedata.category(char) in ("Cc", "Zl", "Zp"):
            fault(f"control character U+{ord(char):04X}: {line!r}")
    try:
        return line.encode("gbk")
    except UnicodeEncodeError as error:
        fault(f"no GBK code: {line!r} ({error})")
        return line.encode("gbk", "replace")


def check_keys(lines, fault):
    digit_keys = sorted(line.split(",", 1)[0].rstrip("x") for line in lines)
    for before, after in zip(digit_keys, digit_keys[1:]):
        if after.startswith(before):
            fault(f"key {before} stands above or equals key {after}")


def precision_index(encoded):
    """For each precision, the lines that a typed number can meet there."""
    index = {n: collections.defaultdict(list) for n in range(LOWEST_PRECISION, 13)}
    for position, line in enumerate(encoded):
        for n in index:
            head = line[:n]
            if len(head) == n and head.isdigit():
                index[n][head].append(position)
    return index


def look_up(index, number):
    """The program's lookup with auto-adjust on: (precision, line indexes)."""
    typed = number.encode("ascii")
    for n in range(len(typed), LOWEST_PRECISION - 1, -1):
        hits = index[n].get(typed[:n])
        if hits:
            return n, hits
    return None, []


def typed_prefix(national):
    """Mobile numbers are dialled as they stand, all others after a "0"."""
    return national if MOBILE_PREFIX.match(national) else "0" + national


def package_texts(number):
    """What the package's own tables say of a typed number: (place, carrier),
    each "" where the table does not know it."""
    national = number[1:] if number.startswith("0") else number
    if national.startswith("0") or typed_prefix(national) != number:
        return "", ""
    numobj = PhoneNumber(country_code=86, national_number=int(national))
    place = _prefix_description_for_number(GEOCODE_DATA, GEOCODE_LONGEST_PREFIX, numobj, "zh")
    if not MOBILE_PREFIX.match(number):
        return place, ""
    carrier = _prefix_description_for_number(CARRIER_DATA, CARRIER_LONGEST_PREFIX, numobj, "zh")
    return place, carrier


def package_text(number):
    """The line text the directory should give a number the tables place, or ""."""
    place, carrier = package_texts(number)
    if not place:
        return ""
    return f"{place} {carrier}" if carrier else place


def sample_numbers(lines):
    """One number under every prefix as long as the deepest key, which reaches
    every block of the directory and of the tables; both ends of every key's
    block; then random numbers of 11 and 12 digits."""
    depth = max(len(line.split(",", 1)[0].rstrip("x")) for line in lines)
    depth = max(depth, *(len(typed_prefix(p[2:])) for table in (GEOCODE_DATA, CARRIER_DATA)
                         for p in table if p.startswith("86")))
    for first in "01":
        for rest in range(10 ** (depth - 1)):
            yield (first + str(rest).zfill(depth - 1)).ljust(11, "0")
    for line in lines:
        digits = line.split(",", 1)[0].rstrip("x")
        yield digits.ljust(11, "0")
        yield digits.ljust(12, "9")
    rng = random.Random(RANDOM_SEED)
    for _ in range(RANDOM_NUMBERS):
        length = rng.choice((11, 12))
        first = rng.choice(("0", "1", str(rng.randrange(10))))
        yield first + "".join(rng.choice("0123456789") for _ in range(length - 1))


def compare_with_package(lines, encoded, fault):
    index = precision_index(encoded)
    tally = collections.Counter()
    for number in sample_numbers(lines):
        expected = package_text(number)
        precision, hits = look_up(index, number)
        texts = [lines[i].split(",", 1)[1] for i in hits]
        if expected:
            tally["known"] += 1
            if texts != [expected]:
                fault(f"{number}: expected {[expected]}, lookup gives {texts}")
        elif hits:
            # A number that no place covers, in a block whose neighbours have
            # places, meets one line that names its carrier alone.
            carrier = package_texts(number)[1]
            if not carrier or texts != [carrier] or precision <= LOWEST_PRECISION:
                fault(f"{number}: unknown to the tables, lookup gives {texts}")
            tally["no place, carrier alone"] += 1
        else:
            tally["unknown, not found"] += 1
    return tally


def report(data, lines, encoded):
    keys = [line.split(",", 1)[0] for line in lines]
    texts = [line.split(",", 1)[1].encode("gbk", "replace") for line in lines]
    print(f"lines: {len(lines)}, bytes: {len(data)} (UTF-8), {sum(len(e) + 1 for e in encoded)} (GBK)")
    print("key lengths:", dict(sorted(collections.Counter(map(len, keys)).items())))
    print("key shapes: digits only", sum(k.isdigit() for k in keys),
          "/ six digits and xx", sum(k.endswith("xx") for k in keys))
    print("fixed-line keys:", sum(k.startswith("0") for k in keys),
          "/ mobile keys:", sum(not k.startswith("0") for k in keys))
    longest = max(range(len(lines)), key=lambda i: len(texts[i]))
    print(f"longest text: {len(texts[longest])} GBK bytes: {lines[longest]}")
    print("texts over", RESULT_BYTES, "bytes:", sum(len(t) > RESULT_BYTES for t in texts))
    print("distinct texts:", len(set(texts)))


def main(argv):
    if len(argv) != 2:
        raise SystemExit(f"usage: {argv[0]} directory-file")
    fault = Faults()
    data, lines = read_lines(argv[1], fault)
    encoded = [check_line(line, fault) for line in lines]
    for position in range(1, len(encoded)):
        if not encoded[position - 1] < encoded[position]:
            fault(f"order: {lines[position - 1]!r} before {lines[position]!r}")
    check_keys(lines, fault)
    report(data, lines, encoded)
    for outcome, count in sorted(compare_with_package(lines, encoded, fault).items()):
        print(f"sample numbers, {outcome}: {count}")
    if fault.count:
        print(f"{fault.count} faults")
        return 1
    print("no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
