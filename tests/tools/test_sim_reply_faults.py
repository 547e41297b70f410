# -*- coding: utf-8 -*-
"""Faults that change what a reply says: data cut short with every length field
agreeing, and an exception in place of the answer, on each framing."""

import socket
import struct
import unittest

from sim_peer import (WAIT, Simulator, crc, crc_good, custom_request, modbus_tcp, read_request,
                      single_bytes, tcp_exchange, udp_request, with_crc, write_single)

SET_POINTS = b"".join(single_bytes(v) for v in (50.0, 40.0, 30.0, 20.0))


class ReplyFaultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Simulator("--tcp", "127.0.0.1:0", "--udp", "--udp-bind", "127.0.0.1",
                            "--udp-port", "0", "--udp-reply-port", "0", "--control",
                            "--instrument", "zuv-03.e,serial=1001")
        cls.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        cls.udp.settimeout(WAIT)
        cls.udp.bind(("127.0.0.1", 0))

    @classmethod
    def tearDownClass(cls):
        cls.udp.close()
        cls.sim.stop()

    def ask(self, framing, part, length=None):
        """The Modbus part of the reply (address onwards, `length` bytes when known),
        after checking that the frame's checksum and length fields agree with it."""
        if framing == "modbus tcp":
            return modbus_tcp(self.sim.tcp_address(), part)
        if framing == "rtu over tcp":
            reply = tcp_exchange(self.sim.tcp_address(), with_crc(part), length and length + 2)
            self.assertTrue(crc_good(reply), reply.hex(" "))
            return reply[:-2]
        self.udp.sendto(udp_request(1001, 5, part), ("127.0.0.1", self.sim.udp_port()))
        datagram = self.udp.recv(512)
        self.assertEqual(struct.unpack("<H", datagram[:2])[0], crc(datagram[2:]))
        self.assertEqual(struct.unpack("<H", datagram[6:8])[0], len(datagram))
        self.assertEqual(datagram[9], len(datagram) - 10)
        return datagram[10:]

    def test_short_and_exception_replies(self):
        info = self.ask("modbus tcp", custom_request(247, 0x51, 1))[2:]
        block = self.ask("modbus tcp", custom_request(247, 0x53, 1))[2:]
        self.assertEqual((len(info), len(block)), (16, 128))
        read_set_points = read_request(247, 3, 784, 8)
        cases = [
            ("short=4", read_set_points, b"\xF7\x03\x0C" + SET_POINTS[:12]),
            ("short=1", custom_request(247, 0x51, 1), b"\xF7\x51" + info[:15]),
            ("short", custom_request(247, 0x53, 1), b"\xF7\x53" + block[:126]),
            ("short=20", read_set_points, b"\xF7\x03\x00"),
            ("short", write_single(247, 1025, 7), write_single(247, 1025, 7)),   # no data
            ("exception=6", read_set_points, b"\xF7\x83\x06"),
            ("exception=11", custom_request(247, 0x53, 1), b"\xF7\xD3\x0B"),
        ]
        for framing in ("modbus tcp", "rtu over tcp", "udp"):
            for fault, request, reply in cases:
                with self.subTest(framing=framing, fault=fault, request=request.hex(" ")):
                    command = f"fault {fault}@next"
                    self.assertEqual(self.sim.command(command), "ok " + command)
                    self.assertEqual(self.ask(framing, request, len(reply)), reply)
        # The faults were for one reply each.
        self.assertEqual(self.ask("udp", read_set_points), b"\xF7\x03\x10" + SET_POINTS)

    def test_the_example_exception_reply(self):
        self.sim.command("fault exception=6@next")
        reply = tcp_exchange(self.sim.tcp_address(), bytes.fromhex("F7 03 03 10 00 08 51 1B"))
        self.assertEqual(reply, with_crc(bytes.fromhex("F7 83 06")))

    def test_fault_arguments_that_are_refused(self):
        for fault in ("exception=0", "exception=128", "short=-1"):
            with self.subTest(fault=fault):
                self.assertTrue(self.sim.command(f"fault {fault}").startswith("error "))


if __name__ == "__main__":
    unittest.main()
