# -*- coding: utf-8 -*-
"""The archive of a networked instrument: the search answer, block selection and
block reads on every line, and the ".bin" image of the same ring."""

import os
import socket
import struct
import tempfile
import unittest

from sim_peer import (WAIT, SerialPeer, Simulator, crc, custom_request, modbus_tcp,
                      tcp_exchange, udp_request, with_crc)

BLOCK = 128
RING = "sections=1,first=10,last=2,blocks=12,begin=1700000000,end=1700100000"


def image_blocks(path):
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) % BLOCK == 0, len(data)
    return [data[i:i + BLOCK] for i in range(0, len(data), BLOCK)]


def block_crc_holds(block):
    return crc(block[:126]) == struct.unpack("<H", block[126:])[0]


class ArchiveTest(unittest.TestCase):
    def start(self, *arguments):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.image = os.path.join(folder.name, "ring.bin")
        sim = Simulator(*arguments, "--archive-image", self.image)
        self.addCleanup(sim.stop)
        return sim

    def test_search_selection_and_block_over_a_serial_line(self):
        sim = self.start("--serial", "--instrument", "zuv-03.e", "--archive", RING)
        peer = SerialPeer(sim.endpoint("serial"))
        self.addCleanup(peer.close)
        block5 = image_blocks(self.image)[5]
        cases = [
            ("F7 51 EF BE AF C1",
             "F7 51 01 00 00 F1 53 65 A0 77 55 65 0A 00 02 00 0C 00 87 AD"),
            ("F7 52 EF BE 02 01 38 C0", with_crc(bytes.fromhex("F7 D2 02")).hex(" ")),
            ("F7 52 12 34 05 00 EB 76", with_crc(bytes.fromhex("F7 52")).hex(" ")),
            ("F7 53 12 34 CF 36", with_crc(b"\xF7\x53\0\0" + block5[:126]).hex(" ")),
            ("F7 50 12 34 00 00 00 00 FF FF FF 7F 15 63",
             with_crc(bytes.fromhex("F7 50")).hex(" ")),
            (with_crc(custom_request(247, 0x5F, 0x3412)).hex(" "),
             with_crc(bytes.fromhex("F7 5F")).hex(" ")),
        ]
        for request, reply in cases:
            with self.subTest(request=request):
                peer.send(bytes.fromhex(request))
                self.assertEqual(peer.read_reply().hex(" ").upper(), reply.upper())
        self.assertTrue(block_crc_holds(block5) and block5[:4] != bytes(4))
        sim.wait_for_log("archive range 0..2147483647 (session 3412)")

    def test_block_reply_sizes_on_tcp_and_udp(self):
        sim = self.start("--tcp", "127.0.0.1:0", "--udp", "--udp-bind", "127.0.0.1",
                         "--udp-port", "0", "--udp-reply-port", "0",
                         "--instrument", "jaren-m.e,serial=1001", "--archive", RING)
        block3 = image_blocks(self.image)[3]
        select, read = custom_request(247, 0x52, 1, b"\x03\x00"), custom_request(247, 0x53, 1)
        self.assertEqual(modbus_tcp(sim.tcp_address(), select), b"\xF7\x52")
        reply = tcp_exchange(sim.tcp_address(), b"\x05\x00\x00\x00\x00\x04" + read)
        self.assertEqual((len(reply), reply[4:6]), (136, b"\x00\x82"))
        self.assertEqual(reply[6:], b"\xF7\x53\0\0" + block3[:126])

        peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(peer.close)
        peer.settimeout(WAIT)
        peer.sendto(udp_request(1001, 9, read), ("127.0.0.1", sim.udp_port()))
        datagram = peer.recv(512)
        self.assertEqual((len(datagram), datagram[6:8], datagram[9]), (140, b"\x8C\x00", 130))
        self.assertEqual(struct.unpack("<H", datagram[:2])[0], crc(datagram[2:]))
        self.assertEqual(datagram[10:], b"\xF7\x53\0\0" + block3[:126])

    def test_refused_archive_requests(self):
        sim = self.start("--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e,address=1",
                         "--instrument", "zuv-03.rs,address=2", "--archive", "blocks=4")
        cases = [
            (custom_request(1, 0x52, 1, b"\x04\x00"), 2),         # beyond the ring
            (custom_request(1, 0x51, 1, b"\x00"), 3),             # payload too long
            (custom_request(1, 0x50, 1, bytes(4)), 3),            # range cut short
            (custom_request(2, 0x51, 1), 1),                      # no archive in the model
        ]
        for request, code in cases:
            with self.subTest(request=request.hex(" ")):
                self.assertEqual(modbus_tcp(sim.tcp_address(), request),
                                 bytes([request[0], request[1] | 0x80, code]))

    def test_image_holds_the_ring(self):
        interval, first, start = 60, 5, 1_600_000_000
        common = f"blocks=8,first={first},last=1,start={start},interval={interval}"
        cases = [
            # (instrument, archive option, flag byte of its records, empty, bad CRC)
            ("zuv-03.e", common + ",empty=0/6-7,bad-crc=2/4", 0x80, {0, 6, 7}, {2, 4}),
            ("kvr-01.e", common, 14, set(), set()),
            ("jaren-m.e", common + ",kind=3,bad-crc=7", 3, set(), {7}),
        ]
        for instrument, ring, flags, empty, bad in cases:
            with self.subTest(instrument=instrument, ring=ring):
                self.start("--tcp", "127.0.0.1:0", "--instrument", instrument, "--archive", ring)
                blocks = image_blocks(self.image)
                self.assertEqual(len(blocks), 8)
                for number, block in enumerate(blocks):
                    self.assertEqual(block_crc_holds(block), number not in bad, number)
                    begins, step, _, kind = struct.unpack("<iHHB", block[:9])
                    if number in empty:
                        self.assertEqual(block[:126], bytes(126))
                        continue
                    # The oldest block is the first found; times run on around the ring.
                    self.assertEqual(begins, start + (number - first) % 8 * 13 * interval)
                    self.assertEqual((step, kind), (interval, flags))

    def test_settings_that_are_refused(self):
        cases = [
            (["--instrument", "zuv-03.e", "--archive", "blocks=12,first=12"], "first block"),
            (["--instrument", "zuv-03.e", "--archive", "kind=17"], "kind"),
            (["--instrument", "zuv-03.e", "--archive", "blocks=4,bad-crc=4"], "bad-crc"),
            (["--instrument", "zuv-03.e", "--archive", "interval=0"], "interval"),
            (["--instrument", "zuv-03.e", "--archive", "colour=1"], "unknown archive option"),
            (["--instrument", "zuv-03.rs", "--archive", "blocks=4"], "networked models"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                with self.assertRaisesRegex(RuntimeError, message):
                    Simulator("--tcp", "127.0.0.1:0", *arguments)


if __name__ == "__main__":
    unittest.main()
