# -*- coding: utf-8 -*-
"""Pinned values: set from the command line or the control input, they stop moving
until let go, and the relays follow a pinned reading."""

import unittest

from sim_peer import Simulator, read_request, single_bytes, tcp_exchange, with_crc, write_single

READ_KVR_VALUE = bytes.fromhex("F7 04 00 00 00 02 65 5D")


class PinTest(unittest.TestCase):
    def setUp(self):
        # Readings move (no --still), so a value that stays is a pinned one.
        self.sim = Simulator("--tcp", "127.0.0.1:0", "--control", "--pin", "In0=19.5",
                             "--instrument", "kvr-01.rs,address=247",
                             "--instrument", "kvr-01.e,address=2")
        self.addCleanup(self.sim.stop)

    def ask(self, request):
        return tcp_exchange(self.sim.tcp_address(), request)

    def kvr_value(self, address=247):
        return self.ask(with_crc(read_request(address, 4, 0, 2)))[3:7]

    def test_pinned_value_holds_until_changed_or_let_go(self):
        for _ in range(3):
            self.assertEqual(self.ask(READ_KVR_VALUE), bytes.fromhex("F7 04 04 41 9C 00 00 B9 99"))
        self.assertEqual(self.sim.command("pin In0=4.2"), "ok pin In0=4.2")
        self.assertEqual(self.kvr_value(), bytes.fromhex("40 86 66 66"))
        self.assertEqual(self.kvr_value(2), bytes.fromhex("40 86 66 66"))    # no address: both
        self.assertEqual(self.sim.command("pin 2:In0=-1"), "ok pin 2:In0=-1")
        self.assertEqual((self.kvr_value(), self.kvr_value(2)),
                         (single_bytes(4.2), single_bytes(-1)))
        self.assertEqual(self.sim.command("unpin 247:In0"), "ok unpin 247:In0")
        self.assertNotEqual({self.kvr_value() for _ in range(5)}, {single_bytes(4.2)})
        self.assertEqual(self.kvr_value(2), single_bytes(-1))

    def test_registers_of_each_kind(self):
        # (pin, read request, data of the reply)
        cases = [
            ("H16=5", read_request(247, 3, 16, 1), b"\x00\x05"),
            ("2:H4=0x1234", read_request(2, 3, 4, 1), b"\x12\x34"),
            ("H42=1.7", read_request(247, 3, 42, 1), b"\x00\x11"),              # divisor 10
            ("In5458=1700000000", read_request(2, 4, 5458, 2), b"\x65\x53\xF1\x00"),
            ("H4096=10.0.0.1", read_request(2, 3, 4096, 2), b"\x00\x0A\x01\x00"),
            ("H4432=Пароль", read_request(2, 3, 4432, 3), "аПорьл".encode("cp1251")),
            ("D47=1", read_request(247, 2, 40, 8), b"\x80"),
        ]
        for pin, request, data in cases:
            with self.subTest(pin=pin):
                self.assertEqual(self.sim.command("pin " + pin), "ok pin " + pin)
                self.assertEqual(self.ask(with_crc(request))[3:-2], data)

    def test_relay_follows_a_pinned_reading(self):
        # Relay 2 of the КВР-01.E regulates the КВР value between 20 and 30.
        self.ask(with_crc(write_single(2, 769, 1)))
        for value, relay in (("10", 1), ("25", 1), ("35", 0), ("25", 0)):
            with self.subTest(value=value):
                self.sim.command("pin 2:In0=" + value)
                bits = self.ask(with_crc(read_request(2, 2, 38, 10)))[3]
                self.assertEqual(bits >> 6 & 1, relay)          # input 44

    def test_pins_that_are_refused(self):
        cases = ["pin In1=2",           # inside the float at In0
                 "pin H9999=1",         # nobody has it
                 "pin 9:H16=1",         # nobody at address 9
                 "pin H16=70000", "pin In0=abc", "pin In0=1e39", "pin H4096=1.2.3",
                 "pin H4432=" + "x" * 21, "pin D64=1", "pin D47=2", "pin X1=2", "pin H16",
                 "unpin H16"]           # not pinned
        for command in cases:
            with self.subTest(command=command):
                self.assertTrue(self.sim.command(command).startswith("error "))
        with self.assertRaisesRegex(RuntimeError, "--pin In1=2"):
            Simulator("--tcp", "127.0.0.1:0", "--instrument", "kvr-01.rs", "--pin", "In1=2")


if __name__ == "__main__":
    unittest.main()
