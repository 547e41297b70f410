# -*- coding: utf-8 -*-
"""An independent Modbus master (mbpoll) reads and writes a simulated ЗУВ-03.RS over
Modbus TCP and over a serial line made of a socat pseudo-terminal pair."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from sim_peer import Simulator, start_socat_pair

MBPOLL = shutil.which("mbpoll")
SOCAT = shutil.which("socat")


def mbpoll(*arguments):
    """Runs mbpoll once (references from 0) and returns {reference: value}."""
    result = subprocess.run([MBPOLL, "-0", "-1", "-a", "247", *arguments],
                            capture_output=True, text=True, timeout=30)
    return {int(r): int(v) for r, v in re.findall(r"^\[(\d+)\]:\s+(-?\d+)", result.stdout, re.M)}, result


@unittest.skipUnless(MBPOLL, "mbpoll is not installed (scripts/install-deps.sh installs it)")
class MbpollTest(unittest.TestCase):
    def check_read_write(self, line_options):
        # The write goes to the coefficient password (H1025), a register without side
        # effects (a written address would move the instrument).
        values, result = mbpoll(*line_options(["-r", "0"]))
        self.assertEqual(values, {0: 257}, result.stdout + result.stderr)
        values, result = mbpoll(*line_options(["-r", "1025"]), "42")
        self.assertIn("Written 1 references", result.stdout, result.stdout + result.stderr)
        values, result = mbpoll(*line_options(["-r", "1025"]))
        self.assertEqual(values, {1025: 42}, result.stdout + result.stderr)

    def test_modbus_tcp(self):
        with Simulator("--tcp", "127.0.0.1:0") as sim:
            host, port = sim.tcp_address()
            self.check_read_write(lambda ref: ["-m", "tcp", "-p", str(port), *ref, host])

    @unittest.skipUnless(SOCAT, "socat is not installed")
    def test_rtu_over_a_socat_pair(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        instrument_end = os.path.join(folder.name, "instrument")
        master_end = os.path.join(folder.name, "master")
        start_socat_pair(self, instrument_end, master_end)
        with Simulator("--serial", instrument_end):
            self.check_read_write(lambda ref: ["-m", "rtu", "-b", "9600", "-P", "none",
                                               *ref, master_end])


if __name__ == "__main__":
    unittest.main()
