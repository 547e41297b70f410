# -*- coding: utf-8 -*-
"""Pinned values, from the command line or the control input: `[ADDRESS:]REG=VALUE`
sets a register of the instrument at ADDRESS, or of every instrument that has it when
no address is given, and holds it there; `[ADDRESS:]REG` names one to let go.

REG is H (holding), In (input) or D (discrete input) and a number: H16, In0, D38. The
value is written as the register is coded: a number, a float for float registers, a
time in Unix seconds, a dotted IPv4 address, or a text."""

import re

from register_map import DISCRETE, HOLDING, INPUT

SPACES = {"h": HOLDING, "in": INPUT, "d": DISCRETE}
_TARGET = re.compile(r"(?:(\d+):)?(h|in|d)(\d+)", re.IGNORECASE)


def _target(text):
    match = _TARGET.fullmatch(text.strip())
    if not match:
        raise ValueError(f"{text!r} is not [ADDRESS:]REG, REG as H16, In0 or D38")
    address, space, register = match.groups()
    return int(address) if address else None, SPACES[space.lower()], int(register)


def _instruments_with(instruments, address, space, register):
    chosen = [i for i in instruments
              if address in (None, i.address) and i.has_register(space, register)]
    if not chosen:
        where = f"at address {address}" if address is not None else "here"
        raise ValueError(f"no instrument {where} has {space} register {register}")
    return chosen


def pin(instruments, text):
    target, sep, value = text.partition("=")
    if not sep:
        raise ValueError("a pin is [ADDRESS:]REG=VALUE")
    address, space, register = _target(target)
    for instrument in _instruments_with(instruments, address, space, register):
        instrument.pin(space, register, value)


def unpin(instruments, text):
    address, space, register = _target(text)
    for instrument in _instruments_with(instruments, address, space, register):
        instrument.unpin(space, register)
