# -*- coding: utf-8 -*-
"""The simulator ends on SIGTERM wherever the signal finds its main thread, and one that
does not end is named by its threads' stacks."""

import time
import unittest

from sim_peer import WAIT, Simulator

# Python calls a signal's handler on the main thread between two of its steps. This
# calls the handler of SIGTERM, once the simulator has set it, before every line the
# main thread runs: a handler that waited for something the main thread holds at one
# of them would never return.
STOP_AT_EVERY_LINE = """
import signal

def stop_at_every_line(frame, event, argument):
    handler = signal.getsignal(signal.SIGTERM)
    if event == "line" and callable(handler):
        handler(signal.SIGTERM, frame)
    return stop_at_every_line

sys.settrace(stop_at_every_line)
"""

# The system hands a signal sent to the process to any of its threads that does not
# block it. Here only a thread that does nothing takes SIGTERM: the main thread, and
# every thread it starts, block it.
STOP_TO_ANOTHER_THREAD = """
import signal
import threading

threading.Thread(target=threading.Event().wait, daemon=True).start()
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
"""

# A handler of SIGTERM that never returns.
STUCK_STOP = """
import threading

def stuck_stop(*_):
    threading.Event().wait()

instrument_sim.StopRequest.request = stuck_stop
"""


class StopTest(unittest.TestCase):
    def test_a_stop_taken_between_any_two_lines_ends_the_simulator(self):
        sim = Simulator("--serial", "--tcp", "127.0.0.1:0", prelude=STOP_AT_EVERY_LINE)
        sim.stop()  # fails when the simulator has not ended within the limit

    def test_a_stop_taken_by_another_thread_than_the_main_one_ends_the_simulator(self):
        sim = Simulator("--serial", "--control", prelude=STOP_TO_ANOTHER_THREAD)
        # The stop comes once the main thread sleeps in its wait, where no signal
        # handled by another thread interrupts it.
        wchan = f"/proc/{sim.process.pid}/task/{sim.process.pid}/wchan"
        deadline = time.monotonic() + WAIT
        while "pipe" not in open(wchan).read() and time.monotonic() < deadline:
            time.sleep(0.01)
        sim.stop()  # fails when the simulator has not ended within the limit

    def test_a_simulator_that_does_not_stop_is_named_by_its_threads(self):
        sim = Simulator("--serial", prelude=STUCK_STOP)
        with self.assertRaises(AssertionError) as failure:
            sim.stop(grace=0.5)
        self.assertIsNotNone(sim.process.returncode)
        message = str(failure.exception)
        self.assertIn("did not stop", message)
        self.assertIn("most recent call first", message)
        self.assertIn("stuck_stop", message)


if __name__ == "__main__":
    unittest.main()
