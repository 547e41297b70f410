# -*- coding: utf-8 -*-
"""A failure inside the simulator costs one request and nothing more: a stored value
whose readings no single can hold, an instrument that fails while answering, a reply
that cannot be delivered. The lines keep answering every later request."""

import io
import math
import os
import socket
import struct
import sys
import unittest

from sim_peer import (SIMULATOR, WAIT, SerialPeer, Simulator, crc, modbus_tcp, read_request,
                      single_bytes, udp_request, with_crc, write_multiple)

sys.path.insert(0, os.path.dirname(os.path.abspath(SIMULATOR)))
import faults       # noqa: E402
import instrument   # noqa: E402
import transports   # noqa: E402

ZUV = 247           # the address of the default ЗУВ-03.RS


class Lines:
    """The serial, TCP and UDP lines of one simulator, each asked for the Modbus part
    of its reply (address onwards, without checksum or header)."""

    def __init__(self, serial_path, tcp_address, udp_port):
        self.serial = SerialPeer(serial_path)
        self.tcp_address = tcp_address
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.settimeout(WAIT)
        self.udp.bind(("127.0.0.1", 0))
        self.udp_port = udp_port
        self.request_id = 0

    def close(self):
        self.serial.close()
        self.udp.close()

    def ask(self, line, part):
        if line == "serial":
            reply = self.serial.exchange(part)
            return reply[:-2] if len(reply) > 2 and with_crc(reply[:-2]) == reply else reply
        if line == "tcp":
            return modbus_tcp(self.tcp_address, part)
        self.request_id += 1
        self.udp.sendto(udp_request(1001, self.request_id, part), ("127.0.0.1", self.udp_port))
        datagram = self.udp.recv(512)
        assert struct.unpack("<H", datagram[:2])[0] == crc(datagram[2:]), datagram.hex(" ")
        return datagram[10:]


def floats_of(reply):
    return struct.unpack(f">{(len(reply) - 3) // 4}f", reply[3:])


class StoredValueTest(unittest.TestCase):
    def test_a_point_of_the_characteristic_next_to_zero_leaves_every_line_answering(self):
        sim = Simulator("--serial", "--tcp", "127.0.0.1:0", "--udp", "--udp-bind", "127.0.0.1",
                        "--udp-port", "0", "--udp-reply-port", "0",
                        "--instrument", "zuv-03.rs,serial=1001")
        self.addCleanup(sim.stop)
        lines = Lines(sim.endpoint("serial"), sim.tcp_address(), sim.udp_port())
        self.addCleanup(lines.close)
        # H88, the temperature measured at the user's second point: 1e-40 lies within
        # -50..150, and the temperature it makes lies far beyond what a single holds.
        tiny = single_bytes(1e-40)
        self.assertEqual(lines.ask("udp", write_multiple(ZUV, 88, tiny)),
                         bytes.fromhex("F7 10 00 58 00 02"))
        reads = [(3, 88, 2), (3, 0, 1), (3, 68, 22), (3, 784, 8),
                 (4, 18, 8), (4, 32, 6), (4, 41, 2), (4, 52, 2)]
        for line in ("udp", "tcp", "serial"):
            for function, start, count in reads:
                with self.subTest(line=line, function=function, start=start):
                    reply = lines.ask(line, read_request(ZUV, function, start, count))
                    self.assertEqual(reply[:3], bytes([ZUV, function, 2 * count]), reply.hex(" "))
                    if start == 88:
                        self.assertEqual(reply[3:], tiny)
                    elif function == 4:
                        self.assertTrue(all(math.isfinite(v) for v in floats_of(reply)), floats_of(reply))


class FailingInstrument(instrument.Instrument):
    """Fails inside, as a fault of its own would, on a read of holding register 2."""

    def _read_holding(self, data):
        if data[:2] == b"\x00\x02":
            raise ZeroDivisionError("inside the instrument")
        return super()._read_holding(data)


class FailingPlan(faults.FaultPlan):
    """Fails while the reply to the first request is delivered."""

    def faults_for(self, number):
        if number == 1:
            raise RuntimeError("while delivering")
        return super().faults_for(number)


class InsideFailureTest(unittest.TestCase):
    """Each line run in this process, with failures put where no request can cause them."""

    def start(self, line):
        """The line's way to send a request and to receive the Modbus part of a reply."""
        self.log = io.StringIO()
        unit = FailingInstrument(1, address=ZUV, serial=1001, still=True)
        sim = transports.Simulator([unit], FailingPlan(), transports.EventLog(self.log))
        if line == "serial":
            served = transports.SerialLine(sim)
            peer = SerialPeer(served.path)
            self.addCleanup(peer.close)
            served.start()
            return (lambda part: peer.send(with_crc(part)), lambda: peer.read_reply()[:-2])
        if line == "tcp":
            served = transports.TcpPort(sim, "127.0.0.1", 0, [unit])
            served.start()
            connection = socket.create_connection(served.address, timeout=WAIT)
            self.addCleanup(connection.close)
            return (lambda part: connection.sendall(struct.pack(">HHH", 1, 0, len(part)) + part),
                    lambda: connection.recv(512)[6:])
        served = transports.UdpPort(sim, "127.0.0.1", 0, 0)
        served.start()
        peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(peer.close)
        peer.settimeout(WAIT)
        return (lambda part: peer.sendto(udp_request(1001, 1, part), served.address),
                lambda: peer.recv(512)[10:])

    def test_each_failure_costs_its_own_request_only(self):
        for line in ("serial", "tcp", "udp"):
            with self.subTest(line=line):
                send, receive = self.start(line)
                # Request 1 cannot be delivered, request 2 fails inside the instrument:
                # the first reply on the line is the refusal of request 2.
                send(read_request(ZUV, 3, 0, 1))
                send(read_request(ZUV, 3, 2, 1))
                self.assertEqual(receive(), bytes([ZUV, 0x83, 4]))
                send(read_request(ZUV, 3, 0, 1))
                self.assertEqual(receive(), bytes.fromhex("F7 03 02 01 01"))
                log = self.log.getvalue()
                self.assertIn("RuntimeError: while delivering", log)
                self.assertIn("ZeroDivisionError: inside the instrument", log)


if __name__ == "__main__":
    unittest.main()
