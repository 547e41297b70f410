# -*- coding: utf-8 -*-
"""The control input's `served`: answered once every connection made so far has been
served to its end, so that a test reading the log then sees every request sent."""

import socket
import threading
import unittest

from sim_peer import WAIT, Simulator, mbap, read_request


class ServedTest(unittest.TestCase):
    def test_the_answer_waits_for_a_late_reply_and_the_client_closing(self):
        # The reply goes out 300 ms late; the client closes only once it has it.
        sim = Simulator("--tcp", "127.0.0.1:0", "--control", "--still", "--instrument", "zuv-03.e",
                        "--fault", "late=300@1")
        self.addCleanup(sim.stop)
        held = socket.create_connection(sim.tcp_address(), timeout=WAIT)
        held.sendall(mbap(b"\x00\x07", read_request(247, 3, 16, 1)))
        closed = threading.Event()

        def close_on_reply():
            held.recv(512)
            closed.set()
            held.close()

        client = threading.Thread(target=close_on_reply)
        client.start()
        self.assertEqual(sim.command("served"), "ok served")
        self.assertTrue(closed.is_set())
        self.assertIn("#1 tcp", sim.log())
        self.assertIn("-> 00 07", sim.log())
        client.join(WAIT)

    def test_requests_of_clients_that_close_at_once_are_in_the_log(self):
        sim = Simulator("--tcp", "127.0.0.1:0", "--control", "--still", "--instrument", "zuv-03.e")
        self.addCleanup(sim.stop)
        for n in range(20):
            with socket.create_connection(sim.tcp_address(), timeout=WAIT) as c:
                c.sendall(mbap(bytes([0, n]), read_request(247, 3, 16, 1)))
        self.assertEqual(sim.command("served"), "ok served")
        self.assertEqual(sim.log().count(" <- "), 20)


if __name__ == "__main__":
    unittest.main()
