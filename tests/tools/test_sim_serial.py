# -*- coding: utf-8 -*-
"""Modbus RTU on the simulator's pseudo-terminal: several instruments on one line,
the log, and each injected fault as a master sees it."""

import datetime
import os
import re
import tempfile
import time
import unittest

from sim_peer import (SerialPeer, Simulator, crc_good, read_request, with_crc, write_single)

READ_ADDRESS_REGISTER = bytes.fromhex("F7 03 00 10 00 01 91 59")
ADDRESS_REPLY = bytes.fromhex("F7 03 02 00 F7 31 D7")


class SerialLineTest(unittest.TestCase):
    def start(self, *arguments):
        sim = Simulator("--serial", *arguments)
        self.addCleanup(sim.stop)
        peer = SerialPeer(sim.endpoint("serial"))
        self.addCleanup(peer.close)
        return sim, peer

    def test_example_request_and_the_log(self):
        sim, peer = self.start()
        peer.send(READ_ADDRESS_REGISTER)
        reply = peer.read_reply()
        self.assertEqual(reply, ADDRESS_REPLY)
        self.assertTrue(crc_good(reply))
        log = sim.log()
        stamp = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}"
        self.assertRegex(log, stamp + r" #1 rtu \S+ <- F7 03 00 10 00 01 91 59\n")
        self.assertRegex(log, stamp + r" #1 rtu \S+ -> F7 03 02 00 F7 31 D7\n")

    def test_line_survives_the_port_being_closed_and_opened_again(self):
        sim, peer = self.start()
        for _ in range(3):
            self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)),
                             with_crc(bytes.fromhex("F7 03 02 01 01")))
            peer.close()
            peer.fd = SerialPeer(sim.endpoint("serial")).fd

    def test_several_instruments_answer_at_their_addresses(self):
        sim, peer = self.start("--instrument", "kvr-01.rs,address=2",
                               "--instrument", "zuv-03.rs.r,address=5")
        self.assertEqual(peer.exchange(read_request(2, 3, 0, 1)), with_crc(b"\x02\x03\x02\x01\x00"))
        self.assertEqual(peer.exchange(read_request(5, 3, 0, 1)), with_crc(b"\x05\x03\x02\x01\x03"))
        # Nobody at address 9; a broadcast write (address 0) reaches both, unanswered.
        peer.send(with_crc(read_request(9, 3, 0, 1)))
        sim.wait_for_log("#3 rtu")
        sim.wait_for_log("no reply: nobody at that address")
        peer.send(with_crc(write_single(0, 20, 2)))
        sim.wait_for_log("no reply: broadcast")
        for address in (2, 5):
            self.assertEqual(peer.exchange(read_request(address, 3, 20, 1)),
                             with_crc(bytes([address, 3, 2, 0, 2])))

    def test_bad_request_crc_gets_no_reply(self):
        sim, peer = self.start()
        peer.send(READ_ADDRESS_REGISTER[:-1] + b"\x00")
        sim.wait_for_log("no reply: CRC wrong")
        self.assertEqual(peer.exchange(read_request(247, 3, 0, 1))[:5], b"\xF7\x03\x02\x01\x01")

    def test_faults_as_the_master_sees_them(self):
        # Each fault strikes request 1 (the address register); request 2 reads the
        # model register, so anything left over from request 1 would show.
        cases = {
            "crc@1": lambda r: not crc_good(r) and r[:5] == ADDRESS_REPLY[:5],
            "address@1": lambda r: crc_good(r) and r[0] == 0xF8 and r[1:5] == ADDRESS_REPLY[1:5],
            "function@1": lambda r: crc_good(r) and r[1] == 0x02 and r[2:5] == ADDRESS_REPLY[2:5],
            "garbage=4@1": lambda r: len(r) == 4 and r != ADDRESS_REPLY[:4],
        }
        for fault, check in cases.items():
            with self.subTest(fault=fault):
                sim, peer = self.start("--fault", fault, "--seed", "7")
                peer.send(READ_ADDRESS_REGISTER)
                sim.wait_for_log("#1 rtu")
                sim.wait_for_log("[fault")
                reply = peer.read_chunk()
                self.assertTrue(check(reply), reply.hex(" "))
                self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)),
                                 with_crc(bytes.fromhex("F7 03 02 01 01")))

    def test_no_reply_sends_nothing_and_says_so(self):
        sim, peer = self.start("--fault", "no-reply@1")
        peer.send(READ_ADDRESS_REGISTER)
        sim.wait_for_log("#1 rtu")
        sim.wait_for_log("no reply: fault no-reply")
        # The next reply is the first thing on the line.
        self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)),
                         with_crc(bytes.fromhex("F7 03 02 01 01")))
        self.assertRegex(sim.log(), r"#1 rtu \S+ no reply: fault no-reply\n")

    def test_split_reply_arrives_in_two_pieces_that_join(self):
        # The log gives each piece with the time it went out: a master that reads late
        # (on a busy machine) gets both in one read.
        sim, peer = self.start("--fault", "split=500@1")
        peer.send(READ_ADDRESS_REGISTER)
        self.assertEqual(peer.read_reply(), ADDRESS_REPLY)
        parts = re.findall(r"^(\S+ \S+) #1 rtu \S+ -> ([0-9A-F ]+) \(part (\d) of 2\)", sim.log(), re.M)
        self.assertEqual([part for _, _, part in parts], ["1", "2"])
        first, second = (bytes.fromhex(piece) for _, piece, _ in parts)
        self.assertTrue(0 < len(first) < len(ADDRESS_REPLY))
        self.assertEqual(first + second, ADDRESS_REPLY)
        sent = [datetime.datetime.fromisoformat(stamp) for stamp, _, _ in parts]
        self.assertGreaterEqual(sent[1] - sent[0], datetime.timedelta(milliseconds=500))

    def test_late_reply_is_whole_but_late(self):
        sim, peer = self.start("--fault", "late=1500@1")
        sent = time.monotonic()
        peer.send(READ_ADDRESS_REGISTER)
        self.assertEqual(peer.read_reply(), ADDRESS_REPLY)
        self.assertGreaterEqual(time.monotonic() - sent, 1.5)

    def test_faults_from_the_control_input_and_by_rate(self):
        sim, peer = self.start("--control")
        model_reply = with_crc(bytes.fromhex("F7 03 02 01 01"))
        self.assertEqual(sim.command("fault no-reply@next"), "ok fault no-reply@next")
        peer.send(READ_ADDRESS_REGISTER)
        sim.wait_for_log("#1 rtu")
        sim.wait_for_log("no reply: fault no-reply")
        self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)), model_reply)
        self.assertEqual(sim.command("fault crc%1"), "ok fault crc%1")
        self.assertFalse(crc_good(peer.exchange(read_request(247, 3, 0, 1))))
        self.assertEqual(sim.command("clear"), "ok clear")
        self.assertEqual(peer.exchange(read_request(247, 3, 0, 1)), model_reply)
        self.assertTrue(sim.command("fault jitter").startswith("error unknown fault"))


class LinkTest(unittest.TestCase):
    def test_link_names_the_terminal_while_running(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        link = os.path.join(folder.name, "instrument")
        with Simulator("--serial", "--link", link) as sim:
            self.assertEqual(os.path.realpath(link), sim.endpoint("serial"))
        self.assertFalse(os.path.lexists(link))


if __name__ == "__main__":
    unittest.main()
