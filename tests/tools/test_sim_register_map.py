# -*- coding: utf-8 -*-
"""Every row of every model's register map reads back its default; rows of other
models are absent."""

import math
import struct
import unittest

from sim_peer import Simulator, modbus_tcp, read_request, single_bytes, write_multiple

ALL = set(range(9))
NETWORKED, KVR = {4, 5, 8}, {0, 4}
HUMIDITY, REGULATOR = {1, 3, 5, 6, 7, 8}, {3, 4, 5, 7, 8}
LIVE = "live"        # a reading that moves: any finite value within its bounds
ANY = "any"          # a placeholder text the instruments choose

H, IN, D = 3, 4, 2   # function codes reading holding, input and discrete rows


def ip(text):
    return tuple(int(part) for part in text.split("."))


# (models, function, address, coding, default); codings: int, time, single, div10,
# ip, textN, bit. Written from the instruments' reference, group by group.
ROWS = (
    [(ALL, H, 0, "int", "model"), (ALL, H, 2, "int", 0x1203), (ALL, H, 4, "int", "serial"),
     (ALL, H, 65520, "int", 0),
     (ALL, H, 16, "int", 247), (ALL, H, 18, "int", 3), (ALL, H, 20, "int", 0),
     (ALL, H, 134, "text6", "")]
    + [(NETWORKED, H, 4106, "int", 0), (NETWORKED, D, 54, "bit", 0),
       (NETWORKED, H, 4096, "ip", ip("192.168.0.254")),
       (NETWORKED, H, 4098, "ip", ip("255.255.255.0")),
       (NETWORKED, H, 4100, "ip", ip("192.168.0.1")), (NETWORKED, H, 4102, "ip", ip("8.8.8.8")),
       (NETWORKED, H, 4176, "ip", ip("0.0.0.0")), (NETWORKED, H, 4178, "ip", ip("0.0.0.0")),
       (NETWORKED, H, 4180, "ip", ip("0.0.0.0")),
       (NETWORKED, H, 4107, "ip", ip("192.168.0.254")), (NETWORKED, H, 4109, "int", 4000),
       (NETWORKED, H, 4352, "text20", ANY), (NETWORKED, H, 5632, "text20", ANY),
       (NETWORKED, H, 4432, "text20", "yourlogin"),
       (NETWORKED, H, 4608, "text20", "samplesecret"),
       (NETWORKED, H, 4688, "text30", ANY),
       (NETWORKED, H, 4864, "text30", "Прибор ЗУВ-03/КВР-01/Ярен-М"),
       (NETWORKED, H, 4944, "text30", ANY), (NETWORKED, H, 5120, "text30", ANY),
       (NETWORKED, H, 5200, "text30", ANY), (NETWORKED, H, 5631, "int", 60),
       (NETWORKED, H, 5376, "text20", ANY), (NETWORKED, H, 5456, "int", 19),
       (NETWORKED, H, 5457, "int", 360), (NETWORKED, IN, 5458, "time", LIVE),
       (NETWORKED, D, 51, "bit", 0), (NETWORKED, IN, 4192, "int", 0),
       (NETWORKED, H, 4192, "int", 0)]
    + [(NETWORKED, H, 816, "int", 1), (NETWORKED, H, 817, "int", 5),
       (NETWORKED, H, 825, "int", 0), (NETWORKED, H, 826, "int", 0),
       (NETWORKED, H, 822, "int", 0), (NETWORKED, IN, 818, "time", 0),
       (NETWORKED, IN, 820, "time", 0), (NETWORKED, IN, 823, "int", 0),
       (NETWORKED, D, 52, "bit", 0), (NETWORKED, H, 824, "int", 0)]
    + [(NETWORKED, H, 4113 + 16 * k + offset, "single", 0.0)
       for k in range(4) for offset in (0, 2, 4)]
    + [(NETWORKED, H, 4119 + 16 * k + offset, "int", 0) for k in range(4) for offset in (0, 1)]
    + [(KVR, H, 32, "int", 14), (KVR, H, 34, "int", 1), (KVR, H, 132, "single", 0.0),
       (KVR, H, 38, "int", 1), (KVR, H, 42, "div10", 0.3), (KVR, H, 44, "single", 0.0),
       (KVR, H, 46, "single", 0.0), (KVR, IN, 16, "single", LIVE),
       (KVR, IN, 0, "single", LIVE), (KVR, IN, 6, "int", LIVE), (KVR, D, 47, "bit", 0),
       (KVR, IN, 8, "single", LIVE)]
    + [(HUMIDITY, IN, 22, "single", LIVE), (HUMIDITY, IN, 34, "single", LIVE),
       (HUMIDITY, IN, 36, "single", LIVE), (HUMIDITY, D, 38, "bit", 0),
       (HUMIDITY, D, 40, "bit", 0), (HUMIDITY, D, 53, "bit", 0),
       (HUMIDITY, IN, 41, "single", 0.0)]
    + [(HUMIDITY, H, 1024, "int", 1), (HUMIDITY, H, 1025, "text6", ""),
       (HUMIDITY, H, 1029, "text6", ""), (HUMIDITY, H, 1033, "time", 0),
       (HUMIDITY, IN, 1034, "int", 0), (HUMIDITY, IN, 1035, "int", 0)]
    + [(HUMIDITY, IN, 1036 + 2 * i, "time", 0) for i in range(20)]
    + [(HUMIDITY, IN, a, "single", LIVE) for a in (52, 20, 32, 18, 24)]
    + [(HUMIDITY, H, a, "single", d) for a, d in
       ((68, 0), (70, 0), (72, 100), (80, 100), (82, 0), (84, 0), (86, 100), (88, 100))]
    + [(ALL - {2}, H, a, "single", d) for a, d in
       ((48, 0), (54, 0), (56, 0), (64, 1), (66, 1), (96, 0), (98, 0), (100, 0), (102, 0),
        (114, 0), (116, 0), (118, 0), (120, 0), (128, 0), (130, 0), (74, 0), (76, 0),
        (78, 100), (90, 100), (92, 0), (94, 0), (104, 100), (106, 100))]
    + [(KVR, H, 256 + 2 * s, "single", 0.0) for s in range(16)]
    + [(KVR, H, 512 + 2 * s, "single", 1.0) for s in range(16)]
    + [(REGULATOR, H, 768, "int", 0), (REGULATOR, H, 771, "int", 0),
       (REGULATOR, D, 42, "bit", 0), (REGULATOR, H, 800, "int", 0),
       (REGULATOR, H, 769, "int", 0), (REGULATOR, H, 770, "int", 0),
       (REGULATOR, D, 44, "bit", 0), (REGULATOR, H, 801, "int", 0)]
    # The polling client reads the four set points from every instrument, so every
    # model answers them; only models with relays take writes (see below).
    + [(ALL, H, 784, "single", 50.0), (ALL, H, 786, "single", 40.0),
       (ALL, H, 788, "single", 30.0), (ALL, H, 790, "single", 20.0)]
)

REGISTERS = {"int": 1, "div10": 1, "single": 2, "time": 2, "ip": 2, "bit": 8}


def count_of(coding):
    return int(coding[4:]) // 2 if coding.startswith("text") else REGISTERS[coding]


def decode(coding, data):
    if coding == "int":
        return struct.unpack(">H", data)[0]
    if coding == "div10":
        return struct.unpack(">h", data)[0] / 10
    if coding == "single":
        return struct.unpack(">f", data)[0]
    if coding == "time":
        return struct.unpack(">i", data)[0]
    if coding == "ip":
        return (data[1], data[0], data[3], data[2])
    if coding == "bit":
        return data[0] & 1
    text = b"".join(bytes([data[i + 1], data[i]]) for i in range(0, len(data), 2))
    return text.rstrip(b"\0").decode("cp1251")


class RegisterMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One instrument of each model, model index i at address i + 1.
        instruments = []
        for model in range(9):
            instruments += ["--instrument", f"{model},address={model + 1},serial={3000 + model}"]
        cls.sim = Simulator("--tcp", "127.0.0.1:0", "--still", *instruments)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def read(self, model, function, address, count):
        return modbus_tcp(self.sim.tcp_address(), read_request(model + 1, function, address, count))

    def test_every_row_of_every_model_reads_its_default(self):
        for model in range(9):
            specials = {"model": 256 + model, "serial": 3000 + model}
            for models, function, address, coding, default in ROWS:
                if model not in models:
                    continue
                with self.subTest(model=model, function=function, address=address):
                    reply = self.read(model, function, address, count_of(coding))
                    self.assertEqual(reply[1], function, reply.hex())
                    self.assertEqual(reply[2], len(reply) - 3)
                    value = decode(coding, reply[3:])
                    if default == LIVE:
                        self.assertTrue(math.isfinite(value) and value != 0, value)
                    elif default != ANY:
                        expected = specials.get(default, default)
                        if coding in ("single", "div10"):
                            self.assertAlmostEqual(value, expected, places=5)
                        else:
                            self.assertEqual(value, expected)

    def test_registers_of_other_models_are_absent(self):
        for model in range(9):
            for models, function, address, coding, _ in ROWS:
                if model in models or function == D:
                    continue
                with self.subTest(model=model, function=function, address=address):
                    reply = self.read(model, function, address, count_of(coding))
                    self.assertEqual(reply[1:], bytes([function | 0x80, 2]))

    def test_relay_set_points_are_read_as_one_block_and_written_only_with_relays(self):
        for model in range(9):
            with self.subTest(model=model):
                reply = self.read(model, H, 784, 8)
                self.assertEqual(reply[1:3], bytes([H, 16]), reply.hex())
                self.assertEqual(struct.unpack(">4f", reply[3:]), (50.0, 40.0, 30.0, 20.0))
                write = write_multiple(model + 1, 784, single_bytes(50.0))
                reply = modbus_tcp(self.sim.tcp_address(), write)
                self.assertEqual(reply[1:], write[1:6] if model in REGULATOR else bytes([0x90, 2]))

    def test_model_ids_and_placeholder_texts_fit(self):
        # The reference's reply examples for two models, and placeholders that fit.
        self.assertEqual(self.read(1, H, 0, 1), bytes.fromhex("02 03 02 01 01"))
        self.assertEqual(self.read(4, H, 0, 1), bytes.fromhex("05 03 02 01 04"))
        text = decode("text20", self.read(4, H, 4352, 10)[3:])
        self.assertTrue(0 < len(text.encode("cp1251")) <= 20)


if __name__ == "__main__":
    unittest.main()
