# -*- coding: utf-8 -*-
"""What the simulated instruments answer: writes that keep their value, the standard
exceptions, the password prefix, service mode, readings that move and relays that
follow their set points. Frames go over TCP, both as Modbus TCP and as RTU."""

import math
import socket
import struct
import unittest

from sim_peer import (WAIT, Simulator, modbus_tcp, read_request, single_bytes, tcp_exchange,
                      with_crc, write_multiple, write_single)

NAN = struct.pack(">I", 0x7FC00000)

# The silence that ends a frame held in pieces on a TCP port outlasts the test's waits:
# a test that sends the rest once the simulator holds the first piece is not told apart
# from one whose thread did not run in time.
LONG_SILENCE = f"import transports\ntransports.TcpPort.SILENCE = {WAIT}"


class FramingTest(unittest.TestCase):
    """Modbus TCP and RTU frames on one port, with the reference's example bytes."""

    @classmethod
    def setUpClass(cls):
        cls.sim = Simulator("--tcp", "127.0.0.1:0",
                            "--instrument", "zuv-03.rs,address=247",
                            "--instrument", "kvr-01.e,address=2", prelude=LONG_SILENCE)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def test_both_framings_answer_on_one_port(self):
        address = self.sim.tcp_address()
        cases = [
            # Modbus TCP: the transaction id comes back as it was sent.
            ("01 00 00 00 00 06 F7 03 00 10 00 01", "01 00 00 00 00 05 F7 03 02 00 F7"),
            ("34 12 00 00 00 06 02 03 00 00 00 01", "34 12 00 00 00 05 02 03 02 01 04"),
            # RTU frames carried over TCP.
            ("F7 03 00 10 00 01 91 59", "F7 03 02 00 F7 31 D7"),
            ("F7 03 00 00 00 01 90 9C", "F7 03 02 01 01 B0 01"),
            # A unit id nobody has: the gateway's "no answer from the target".
            ("07 00 00 00 00 06 09 03 00 00 00 01", "07 00 00 00 00 03 09 83 0B"),
        ]
        for request, reply in cases:
            with self.subTest(request=request):
                self.assertEqual(tcp_exchange(address, bytes.fromhex(request)).hex(" ").upper(),
                                 reply)

    def test_request_in_two_pieces_is_joined(self):
        with socket.create_connection(self.sim.tcp_address(), timeout=WAIT) as connection:
            request = bytes.fromhex("F7 03 00 10 00 01 91 59")
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            connection.sendall(request[:3])
            # The simulator took the first piece on its own and waits for the rest.
            self.sim.wait_for_log(f"tcp 127.0.0.1:{connection.getsockname()[1]} holds 3 bytes of a frame")
            connection.sendall(request[3:])
            self.assertEqual(connection.recv(64), bytes.fromhex("F7 03 02 00 F7 31 D7"))

    def test_every_connection_is_served_while_others_stay_open(self):
        # Connections left open and silent, then connections made and closed one after
        # another, as a client connecting for each transaction makes them; then the
        # silent ones ask too. Each one is answered, the silent ones did not hold up
        # the rest.
        address = self.sim.tcp_address()
        request = bytes.fromhex("01 00 00 00 00 06 F7 03 00 10 00 01")
        reply = bytes.fromhex("01 00 00 00 00 05 F7 03 02 00 F7")
        silent = [socket.create_connection(address, timeout=WAIT) for _ in range(3)]
        try:
            for _ in range(40):
                socket.create_connection(address, timeout=WAIT).close()
                self.assertEqual(tcp_exchange(address, request), reply)
            for connection in silent:
                connection.sendall(request)
                self.assertEqual(connection.recv(64), reply)
        finally:
            for connection in silent:
                connection.close()


class FunctionsTest(unittest.TestCase):
    def setUp(self):
        self.sim = Simulator("--tcp", "127.0.0.1:0", "--still",
                             "--instrument", "zuv-03.e,address=247,serial=1234")
        self.addCleanup(self.sim.stop)

    def ask(self, part):
        return modbus_tcp(self.sim.tcp_address(), part)

    def read(self, register, count=1, function=3):
        reply = self.ask(read_request(247, function, register, count))
        self.assertEqual(reply[1], function, reply.hex())
        return reply[3:]

    def test_writes_keep_in_range_values_and_refuse_the_rest(self):
        # (write request, exception code or None, register, expected contents after)
        cases = [
            (write_single(247, 16, 5), None, 16, b"\x00\x05"),
            (write_single(247, 16, 0), 3, 16, b"\x00\x05"),
            (write_single(247, 16, 248), 3, 16, b"\x00\x05"),
            (write_single(247, 18, 8), 3, 18, b"\x00\x03"),          # 8 speeds: 0..7
            (write_single(247, 4109, 99), 3, 4109, struct.pack(">H", 4000)),
            (bytes.fromhex("F7 10 03 10 00 02 04 42 5E 00 00"), None, 784, single_bytes(55.5)),
            (write_multiple(247, 784, single_bytes(100.5)), 3, 784, single_bytes(55.5)),
            (write_multiple(247, 784, NAN), 3, 784, single_bytes(55.5)),
            (write_single(247, 784, 0x4200), 2, 784, single_bytes(55.5)),   # half a float
            # All or nothing: the second set point is out of range, the first stays.
            (write_multiple(247, 784, single_bytes(60) + single_bytes(101)), 3, 784,
             single_bytes(55.5)),
            (bytes.fromhex("F7 10 10 00 00 02 04 A8 C0 FE 00"), None, 4096,
             bytes.fromhex("A8 C0 FE 00")),
            (write_multiple(247, 4432, b"BA\0C" + bytes(16)), None, 4432, b"BA\0C" + bytes(16)),
            (write_single(247, 0, 300), 2, 0, struct.pack(">H", 261)),        # read-only
            (write_single(247, 4, 77), 2, 4, struct.pack(">H", 1234)),        # not in service
            (write_single(247, 1, 1), 2, 0, struct.pack(">H", 261)),          # no register
            (write_multiple(247, 784, b"")[:5] + b"\x00", 3, 784, single_bytes(55.5)),
        ]
        for request, exception, register, after in cases:
            with self.subTest(request=request.hex(" ")):
                reply = self.ask(request)
                if exception is None:
                    self.assertEqual(reply, request[:6], reply.hex())
                else:
                    self.assertEqual(reply, bytes([247, request[1] | 0x80, exception]))
                self.assertEqual(self.read(register, len(after) // 2), after)

    def test_standard_exceptions(self):
        cases = [
            (bytes([247, 1, 0, 0, 0, 1]), 1),            # coils: no such function
            (bytes([247, 5, 0, 0, 0xFF, 0]), 1),
            (bytes([247, 0x11]), 1),
            (read_request(247, 3, 1, 1), 2),            # a gap in the map
            (read_request(247, 3, 0, 3), 2),            # runs into a gap
            (read_request(247, 4, 9000, 1), 2),
            (read_request(247, 2, 60, 8), 2),            # past the last discrete input
            (read_request(247, 3, 0, 0), 3),
            (read_request(247, 3, 16, 126), 3),
            (bytes([247, 3, 0, 16]), 3),                 # cut short
        ]
        for request, code in cases:
            with self.subTest(request=request.hex(" ")):
                self.assertEqual(self.ask(request), bytes([247, request[1] | 0x80, code]))

    def test_service_mode_opens_the_serial_number(self):
        self.assertEqual(self.ask(bytes.fromhex("F7 06 FF F0 00 01")), bytes.fromhex("F7 06 FF F0 00 01"))
        self.assertEqual(self.read(65520), b"\x00\x01")
        self.assertEqual(self.ask(write_single(247, 4, 4321))[1], 6)
        self.assertEqual(self.read(4), struct.pack(">H", 4321))

    def test_password_is_needed_for_writes_and_must_be_right(self):
        self.ask(write_multiple(247, 134, b"BA\0\0\0\0"))    # password "AB"
        right, wrong = b"AB", b"AC"
        # The writes go to the coefficient password (H1025), which has no side effects:
        # a written address would move the instrument.
        write = write_single(247, 1025, 0x3039)
        cases = [
            (read_request(247, 3, 16, 1, right), b"\x03\x02\x00\xF7"),
            (read_request(247, 3, 16, 1), b"\x03\x02\x00\xF7"),      # reads need none
            (read_request(247, 3, 16, 1, wrong), b"\x83\x08"),
            (b"\xF7\x40\x02AC\x00" + write[1:], b"\x86\x08"),
            (write, b"\x86\x08"),
            (read_request(247, 3, 1025, 1), b"\x03\x02\x00\x00"),    # nothing written yet
            (b"\xF7\x40\x02AB\x00" + write[1:], write[1:]),
            (read_request(247, 3, 1025, 1), b"\x03\x02\x30\x39"),
        ]
        for request, reply in cases:
            with self.subTest(request=request.hex(" ")):
                self.assertEqual(self.ask(request)[1:], reply)
        # The reference's example of a password frame in RTU form.
        self.assertEqual(tcp_exchange(self.sim.tcp_address(),
                                      bytes.fromhex("F7 40 02 41 42 00 03 00 10 00 01 27 DA")),
                         with_crc(bytes.fromhex("F7 03 02 00 F7")))

    def test_relay_follows_its_set_points_with_hysteresis(self):
        # Resting humidity is 45.3 %; relay 1 switches on below its lower set point
        # and off above its upper one, and keeps its state in between.
        def relay_bits():
            return self.read(38, 10, function=2)

        def set_points(upper, lower):
            self.ask(write_multiple(247, 784, single_bytes(upper) + single_bytes(lower)))

        self.assertEqual(relay_bits(), b"\x00\x00")
        self.ask(write_single(247, 768, 1))                  # regulation by humidity on
        steps = [((60, 50), 1), ((50, 40), 1), ((44, 43), 0), ((50, 40), 0)]
        for (upper, lower), state in steps:
            with self.subTest(upper=upper, lower=lower):
                set_points(upper, lower)
                bits = relay_bits()[0]
                self.assertEqual((bits >> 3) & 1, 1)        # input 41: regulation on
                self.assertEqual((bits >> 4) & 1, state)    # input 42: the relay
        self.ask(write_single(247, 771, 1))                  # inverted
        self.assertEqual((relay_bits()[0] >> 4) & 1, 1)
        self.assertEqual((relay_bits()[0] >> 7) & 1, 1)      # input 45 shows the mode
        # Relay 2 on temperature (resting 21.7 °C), forced on with regulation off.
        self.assertEqual((relay_bits()[0] >> 6) & 1, 0)
        self.ask(write_single(247, 801, 1))
        self.assertEqual((relay_bits()[0] >> 6) & 1, 1)

    def test_corrections_apply_to_humidity(self):
        rh = lambda register: struct.unpack(">f", self.read(register, 2, function=4))[0]
        self.assertAlmostEqual(rh(22), 45.3, places=4)
        # True 50 % where 100 % is measured: the corrected reading halves.
        self.ask(write_multiple(247, 72, single_bytes(50)))
        self.assertAlmostEqual(rh(22), 22.65, places=4)
        self.assertAlmostEqual(rh(20), 45.3, places=4)         # before correction


class LiveReadingsTest(unittest.TestCase):
    def test_readings_move_and_stay_plausible(self):
        with Simulator("--tcp", "127.0.0.1:0", "--instrument", "jaren-m.e",
                       "--instrument", "kvr-01.rs,address=3") as sim:
            def reading(address, register):
                data = modbus_tcp(sim.tcp_address(), read_request(address, 4, register, 2))[3:]
                return struct.unpack(">f", data)[0]

            for address, register, low, high in [(247, 22, 0, 100), (247, 34, -50, 150),
                                                 (247, 36, -50, 150), (3, 0, -1e5, 1e5)]:
                with self.subTest(register=register):
                    values = [reading(address, register) for _ in range(5)]
                    self.assertGreater(len(set(values)), 1)
                    self.assertTrue(all(math.isfinite(v) and low <= v <= high for v in values))


if __name__ == "__main__":
    unittest.main()
