"""Faults the simulator can put into its replies, chosen per request or by rate.

A fault is written KIND[=ARG][SELECTOR]:
  no-reply            nothing is sent
  crc                 the checksum is wrong (plain Modbus TCP has none: its length
                      field is made wrong instead)
  address             the reply comes from another address (over UDP: another
                      serial number too)
  function            the reply carries another function code
  split[=MS]          the reply goes out in two writes MS ms apart (default 50)
  late[=MS]           the reply goes out MS ms late (default 2000)
  garbage[=N]         N random bytes (default: the reply's length) instead of the reply
  short[=N]           a reply carrying data (reads, 0x51, 0x53) comes with its last N
                      data bytes cut off (default 2); its byte count, lengths and
                      checksum agree with what is sent
  exception[=CODE]    an exception reply with that code (default 6, busy)
SELECTOR:
  (none)              every request
  @N[,M...]           the requests with these numbers (the log numbers requests from 1)
  @next[:K]           the next K replies (default 1) from the moment the fault is given
  %RATE               each reply with probability RATE (0..1)
"""

import random
import threading
from dataclasses import dataclass, field

import frames

KINDS = {"no-reply": None, "crc": None, "address": None, "function": None,
         "split": 50, "late": 2000, "garbage": None, "short": 2, "exception": 6}
# Faults that change what the reply says; they act before those that change its form.
CONTENT_KINDS = ("short", "exception")


@dataclass
class Fault:
    kind: str
    argument: int | None = None
    numbers: set = field(default_factory=set)
    rate: float | None = None
    remaining: int | None = None       # for @next

    def describe(self):
        return self.kind if self.argument is None else f"{self.kind}={self.argument}"


def parse_fault(text):
    rule, selector, mark = text.strip(), "", ""
    for sign in "@%":
        if sign in rule:
            rule, selector = rule.split(sign, 1)
            mark = sign
            break
    kind, _, argument = rule.partition("=")
    if kind not in KINDS:
        raise ValueError(f"unknown fault {kind!r}; known: {', '.join(KINDS)}")
    fault = Fault(kind, int(argument) if argument else KINDS[kind])
    if fault.argument is not None and fault.argument < 0:
        raise ValueError(f"{kind} takes a number of 0 or more")
    if kind == "exception" and not 1 <= fault.argument <= 127:
        raise ValueError("an exception code lies in 1..127")
    if mark == "%":
        fault.rate = float(selector)
        if not 0.0 <= fault.rate <= 1.0:
            raise ValueError("a fault rate lies between 0 and 1")
    elif mark == "@":
        if selector.startswith("next"):
            count = selector[len("next"):].lstrip(":")
            fault.remaining = int(count) if count else 1
        else:
            fault.numbers = {int(n) for n in selector.split(",") if n}
    return fault


class FaultPlan:
    """The faults in force; shared by every transport."""

    def __init__(self, faults=(), seed=0):
        self._faults = list(faults)
        self._lock = threading.Lock()
        self.rng = random.Random(seed)

    def add(self, fault):
        with self._lock:
            self._faults.append(fault)

    def clear(self):
        with self._lock:
            self._faults.clear()

    def faults_for(self, number):
        """The faults that strike the reply to request number `number`."""
        chosen = []
        with self._lock:
            for fault in self._faults:
                if fault.remaining is not None:
                    hit = fault.remaining > 0
                    if hit:
                        fault.remaining -= 1
                elif fault.rate is not None:
                    hit = self.rng.random() < fault.rate
                elif fault.numbers:
                    hit = number in fault.numbers
                else:
                    hit = True
                if hit:
                    chosen.append(fault)
        return chosen

    def random_bytes(self, count):
        with self._lock:
            return bytes(self.rng.randrange(256) for _ in range(count))


# Where the address and function code stand in a reply of each framing.
_MODBUS_PART_AT = {"rtu": 0, "tcp": 6, "udp": frames.UDP_HEADER}


def _reseal(framing, frame):
    """Recomputes the checksum after a deliberate change, so only that change shows."""
    if framing == "rtu":
        return frames.append_crc(frame[:-2])
    if framing == "udp":
        return frames.crc16(frame[2:]).to_bytes(2, "little") + bytes(frame[2:])
    return bytes(frame)


def _modbus_part(framing, frame):
    """Address, function code and data of a reply frame."""
    if framing == "rtu":
        return bytes(frame[:-2])
    return bytes(frame[_MODBUS_PART_AT[framing]:])


def _framed_again(framing, frame, part):
    """The frame carrying another Modbus part, with its header and checksum made to
    agree with it."""
    if framing == "rtu":
        return frames.append_crc(part)
    if framing == "tcp":
        return frames.tcp_reply(frame[0:2], part[0], part[1:])
    return frames.udp_reply(int.from_bytes(frame[2:4], "little"),
                            int.from_bytes(frame[4:6], "little"), part)


# Replies whose data follow a byte count, and replies whose data follow the code itself.
_COUNTED_DATA = (2, 3, 4)
_PLAIN_DATA = (0x51, 0x53)


def _shortened(part, cut):
    function = part[1]
    if function in _COUNTED_DATA and len(part) >= 3:
        data = part[3:]
        data = data[:max(0, len(data) - cut)]
        return part[:2] + bytes([len(data)]) + data
    if function in _PLAIN_DATA:
        data = part[2:]
        return part[:2] + data[:max(0, len(data) - cut)]
    return part


def spoil(fault, framing, frame, plan):
    """The reply frame as the fault changes it (split, late and no-reply leave the
    bytes alone: they change how the bytes go out)."""
    if fault.kind == "short":
        part = _modbus_part(framing, frame)
        return _framed_again(framing, frame, _shortened(part, fault.argument))
    if fault.kind == "exception":
        part = _modbus_part(framing, frame)
        refusal = bytes([part[0], part[1] | 0x80, fault.argument])
        return _framed_again(framing, frame, refusal)
    frame = bytearray(frame)
    at = _MODBUS_PART_AT[framing]
    if fault.kind == "crc":
        if framing == "rtu":
            frame[-1] ^= 0xFF
        elif framing == "udp":
            frame[0] ^= 0xFF
        else:
            frame[5] = (frame[5] + 1) & 0xFF
        return bytes(frame)
    if fault.kind == "address":
        frame[at] = (frame[at] + 1) & 0xFF
        if framing == "udp":
            serial = (int.from_bytes(frame[2:4], "little") + 1) & 0xFFFF
            frame[2:4] = serial.to_bytes(2, "little")
        return _reseal(framing, frame)
    if fault.kind == "function":
        frame[at + 1] ^= 0x01
        return _reseal(framing, frame)
    if fault.kind == "garbage":
        return plan.random_bytes(fault.argument or len(frame))
    return bytes(frame)
