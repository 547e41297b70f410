# -*- coding: utf-8 -*-
"""The UDP search protocol: the 10-byte header, answers by serial number, and every
instrument answering a request for any serial number."""

import socket
import struct
import unittest

from sim_peer import WAIT, Simulator, crc, read_request, udp_request

BROADCAST = "127.255.255.255"


def parse_reply(datagram):
    """Header fields of a reply, after checking its CRC and lengths."""
    assert struct.unpack("<H", datagram[:2])[0] == crc(datagram[2:]), datagram.hex(" ")
    serial, request_id, total = struct.unpack("<HHH", datagram[2:8])
    assert total == len(datagram) and datagram[9] == len(datagram) - 10, datagram.hex(" ")
    return serial, request_id, datagram[10:]


def resealed(datagram):
    return struct.pack("<H", crc(datagram[2:])) + datagram[2:]


class UdpTest(unittest.TestCase):
    def start(self, *instruments):
        arguments = ["--udp", "--udp-port", "0", "--udp-reply-port", "0"]
        for instrument in instruments:
            arguments += ["--instrument", instrument]
        sim = Simulator(*arguments)
        self.addCleanup(sim.stop)
        peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(peer.close)
        peer.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        peer.bind(("127.0.0.1", 0))
        peer.settimeout(WAIT)
        return sim, peer

    def ask(self, sim, peer, datagram):
        peer.sendto(datagram, (BROADCAST, sim.udp_port()))

    def test_reference_reply_bytes(self):
        sim, peer = self.start("zuv-03.rs,serial=1234")
        self.ask(sim, peer, bytes.fromhex("73 28 00 00 34 12 10 00 01 06 F7 03 00 00 00 01"))
        self.assertEqual(peer.recv(256),
                         bytes.fromhex("45 FC D2 04 34 12 0F 00 01 05 F7 03 02 01 01"))

    def test_any_serial_gets_every_instrument_and_one_serial_gets_one(self):
        sim, peer = self.start("zuv-03.e,serial=1001", "jaren-m.e,serial=1002,address=7",
                               "kvr-01.e,serial=1003")
        model_read = read_request(247, 3, 0, 1)
        self.ask(sim, peer, udp_request(0, 0x1234, model_read))
        replies = sorted(parse_reply(peer.recv(256)) for _ in range(3))
        self.assertEqual(replies, [(1001, 0x1234, bytes.fromhex("F7 03 02 01 05")),
                                   (1002, 0x1234, bytes.fromhex("07 03 02 01 08")),
                                   (1003, 0x1234, bytes.fromhex("F7 03 02 01 04"))])
        # Serial 1002 alone answers; the reply to a later request for 1003 comes next,
        # so nothing else answered the first.
        self.ask(sim, peer, udp_request(1002, 0x0101, model_read))
        self.ask(sim, peer, udp_request(1003, 0x0202, model_read))
        self.assertEqual(parse_reply(peer.recv(256))[:2], (1002, 0x0101))
        self.assertEqual(parse_reply(peer.recv(256))[:2], (1003, 0x0202))

    def test_datagrams_that_get_no_answer(self):
        sim, peer = self.start("zuv-03.e,serial=1001")
        model_read = read_request(247, 3, 0, 1)
        good = udp_request(0, 7, model_read)
        cases = {
            "datagram CRC wrong": bytes([good[0] ^ 1]) + good[1:],
            "datagram too short": good[:11],
            "Modbus part longer than the datagram": resealed(good[:9] + b"\x20" + good[10:]),
            "no instrument with that serial number": udp_request(65535, 7, model_read),
        }
        for reason, datagram in cases.items():
            with self.subTest(reason=reason):
                self.ask(sim, peer, datagram)
                sim.wait_for_log("no reply: " + reason)
        self.ask(sim, peer, good)
        self.assertEqual(parse_reply(peer.recv(256))[:2], (1001, 7))

    def test_exceptions_and_password_over_udp(self):
        sim, peer = self.start("zuv-03.e,serial=1001,password=AB")
        write = bytes.fromhex("F7 40 02 41 43 00 06 00 10 00 05")     # password "AC"
        self.ask(sim, peer, udp_request(1001, 9, write))
        self.assertEqual(parse_reply(peer.recv(256))[2], bytes.fromhex("F7 86 08"))
        self.ask(sim, peer, udp_request(1001, 9, read_request(247, 3, 1, 1)))
        self.assertEqual(parse_reply(peer.recv(256))[2], bytes.fromhex("F7 83 02"))


if __name__ == "__main__":
    unittest.main()
