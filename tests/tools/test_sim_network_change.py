# -*- coding: utf-8 -*-
"""A written address, speed or parity: answered with the old settings, then only the
new ones reach the instrument; on its own pseudo-terminal, on a given device (one end
of a socat pair) and over TCP with an independent master (mbpoll)."""

import os
import re
import shutil
import subprocess
import tempfile
import termios
import unittest

from sim_peer import SerialPeer, Simulator, read_request, start_socat_pair, with_crc

MBPOLL = shutil.which("mbpoll")
SOCAT = shutil.which("socat")
MODEL_REPLY = with_crc(bytes.fromhex("F7 03 02 01 01"))        # H0 of a ЗУВ-03.RS


def mbpoll(port, address, register, *values):
    result = subprocess.run([MBPOLL, "-m", "tcp", "-p", str(port), "-a", str(address), "-0",
                             "-1", "-r", str(register), "127.0.0.1", *values],
                            capture_output=True, text=True, timeout=30)
    found = re.findall(r"^\[(\d+)\]:\s+(-?\d+)", result.stdout, re.M)
    return ({int(r): int(v) for r, v in found}, result.stdout + result.stderr)


class OwnTerminalTest(unittest.TestCase):
    def setUp(self):
        self.sim = Simulator("--serial", "--instrument", "zuv-03.rs")
        self.addCleanup(self.sim.stop)
        self.peer = SerialPeer(self.sim.endpoint("serial"))
        self.addCleanup(self.peer.close)

    def unanswered(self, request, reason):
        """Sends a request that must get no reply, and waits for the log to say why."""
        self.peer.send(with_crc(request))
        self.sim.wait_for_log("no reply: " + reason)
        self.assertEqual(self.sim.log().count("no reply: " + reason), 1)

    def test_speed_and_parity(self):
        speed_19200 = bytes.fromhex("F7 06 00 12 00 04 3C 9A")
        self.peer.send(speed_19200)
        self.assertEqual(self.peer.read_reply(), speed_19200)          # still at 9600
        self.unanswered(read_request(247, 3, 0, 1),
                        "the line is at 9600 baud, the instrument at 19200")
        self.peer.set_speed(termios.B19200)
        self.assertEqual(self.peer.exchange(read_request(247, 3, 0, 1)), MODEL_REPLY)
        parity_odd = bytes.fromhex("F7 06 00 14 00 02 5C 99")
        self.peer.send(parity_odd)
        self.assertEqual(self.peer.read_reply(), parity_odd)
        for register, word in ((18, 4), (20, 2)):
            self.assertEqual(self.peer.exchange(read_request(247, 3, register, 1)),
                             with_crc(bytes([247, 3, 2, 0, word])))
        self.assertRegex(self.sim.log(), r"instrument 1001: speed 9600 -> 19200 baud\n")
        self.assertRegex(self.sim.log(), r"instrument 1001: parity none -> odd\n")
        self.assertIn("parity odd is kept, but a pseudo-terminal carries no parity", self.sim.log())

    def test_address(self):
        write = bytes.fromhex("F7 06 00 10 00 11")             # H16 = 17
        self.assertEqual(self.peer.exchange(write), with_crc(write))
        self.unanswered(read_request(247, 3, 0, 1), "nobody at that address")
        self.assertEqual(self.peer.exchange(read_request(17, 3, 0, 1)),
                         with_crc(bytes.fromhex("11 03 02 01 01")))


@unittest.skipUnless(SOCAT, "socat is not installed")
class GivenDeviceTest(unittest.TestCase):
    def test_line_follows_the_instrument(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        instrument_end = os.path.join(folder.name, "instrument")
        master_end = os.path.join(folder.name, "master")
        start_socat_pair(self, instrument_end, master_end)
        sim = Simulator("--serial", instrument_end, "--baud", "9600")
        self.addCleanup(sim.stop)
        peer = SerialPeer(master_end)
        self.addCleanup(peer.close)
        # (write, what the line is set to afterwards)
        steps = [(bytes.fromhex("F7 06 00 12 00 04"), "19200 baud, parity none"),
                 (bytes.fromhex("F7 06 00 14 00 02"), "19200 baud, parity odd")]
        for write, line in steps:
            with self.subTest(line=line):
                self.assertEqual(peer.exchange(write), with_crc(write))
                sim.wait_for_log("line set to " + line)
                self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)), MODEL_REPLY)
        device = os.open(instrument_end, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self.addCleanup(os.close, device)
        self.assertEqual(termios.tcgetattr(device)[5], termios.B19200)


@unittest.skipUnless(MBPOLL, "mbpoll is not installed (scripts/install-deps.sh installs it)")
class TcpAddressTest(unittest.TestCase):
    def test_new_address_on_a_shared_port_and_a_new_serial_number(self):
        with Simulator("--tcp", "127.0.0.1:0", "--change-serial", "4321",
                       "--instrument", "zuv-03.e,address=247,serial=1001",
                       "--instrument", "zuv-03.rs,address=5,serial=1002") as sim:
            port = sim.tcp_address()[1]
            _, output = mbpoll(port, 247, 16, "17")
            self.assertIn("Written 1 references", output)
            cases = [(17, 16, {16: 17}), (17, 4, {4: 4321}), (5, 4, {4: 1002}), (247, 0, {})]
            for address, register, values in cases:
                with self.subTest(address=address, register=register):
                    self.assertEqual(mbpoll(port, address, register)[0], values)
            sim.wait_for_log("F7 83 0B")                      # no instrument at 247 now
            self.assertIn("instrument 1001: serial number 1001 -> 4321", sim.log())


if __name__ == "__main__":
    unittest.main()
