# -*- coding: utf-8 -*-
"""One simulated instrument: its registers, the Modbus functions it answers, the
readings that move, the relays that follow their set points, its line settings, the
coefficient access log and the archive functions."""

import math
import random
import struct
import threading
import time

from archive import SENT_BYTES
from register_map import (DISCRETE, DISCRETE_INPUTS, HOLDING, INPUT, KVR, HUMIDITY,
                          MODEL_ID_BASE, NETWORKED, REGULATOR, values_of_model)

EXCEPTION_BIT = 0x80
ILLEGAL_FUNCTION, ILLEGAL_ADDRESS, ILLEGAL_VALUE, DEVICE_FAILURE, WRONG_PASSWORD = 1, 2, 3, 4, 8

SERIAL_REGISTER = 4
SERVICE_MODE_REGISTER = 65520
PASSWORD_REGISTER = 134
ADDRESS_REGISTER, SPEED_REGISTER, PARITY_REGISTER = 16, 18, 20
BAUD_RATES = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]   # by H18
PARITIES = ["none", "even", "odd"]                                  # by H20
# Coefficient access: mode, the coefficient password, the entry password, the time
# of access (holding); the count, the slot of the last access and the 20 slots of
# access times (input).
ACCESS_MODE, COEFFICIENT_PASSWORD, ENTRY_PASSWORD, ACCESS_TIME = 1024, 1025, 1029, 1033
ACCESS_COUNT, ACCESS_INDEX, ACCESS_SLOTS, ACCESS_SLOT_COUNT = 1034, 1035, 1036, 20
MAIL_COMMAND_REGISTER = 4192
# What the outcome register shows after each mail command: mail sent, time
# synchronised, no messages waiting.
MAIL_COMMAND_OUTCOMES = {0: 250, 1: 9, 2: 15}

# Resting values of the readings; with still readings they stay there.
RESTING = {"rh": 45.3, "t": 21.7, "measured": 12.0, "device_temperature": 28.5,
           "service_input": 0.5}


class ModbusError(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


# The largest finite single.
SINGLE_MAX = struct.unpack(">f", bytes.fromhex("7F7FFFFF"))[0]


def finite_single(value):
    """A reading as an instrument holds it: finite and within single precision, however
    far its characteristics carry it."""
    if math.isnan(value):
        return 0.0
    return max(-SINGLE_MAX, min(SINGLE_MAX, value))


def float_words(value):
    raw = struct.unpack(">I", struct.pack(">f", value))[0]
    return [raw >> 16, raw & 0xFFFF]


def words_float(words):
    return struct.unpack(">f", struct.pack(">HH", *words))[0]


def as_single(value):
    return struct.unpack(">f", struct.pack(">f", value))[0]


def encode(value, content):
    """Register words of one value of the map."""
    coding = value.coding
    if coding == "int":
        return [int(content) & 0xFFFF]
    if coding == "scaled":
        return [round(content * value.divisor) & 0xFFFF]
    if coding == "float":
        return float_words(float(content))
    if coding == "time":
        raw = int(content) & 0xFFFFFFFF
        return [raw >> 16, raw & 0xFFFF]
    if coding == "ip":
        octets = [int(part) for part in content.split(".")]
        return [octets[0] | octets[1] << 8, octets[2] | octets[3] << 8]
    if coding == "text":
        data = content.encode("cp1251") if isinstance(content, str) else bytes(content)
        data = data[:value.size * 2].ljust(value.size * 2, b"\0")
        return [data[2 * i] | data[2 * i + 1] << 8 for i in range(value.size)]
    raise ValueError(coding)


def content_of(value, text):
    """A value's content from its text form, as a pin gives it, checked to fit."""
    coding = value.coding
    if coding in ("int", "time"):
        number = int(text, 0)
        low, high = (-0x8000, 0xFFFF) if coding == "int" else (-2**31, 2**32 - 1)
        if not low <= number <= high:
            raise ValueError(f"{text} does not fit the register")
        return number
    if coding in ("float", "scaled"):
        number = float(text)
        try:
            struct.pack(">f", number)
        except OverflowError:
            raise ValueError(f"{text} does not fit a single") from None
        if coding == "scaled" and not -0x8000 <= round(number * value.divisor) <= 0x7FFF:
            raise ValueError(f"{text} does not fit the register")
        return number
    if coding == "ip":
        octets = text.split(".")
        if len(octets) != 4 or not all(o.isdigit() and int(o) <= 255 for o in octets):
            raise ValueError(f"{text!r} is not an IPv4 address")
        return text
    if len(text.encode("cp1251")) > 2 * value.size:
        raise ValueError(f"a text of at most {2 * value.size} characters")
    return text


def text_of(words):
    data = bytearray()
    for word in words:
        data += bytes([word & 0xFF, word >> 8])
    return bytes(data).rstrip(b"\0")


def in_range(value, words):
    """Whether new words are an acceptable content for the value."""
    if value.coding == "int":
        return value.low <= words[0] <= value.high
    if value.coding == "scaled":
        raw = words[0] - 0x10000 if words[0] & 0x8000 else words[0]
        return (math.ceil(value.low * value.divisor - 1e-9) <= raw
                <= math.floor(value.high * value.divisor + 1e-9))
    if value.coding == "float":
        number = words_float(words)
        return (math.isfinite(number)
                and as_single(value.low) <= number <= as_single(value.high))
    return True            # times, addresses and texts take any content


def characteristic(measured, true1, measured1, true2, measured2):
    """A reading corrected by a two-point characteristic (true against measured)."""
    if measured2 == measured1:
        return measured
    return true1 + (measured - measured1) * (true2 - true1) / (measured2 - measured1)


def dew_point(rh, t):
    if rh <= 0:
        return -50.0
    try:
        gamma = math.log(rh / 100.0) + 17.62 * t / (243.12 + t)
        return 243.12 * gamma / (17.62 - gamma)
    except ZeroDivisionError:       # a temperature the formula cannot take
        return math.inf if t > 0 else -math.inf


class Instrument:
    def __init__(self, model, address=247, serial=1001, firmware=0x1203, password="",
                 still=False, seed=0, baud=9600, parity="none", archive=None,
                 change_serial=None):
        self.model = model
        # The line settings the instrument answers with; a write of H16, H18 or H20
        # changes them once its reply has gone.
        self.address = address
        self.baud = baud
        self.parity = parity
        self.still = still
        self.archive = archive
        self.change_serial = change_serial
        self._notes = []
        self._pinned = {HOLDING: set(), INPUT: set()}
        self._pinned_bits = {}
        self._archive_block = 0
        self._lock = threading.Lock()
        self._rng = random.Random(seed)
        self._started = time.monotonic()
        self._wall_start = int(time.time())
        self._values = {HOLDING: {}, INPUT: {}}
        self._words = {HOLDING: {}, INPUT: {}}
        self._hysteresis = [False, False]
        self._relay_outputs = [False, False]
        self._time_synced = False
        specials = {"model": MODEL_ID_BASE + model, "firmware": firmware, "serial": serial}
        for value in values_of_model(model):
            content = specials.get(value.default, value.default)
            if value.address == PASSWORD_REGISTER and value.space == HOLDING:
                content = password
            for offset, word in enumerate(encode(value, content)):
                self._values[value.space][value.address + offset] = (value, offset)
                self._words[value.space][value.address + offset] = word
        self._words[HOLDING][SPEED_REGISTER] = BAUD_RATES.index(baud)
        self._words[HOLDING][PARITY_REGISTER] = PARITIES.index(parity)
        self.functions = {2: self._read_discrete_inputs, 3: self._read_holding,
                          4: self._read_input, 6: self._write_single, 16: self._write_multiple}
        if archive is not None:
            self.functions.update({0x50: self._set_archive_range, 0x51: self._archive_info,
                                   0x52: self._select_archive_block,
                                   0x53: self._archive_block_data,
                                   0x5F: self._answer_without_data})

    # --- state seen from outside --------------------------------------------------------

    @property
    def serial(self):
        return self._words[HOLDING][4]

    def service_mode(self):
        return self._words[HOLDING][SERVICE_MODE_REGISTER] != 0

    def password(self):
        return self._text(PASSWORD_REGISTER)

    def _text(self, register):
        return text_of(self._words[HOLDING][register + i] for i in range(3))

    def take_notes(self):
        """What the instrument did besides answering (a changed address, an access),
        for the log; each note is given once."""
        with self._lock:
            notes, self._notes = self._notes, []
            return notes

    def _note(self, text):
        self._notes.append(text)

    # --- pinned values -------------------------------------------------------------------

    def pin(self, space, register, text):
        """Sets a register (a value's first one) and holds it against the instrument's
        own movement: readings and the clock. Writes, and what the instrument does in
        answer to them (an access, a mail command's outcome), still change it."""
        with self._lock:
            if space == DISCRETE:
                if not 0 <= register < DISCRETE_INPUTS or text not in ("0", "1"):
                    raise ValueError(f"discrete inputs are 0..{DISCRETE_INPUTS - 1}, set to 0 or 1")
                self._pinned_bits[register] = int(text)
                return
            cell = self._values[space].get(register)
            if cell is None:
                raise ValueError(f"the model has no {space} register {register}")
            value, offset = cell
            if offset:
                raise ValueError(f"{space} register {register} is inside the value "
                                 f"at {value.address}")
            for i, word in enumerate(encode(value, content_of(value, text))):
                self._words[space][register + i] = word
            self._pinned[space].add(register)

    def unpin(self, space, register):
        """Lets a pinned register move again; it keeps its value until it does."""
        with self._lock:
            held = self._pinned_bits if space == DISCRETE else self._pinned[space]
            if register not in held:
                raise ValueError(f"{space} register {register} is not pinned")
            if space == DISCRETE:
                del held[register]
            else:
                held.discard(register)

    def has_register(self, space, register):
        if space == DISCRETE:
            return 0 <= register < DISCRETE_INPUTS
        return register in self._values[space]

    # --- one request ---------------------------------------------------------------------

    def handle(self, request):
        """The reply PDU (function code and data) to a request addressed to us."""
        with self._lock:
            try:
                self._check_password(request)
                function = self.functions.get(request.function)
                if function is None:
                    raise ModbusError(ILLEGAL_FUNCTION)
                return bytes([request.function]) + function(request.data)
            except ModbusError as error:
                return bytes([request.function | EXCEPTION_BIT, error.code])

    def _check_password(self, request):
        """With a full-access password set, a request carrying another password is
        refused, and so is a write carrying none; reads need no password."""
        expected = self.password()
        if not expected:
            return
        if request.password is None:
            if request.function in (6, 16):
                raise ModbusError(WRONG_PASSWORD)
        elif request.password != expected:
            raise ModbusError(WRONG_PASSWORD)

    # --- reads ---------------------------------------------------------------------------

    @staticmethod
    def _start_and_count(data, limit):
        if len(data) != 4:
            raise ModbusError(ILLEGAL_VALUE)
        start, count = struct.unpack(">HH", data)
        if not 1 <= count <= limit:
            raise ModbusError(ILLEGAL_VALUE)
        return start, count

    def _read_registers(self, space, data):
        start, count = self._start_and_count(data, 125)
        addresses = range(start, start + count)
        if any(a not in self._values[space] for a in addresses):
            raise ModbusError(ILLEGAL_ADDRESS)
        self._refresh_readings()
        return bytes([2 * count]) + b"".join(
            self._words[space][a].to_bytes(2, "big") for a in addresses)

    def _read_holding(self, data):
        return self._read_registers(HOLDING, data)

    def _read_input(self, data):
        return self._read_registers(INPUT, data)

    def _read_discrete_inputs(self, data):
        start, count = self._start_and_count(data, 2000)
        if start + count > DISCRETE_INPUTS:
            raise ModbusError(ILLEGAL_ADDRESS)
        bits = self._discrete_inputs()[start:start + count]
        packed = bytearray((count + 7) // 8)
        for i, bit in enumerate(bits):
            if bit:
                packed[i // 8] |= 1 << (i % 8)
        return bytes([len(packed)]) + bytes(packed)

    # --- writes --------------------------------------------------------------------------

    def _write_single(self, data):
        if len(data) != 4:
            raise ModbusError(ILLEGAL_VALUE)
        start, word = struct.unpack(">HH", data)
        self._write_words(start, [word])
        return data

    def _write_multiple(self, data):
        if len(data) < 5:
            raise ModbusError(ILLEGAL_VALUE)
        start, count, byte_count = struct.unpack(">HHB", data[:5])
        payload = data[5:]
        if not 1 <= count <= 123 or byte_count != 2 * count or len(payload) != byte_count:
            raise ModbusError(ILLEGAL_VALUE)
        self._write_words(start, list(struct.unpack(f">{count}H", payload)))
        return data[:4]

    def _writable(self, value):
        return value.access == "rw" or (value.access == "service" and self.service_mode())

    def _write_words(self, start, words):
        """Checks every value a write touches, then stores all of it or nothing."""
        holding = self._values[HOLDING]
        touched = {}
        for i, word in enumerate(words):
            cell = holding.get(start + i)
            if cell is None or not self._writable(cell[0]):
                raise ModbusError(ILLEGAL_ADDRESS)
            value, offset = cell
            touched.setdefault(value, {})[offset] = word
        for value, offsets in touched.items():
            # Only texts may be written in part; a number is written whole.
            if value.coding != "text" and len(offsets) != value.size:
                raise ModbusError(ILLEGAL_ADDRESS)
            new_words = [offsets.get(o, self._words[HOLDING][value.address + o])
                         for o in range(value.size)]
            if not in_range(value, new_words):
                raise ModbusError(ILLEGAL_VALUE)
        for i, word in enumerate(words):
            self._words[HOLDING][start + i] = word
        for value in touched:
            self._after_write(value)

    def _after_write(self, value):
        if value.address == MAIL_COMMAND_REGISTER:
            command = self._words[HOLDING][MAIL_COMMAND_REGISTER]
            self._words[INPUT][MAIL_COMMAND_REGISTER] = MAIL_COMMAND_OUTCOMES[command]
            if command == 1:
                self._time_synced = True
        elif value.address in (ADDRESS_REGISTER, SPEED_REGISTER, PARITY_REGISTER):
            self._change_line_settings(value.address)
        elif value.address == ACCESS_MODE and self._words[HOLDING][ACCESS_MODE] == 1:
            self._open_coefficient_access()

    def _change_line_settings(self, register):
        """The new address, speed or parity. The line took the old ones before asking,
        so the reply still goes out with them; the next request needs the new ones."""
        word = self._words[HOLDING][register]
        if register == ADDRESS_REGISTER:
            self._note(f"address {self.address} -> {word}")
            self.address = word
        elif register == SPEED_REGISTER:
            self._note(f"speed {self.baud} -> {BAUD_RATES[word]} baud")
            self.baud = BAUD_RATES[word]
        else:
            self._note(f"parity {self.parity} -> {PARITIES[word]}")
            self.parity = PARITIES[word]
        if self.change_serial is not None:
            holding = self._words[HOLDING]
            self._note(f"serial number {holding[SERIAL_REGISTER]} -> {self.change_serial}")
            holding[SERIAL_REGISTER] = self.change_serial

    def _open_coefficient_access(self):
        """Access opens only for the right entry password, and each access is logged
        in the next of 20 slots with the time of access written before."""
        holding, inputs = self._words[HOLDING], self._words[INPUT]
        if self._text(ENTRY_PASSWORD) != self._text(COEFFICIENT_PASSWORD):
            holding[ACCESS_MODE] = 0
            self._note("coefficient access refused: wrong entry password")
            return
        inputs[ACCESS_COUNT] = (inputs[ACCESS_COUNT] + 1) & 0xFFFF
        inputs[ACCESS_INDEX] = index = (inputs[ACCESS_INDEX] + 1) % ACCESS_SLOT_COUNT
        slot = ACCESS_SLOTS + 2 * index
        inputs[slot], inputs[slot + 1] = holding[ACCESS_TIME], holding[ACCESS_TIME + 1]
        self._note(f"coefficient access opened: access {inputs[ACCESS_COUNT]} in slot {index}")

    # --- archive -------------------------------------------------------------------------

    @staticmethod
    def _payload(data, size):
        """The payload after the session id's place, which must have its fixed size."""
        if len(data) != size:
            raise ModbusError(ILLEGAL_VALUE)
        return data

    def _set_archive_range(self, data):
        session, begin, end = struct.unpack("<Hii", self._payload(data, 10))
        self._note(f"archive range {begin}..{end} (session {session:04X})")
        return b""

    def _archive_info(self, data):
        self._payload(data, 2)
        return self.archive.info

    def _select_archive_block(self, data):
        _, number = struct.unpack("<HH", self._payload(data, 4))
        if number >= len(self.archive.blocks):
            raise ModbusError(ILLEGAL_ADDRESS)
        self._archive_block = number
        return b""

    def _archive_block_data(self, data):
        self._payload(data, 2)
        return bytes(2) + self.archive.blocks[self._archive_block][:SENT_BYTES]

    def _answer_without_data(self, data):
        self._payload(data, 2)
        return b""

    # --- readings, relays and discrete inputs --------------------------------------------

    def _float(self, address, fallback):
        if address in self._values[HOLDING]:
            return words_float([self._words[HOLDING][address], self._words[HOLDING][address + 1]])
        return fallback

    def _points(self, *addresses):
        return [self._float(a, None) for a in addresses]

    def readings(self):
        """The measured quantities now: each moves slowly around its resting value,
        with a little noise, and passes through the instrument's characteristics."""
        elapsed = 0.0 if self.still else time.monotonic() - self._started

        def reading(name, swing, period, noise=0.05):
            wave = swing * math.sin(2 * math.pi * elapsed / period)
            jitter = 0.0 if self.still else self._rng.uniform(-noise, noise)
            return RESTING[name] + wave + jitter

        values = {"clock": self._wall_start + int(elapsed), "error": 1, "extra_t": 0.0}
        rh_raw = min(100.0, max(0.0, reading("rh", 8.0, 120.0)))
        t_raw = reading("t", 3.0, 300.0)
        values.update(rh_raw=rh_raw, t_raw=t_raw)
        internal_rh = self._points(74, 76, 78, 90)
        internal_t = self._points(92, 94, 104, 106)
        rh_uncorrected = characteristic(rh_raw, *internal_rh) if None not in internal_rh else rh_raw
        t_uncorrected = characteristic(t_raw, *internal_t) if None not in internal_t else t_raw
        user_rh = self._points(68, 70, 72, 80)
        user_t = self._points(82, 84, 86, 88)
        rh = characteristic(rh_uncorrected, *user_rh) if None not in user_rh else rh_uncorrected
        t = characteristic(t_uncorrected, *user_t) if None not in user_t else t_uncorrected
        rh = min(100.0, max(0.0, rh))
        values.update(rh_uncorrected=rh_uncorrected, t_uncorrected=t_uncorrected,
                      rh=rh, t=t, dew_point=dew_point(rh, t))

        measured = reading("measured", 4.0, 90.0)
        sensor = self._words[HOLDING].get(32, 0)
        if 1 <= sensor <= 16:
            measured = (measured * self._float(512 + 2 * (sensor - 1), 1.0)
                        + self._float(256 + 2 * (sensor - 1), 0.0))
        values.update(measured=measured,
                      device_temperature=reading("device_temperature", 0.5, 600.0),
                      service_input=reading("service_input", 0.05, 60.0, noise=0.005))
        return values

    def _refresh_readings(self):
        """Brings the live input registers up to date, except pinned ones; the relays
        and discrete inputs follow what the registers then show."""
        values = self.readings()
        shown = dict(values)
        for address, (value, offset) in self._values[INPUT].items():
            if value.live is None or offset != 0:
                continue
            if address in self._pinned[INPUT]:
                if value.coding == "float":
                    words = self._words[INPUT]
                    shown[value.live] = words_float([words[address], words[address + 1]])
                continue
            content = values[value.live]
            if value.coding == "float":
                content = finite_single(content)
            for i, word in enumerate(encode(value, content)):
                self._words[INPUT][address + i] = word
        self._update_relays(shown)
        return shown

    def _update_relays(self, values):
        """Each relay switches on below its lower set point and off above its upper
        one, inverted when asked; forcing switches it on whatever the reading."""
        if self.model not in REGULATOR:
            return
        holding = self._words[HOLDING]
        channels = [values["rh"] if self.model in HUMIDITY else None,
                    values["measured"] if self.model in KVR else values["t"]]
        relays = [(768, 771, 784, 786, 800), (769, 770, 788, 790, 801)]
        for i, (regulate, invert, upper, lower, forced) in enumerate(relays):
            reading = channels[i]
            if not holding[regulate] or reading is None:
                self._hysteresis[i] = False
            elif reading > self._float(upper, 0.0):
                self._hysteresis[i] = False
            elif reading < self._float(lower, 0.0):
                self._hysteresis[i] = True
            regulated = (bool(holding[regulate]) and reading is not None
                         and self._hysteresis[i] != bool(holding[invert]))
            self._relay_outputs[i] = bool(holding[forced]) or regulated

    def _discrete_inputs(self):
        values = self._refresh_readings()
        bits = [0] * DISCRETE_INPUTS
        holding = self._words[HOLDING]
        if self.model in HUMIDITY:
            bits[38] = int(values["rh"] >= 95.0)        # heating against condensation
        if self.model in REGULATOR:
            bits[41], bits[42] = holding[768], int(self._relay_outputs[0])
            bits[43], bits[44] = holding[769], int(self._relay_outputs[1])
            bits[45], bits[46] = holding[771], holding[770]
        if self.model in KVR:
            bits[47] = int(values["error"] > 1)
        if self.model in NETWORKED:
            bits[51] = int(self._time_synced)
            bits[54] = int(holding[4106] != 0)
        for number, bit in self._pinned_bits.items():
            bits[number] = bit
        return bits
