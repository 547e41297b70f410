# -*- coding: utf-8 -*-
"""The archive a networked instrument keeps: a ring of 128-byte blocks, each of 13
entries, and the answer it gives about what a search found.

A block (all numbers little-endian): start time (signed Unix seconds, 0 for an empty
block), interval between entries in seconds, two unused bytes, a flag byte (bit 7 set:
humidity and temperature entries; clear: КВР entries, the byte being the sensor type),
13 entries of 9 bytes (entry flags, then two singles: humidity and temperature, or the
КВР value and a limit of the instrument's range, lower in even entries and upper in odd
ones), and the CRC-16 of the first 126 bytes.

The ring is written in order and has wrapped: its oldest block is the first block the
search reports, and block p holds the ((p - first) mod blocks)-th stretch of time from
the start time on. What the search reports (sections, range, first, last, total) is
given as it is, so that any answer the program may meet can be set up.
"""

import math
import struct
from dataclasses import dataclass, field

import frames

BLOCK_SIZE = 128
SENT_BYTES = 126            # what the instrument sends of a block: all but its CRC
ENTRIES = 13
HUMIDITY_RECORD = 0x80
KVR_SENSOR_TYPES = range(17)
# The limits of the КВР range the entries carry.
KVR_RANGE = (0.0, 100.0)
DEFAULT_START = 1_700_000_000
INT32 = (-2**31, 2**31 - 1)


@dataclass
class ArchiveSettings:
    blocks: int = 16
    sections: int = 1
    first: int = 0
    last: int = 3
    begin: int | None = None      # default: the start time
    end: int | None = None        # default: the time of the last found entry
    start: int | None = None      # default: begin, else DEFAULT_START
    interval: int = 5
    total: int | None = None      # the total the search reports; default: blocks
    kind: str | int | None = None  # "rh" or a КВР sensor type; default by model
    empty: set = field(default_factory=set)
    bad_crc: set = field(default_factory=set)


def _block_list(text):
    """Block numbers as N[/N...], each N a number or a range A-B."""
    numbers = set()
    for part in text.split("/"):
        low, dash, high = part.partition("-")
        numbers.update(range(int(low), int(high) + 1) if dash else [int(low)])
    return numbers


def parse_archive(text):
    """KEY=VALUE,... with the keys blocks, sections, first, last, begin, end, start,
    interval, total, kind, empty, bad-crc."""
    settings = ArchiveSettings()
    numbers = {"blocks", "sections", "first", "last", "begin", "end", "start", "interval", "total"}
    for option in text.split(","):
        key, sep, value = option.strip().partition("=")
        key = key.replace("-", "_")
        if not sep or not hasattr(settings, key):
            raise ValueError(f"unknown archive option {option!r}")
        if key in numbers:
            setattr(settings, key, int(value, 0))
        elif key == "kind":
            settings.kind = "rh" if value.lower() == "rh" else int(value)
        else:
            setattr(settings, key, _block_list(value))
    _check(settings)
    return settings


def _check(s):
    if not 1 <= s.blocks <= 65535:
        raise ValueError("an archive has 1..65535 blocks")
    # A reported total other than the ring's own lets the search answer name blocks
    # outside the ring, as a faulty instrument might.
    if s.total is not None and not 0 <= s.total <= 65535:
        raise ValueError("the reported total lies in 0..65535")
    top = s.blocks if s.total is None else 65536
    for name in ("first", "last"):
        if not 0 <= getattr(s, name) < top:
            raise ValueError(f"the {name} block lies in 0..{top - 1}")
    if not 0 <= s.sections <= 65535:
        raise ValueError("sections lie in 0..65535")
    if not 1 <= s.interval <= 65535:
        raise ValueError("the interval lies in 1..65535 s")
    if s.kind is not None and s.kind != "rh" and s.kind not in KVR_SENSOR_TYPES:
        raise ValueError("the kind is rh or a КВР sensor type 0..16")
    for name in ("empty", "bad_crc"):
        if any(not 0 <= n < s.blocks for n in getattr(s, name)):
            raise ValueError(f"{name.replace('_', '-')} blocks lie in 0..{s.blocks - 1}")
    for name in ("begin", "end", "start"):
        value = getattr(s, name)
        if value is not None and not INT32[0] <= value <= INT32[1]:
            raise ValueError(f"{name} is a signed 32-bit time")
    start = s.start if s.start is not None else s.begin
    if start is not None and start <= 0:
        raise ValueError("the start time is after 1970 (0 marks an empty block)")
    if (start or DEFAULT_START) + s.blocks * ENTRIES * s.interval > INT32[1]:
        raise ValueError("the ring's times run beyond 2038")


def _entry(kind, k, time):
    """Entry k of a block: gentle waves around the readings' resting values."""
    def wave(middle, swing, period):
        return middle + swing * math.sin(2 * math.pi * time / period)
    if kind == "rh":
        return struct.pack("<Bff", 0, wave(45.3, 8.0, 3600), wave(21.7, 3.0, 7200))
    return struct.pack("<Bff", 0, wave(12.0, 4.0, 1800), KVR_RANGE[k % 2])


class ArchiveRing:
    """The blocks of one instrument's archive and its answer to a search."""

    def __init__(self, settings, default_kind):
        s = settings
        self.settings = s
        kind = s.kind if s.kind is not None else default_kind
        start = s.start if s.start is not None else (s.begin if s.begin is not None
                                                     else DEFAULT_START)
        span = ENTRIES * s.interval
        last_found = (s.last - s.first) % s.blocks
        begin = s.begin if s.begin is not None else start
        end = s.end if s.end is not None else start + last_found * span + (ENTRIES - 1) * s.interval
        total = s.blocks if s.total is None else s.total
        self.info = struct.pack("<HiiHHH", s.sections, begin, end, s.first, s.last, total)
        self.blocks = []
        for number in range(s.blocks):
            if number in s.empty:
                body = bytes(SENT_BYTES)
            else:
                block_start = start + ((number - s.first) % s.blocks) * span
                flags = HUMIDITY_RECORD if kind == "rh" else kind
                body = struct.pack("<iHHB", block_start, s.interval, 0, flags) + b"".join(
                    _entry(kind, k, block_start + k * s.interval) for k in range(ENTRIES))
            crc = frames.crc16(body)
            if number in s.bad_crc:
                crc ^= 0xFFFF
            self.blocks.append(body + crc.to_bytes(2, "little"))

    def image(self):
        """The ring as a ".bin" file holds it: every block in its place."""
        return b"".join(self.blocks)
