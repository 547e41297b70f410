# -*- coding: utf-8 -*-
"""Access to the correction coefficients: the entry password against the instrument's
own, and the log of accesses in 20 slots, read by an independent master (mbpoll)."""

import re
import shutil
import struct
import subprocess
import unittest

from sim_peer import Simulator, modbus_tcp, read_request, write_multiple, write_single

MBPOLL = shutil.which("mbpoll")
# Distinct times, some with a low word above 0x7FFF (which mbpoll may show signed).
TIMES = [1_700_000_000 + 86_400 * i + 7 * i for i in range(20)]


def text_registers(text, size=6):
    """A text as its registers go on the wire: the first character in the low byte."""
    data = text.encode("cp1251").ljust(size, b"\0")
    return b"".join(bytes([data[i + 1], data[i]]) for i in range(0, size, 2))


@unittest.skipUnless(MBPOLL, "mbpoll is not installed (scripts/install-deps.sh installs it)")
class AccessLogTest(unittest.TestCase):
    def start(self, index_pin):
        pins = ["--pin", "In1034=25", "--pin", index_pin, "--pin", "H1025=Ключ1"]
        for i, time in enumerate(TIMES):
            pins += ["--pin", f"In{1036 + 2 * i}={time}"]
        self.sim = Simulator("--tcp", "127.0.0.1:0", "--instrument", "zuv-03.e", *pins)
        self.addCleanup(self.sim.stop)

    def access_log(self):
        """The 42 registers from input 1034 as mbpoll reads them."""
        port = str(self.sim.tcp_address()[1])
        result = subprocess.run([MBPOLL, "-m", "tcp", "-p", port, "-a", "247", "-t", "3", "-0",
                                 "-r", "1034", "-c", "42", "-1", "127.0.0.1"],
                                capture_output=True, text=True, timeout=30)
        words = {int(r): int(v) & 0xFFFF
                 for r, v in re.findall(r"^\[(\d+)\]:\s+(-?\d+)", result.stdout, re.M)}
        self.assertEqual(sorted(words), list(range(1034, 1076)), result.stdout + result.stderr)
        times = [words[1036 + 2 * i] << 16 | words[1037 + 2 * i] for i in range(20)]
        return words[1034], words[1035], times

    def ask(self, part):
        return modbus_tcp(self.sim.tcp_address(), part)

    def test_entries_open_access_only_with_the_right_password(self):
        self.start("In1035=3")
        self.assertEqual(self.access_log(), (25, 3, TIMES))
        # (entry password, access time, H1024 after, count, index)
        steps = [("Ключ2", 1_800_000_000, 0, 25, 3),
                 ("", 1_800_000_100, 0, 25, 3),
                 ("Ключ1", 1_800_000_200, 1, 26, 4),
                 ("Ключ1", 1_800_000_300, 1, 27, 5)]
        times = list(TIMES)
        for password, time, mode, count, index in steps:
            with self.subTest(password=password, time=time):
                entry = write_multiple(247, 1029, text_registers(password))
                self.assertEqual(self.ask(entry), entry[:6])
                stamp = write_multiple(247, 1033, struct.pack(">i", time))
                self.assertEqual(self.ask(stamp), stamp[:6])
                self.assertEqual(self.ask(write_single(247, 1024, 1)), write_single(247, 1024, 1))
                self.assertEqual(self.ask(read_request(247, 3, 1024, 1))[3:],
                                 struct.pack(">H", mode))
                if mode:
                    times[index] = time
                self.assertEqual(self.access_log(), (count, index, times))
        self.sim.wait_for_log("coefficient access refused: wrong entry password")
        self.sim.wait_for_log("coefficient access opened: access 27 in slot 5")

    def test_the_slot_after_the_last_is_the_first(self):
        self.start("In1035=18")
        self.ask(write_multiple(247, 1029, text_registers("Ключ1")))
        for count, index, time in [(26, 19, 1_900_000_000), (27, 0, 1_900_000_100)]:
            with self.subTest(index=index):
                self.ask(write_multiple(247, 1033, struct.pack(">i", time)))
                self.ask(write_single(247, 1024, 1))
                log = self.access_log()
                self.assertEqual(log[:2], (count, index))
                self.assertEqual(log[2][index], time)

if __name__ == "__main__":
    unittest.main()
