# -*- coding: utf-8 -*-
"""Two simulators on the real search port 2100 answer one broadcast to port 2101,
as several instruments on one network do."""

import socket
import struct
import unittest

from sim_peer import WAIT, Simulator, crc, read_request, udp_request


class FixedPortsTest(unittest.TestCase):
    def test_two_simulators_share_the_search_port(self):
        first = Simulator("--udp", "--instrument", "zuv-03.e,serial=1001")
        self.addCleanup(first.stop)
        second = Simulator("--udp", "--instrument", "jaren-m.e,serial=2001")
        self.addCleanup(second.stop)
        self.assertIn("udp 127.255.255.255:2100 replies to 2101", first.lines)

        listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)   # as the program's
        self.addCleanup(listener.close)
        listener.bind(("127.0.0.1", 2101))
        listener.settimeout(WAIT)
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(sender.close)
        sender.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        sender.sendto(udp_request(0, 0x4321, read_request(247, 3, 0, 1)),
                      ("127.255.255.255", 2100))

        serials = set()
        for _ in range(2):
            reply = listener.recv(256)
            self.assertEqual(struct.unpack("<H", reply[:2])[0], crc(reply[2:]))
            serial, request_id = struct.unpack("<HH", reply[2:6])
            self.assertEqual(request_id, 0x4321)
            serials.add(serial)
        self.assertEqual(serials, {1001, 2001})


if __name__ == "__main__":
    unittest.main()
