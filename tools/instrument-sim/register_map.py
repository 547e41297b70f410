# -*- coding: utf-8 -*-
"""The instruments' register map: which holding and input registers each model has,
how each value is coded, its default and the range a write must respect.

Values are coded as the configurator expects them: integers in one register; Unix
times as a signed 32-bit number, high word first; floats as IEEE single, high word
first, or as one signed register holding divisor x value; IPv4 addresses in two
registers, each carrying its first octet in the low byte; texts two characters per
register, the first character in the low byte.
"""

from dataclasses import dataclass

MODEL_NAMES = ["КВР-01.RS", "ЗУВ-03.RS", "ТЛН", "ЗУВ-03.RS.Р", "КВР-01.E",
               "ЗУВ-03.E", "Ярен-М.RS", "Ярен-М.RS.Р", "Ярен-М.E"]
MODEL_ALIASES = ["kvr-01.rs", "zuv-03.rs", "tln", "zuv-03.rs.r", "kvr-01.e",
                 "zuv-03.e", "jaren-m.rs", "jaren-m.rs.r", "jaren-m.e"]
MODEL_ID_BASE = 256

ALL = set(range(9))
NETWORKED = {4, 5, 8}
KVR = {0, 4}
HUMIDITY = {1, 3, 5, 6, 7, 8}
REGULATOR = {3, 4, 5, 7, 8}

# Discrete inputs: one table of 64 bits in every model; unused inputs read 0.
DISCRETE_INPUTS = 64

HOLDING, INPUT, DISCRETE = "holding", "input", "discrete"

DEFAULT_SENSOR_TYPE = 14     # "4-20мА", the КВР sensor type (H32) at delivery


@dataclass(frozen=True)
class Value:
    space: str               # HOLDING or INPUT
    address: int
    coding: str              # int, scaled, float, time, ip, text
    default: object = 0
    low: float | None = None  # range a write must respect (None: any)
    high: float | None = None
    access: str = "rw"       # rw, ro, or service (writable only in service mode)
    size: int = 1            # registers
    divisor: int = 0         # for scaled values
    live: str | None = None  # name of a measured quantity the instrument updates


def h_int(address, default=0, low=0, high=65535, access="rw"):
    return Value(HOLDING, address, "int", default, low, high, access)


def h_list(address, count, default=0):
    return Value(HOLDING, address, "int", default, 0, count - 1)


def h_float(address, default, low, high, access="rw"):
    return Value(HOLDING, address, "float", float(default), low, high, access, 2)


def h_ip(address, default):
    return Value(HOLDING, address, "ip", default, size=2)


def h_text(address, length, default=""):
    return Value(HOLDING, address, "text", default, size=length // 2)


def in_float(address, live, default=0.0):
    return Value(INPUT, address, "float", default, access="ro", size=2, live=live)


def in_int(address, default=0, live=None):
    return Value(INPUT, address, "int", default, access="ro", live=live)


def in_time(address, live=None):
    return Value(INPUT, address, "time", 0, access="ro", size=2, live=live)


OFF_ON = NO_YES = 2


def general_group():
    # Model, firmware and serial number are filled in per instrument.
    return [Value(HOLDING, 0, "int", "model", access="ro"),
            Value(HOLDING, 2, "int", "firmware", access="ro"),
            Value(HOLDING, 4, "int", "serial", 1, 65535, access="service"),
            h_list(65520, OFF_ON)]


def network_group():
    return [h_int(16, 247, 1, 247), h_list(18, 8, 3), h_list(20, 3, 0),
            h_text(134, 6)]  # the full-access password


def mail_and_network_group():
    return [
        h_list(4106, 4, 0),
        h_ip(4096, "192.168.0.254"), h_ip(4098, "255.255.255.0"),
        h_ip(4100, "192.168.0.1"), h_ip(4102, "8.8.8.8"),
        h_ip(4176, "0.0.0.0"), h_ip(4178, "0.0.0.0"), h_ip(4180, "0.0.0.0"),
        h_ip(4107, "192.168.0.254"), h_int(4109, 4000, 100, 65535),
        h_text(4352, 20, "smtp.example.com"), h_text(5632, 20, "pop3.example.com"),
        h_text(4432, 20, "yourlogin"), h_text(4608, 20, "samplesecret"),
        h_text(4688, 30, "device@example.com"),
        h_text(4864, 30, "Прибор ЗУВ-03/КВР-01/Ярен-М"),
        h_text(4944, 30, "user1@example.com"), h_text(5120, 30, "user2@example.com"),
        h_text(5200, 30, "user3@example.com"),
        h_int(5631, 60, 6, 1000),
        h_text(5376, 20, "ntp.example.com"),
        h_list(5456, 26, 19), h_int(5457, 360, 6, 1000),
        in_time(5458, live="clock"),
        in_int(4192, 0),          # outcome of the last mail command
        h_list(4192, 3, 0),       # starts a mail command
    ]


def archive_group():
    return [h_list(816, 2, 1), h_int(817, 5, 5, 10000), h_list(825, NO_YES, 0),
            h_list(826, 2, 0), h_list(822, OFF_ON, 0),
            in_time(818), in_time(820), in_int(823, 0), h_list(824, 2, 0)]


def mail_alarm_group():
    values = []
    for k in range(4):
        base = 4113 + 16 * k
        values += [h_float(base, 0, -1000, 1000), h_float(base + 2, 0, -1000, 1000),
                   h_float(base + 4, 0, -1000, 1000),
                   h_int(base + 6, 0, 0, 99), h_int(base + 7, 0, 0, 99)]
    return values


def analog_input_group():
    return [h_list(32, 17, DEFAULT_SENSOR_TYPE), h_int(34, 1, 0, 10),
            h_float(132, 0, -100000, 100000), h_list(38, OFF_ON, 1),
            Value(HOLDING, 42, "scaled", 0.3, 0.1, 5, divisor=10),
            h_float(44, 0, -100000, 100000), h_float(46, 0, -100000, 100000),
            in_float(16, "service_input")]


def universal_input_group():
    return [in_float(0, "measured"), in_int(6, 1, live="error"),
            in_float(8, "device_temperature")]


def humidity_group():
    return [in_float(22, "rh"), in_float(34, "t"), in_float(36, "dew_point"),
            in_float(41, "extra_t")]


def coefficient_access_group():
    return ([h_list(1024, OFF_ON, 1), h_text(1025, 6), h_text(1029, 6),
             Value(HOLDING, 1033, "time", 0, size=2),
             in_int(1034, 0), in_int(1035, 0)]
            + [in_time(1036 + 2 * i) for i in range(20)])


def correction_group():
    return [in_float(52, "t_raw"), in_float(20, "rh_uncorrected"),
            in_float(32, "t_uncorrected"), in_float(18, "rh_raw"), in_float(24, "t_raw"),
            h_float(68, 0, 0, 100), h_float(70, 0, 0, 100),
            h_float(72, 100, 0, 100), h_float(80, 100, 0, 100),
            h_float(82, 0, -50, 150), h_float(84, 0, -50, 150),
            h_float(86, 100, -50, 150), h_float(88, 100, -50, 150)]


def internal_coefficient_group():
    adc = [(48, 0, -20, 20), (54, 0, 0, 10000), (56, 0, 0, 10000), (64, 1, 0, 10000),
           (66, 1, 0, 10000)] + [(a, 0, -10000, 10000) for a in
                                 (96, 98, 100, 102, 114, 116, 118, 120, 128, 130)]
    characteristic = [(74, 0, 0, 100), (76, 0, 0, 100), (78, 100, 0, 100),
                      (90, 100, 0, 100), (92, 0, -50, 150), (94, 0, -50, 150),
                      (104, 100, -50, 150), (106, 100, -50, 150)]
    return [h_float(a, d, lo, hi, access="service") for a, d, lo, hi in adc + characteristic]


def sensor_coefficient_group():
    return ([h_float(256 + 2 * s, 0, -32, 32) for s in range(16)]
            + [h_float(512 + 2 * s, 1, -3.2, 3.2) for s in range(16)])


def regulator_group():
    return [h_list(768, OFF_ON), h_list(771, NO_YES), h_float(784, 50, 0, 100),
            h_float(786, 40, 0, 100), h_list(800, OFF_ON),
            h_list(769, OFF_ON), h_list(770, NO_YES), h_float(788, 30, -1000, 1000),
            h_float(790, 20, -1000, 1000), h_list(801, OFF_ON)]


def relay_set_point_group():
    """Models without relays still answer reads of the relay set points (the polling
    client reads them from every instrument) with the defaults; writes are refused."""
    return [h_float(784, 50, 0, 100, access="ro"), h_float(786, 40, 0, 100, access="ro"),
            h_float(788, 30, -1000, 1000, access="ro"), h_float(790, 20, -1000, 1000, access="ro")]


GROUPS = [
    (ALL, general_group), (ALL, network_group), (NETWORKED, mail_and_network_group),
    (NETWORKED, archive_group), (NETWORKED, mail_alarm_group),
    (KVR, analog_input_group), (KVR, universal_input_group),
    (HUMIDITY, humidity_group), (HUMIDITY, coefficient_access_group),
    (HUMIDITY, correction_group), (ALL - {2}, internal_coefficient_group),
    (KVR, sensor_coefficient_group), (REGULATOR, regulator_group),
    (ALL - REGULATOR, relay_set_point_group),
]


def values_of_model(model):
    """Every value the model has, in catalogue order."""
    values = []
    for models, group in GROUPS:
        if model in models:
            values += group()
    return values


def model_index(text):
    """A model given as index 0..8, id 256..264, its name or its Latin alias."""
    key = text.strip().lower()
    for names in (MODEL_NAMES, MODEL_ALIASES):
        for index, name in enumerate(names):
            if key == name.lower():
                return index
    if key.isdigit():
        number = int(key)
        if number < len(MODEL_NAMES):
            return number
        if 0 <= number - MODEL_ID_BASE < len(MODEL_NAMES):
            return number - MODEL_ID_BASE
    raise ValueError(f"unknown model {text!r}; give 0..8, 256..264 or one of: "
                     + ", ".join(MODEL_ALIASES))
