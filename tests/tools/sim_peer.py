"""A small client of the simulated instruments, written for the tests apart from the
simulator's own code: frames are put together by hand, the CRC is computed bit by
bit, and the simulator runs as a separate process started from its command line."""

import os
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
SIMULATOR = os.environ.get("INSTRUMENT_SIM") or os.path.join(
    HERE, "..", "..", "tools", "instrument-sim", "instrument_sim.py")
WAIT = 60.0         # seconds a test waits at most for something that must come
SOCAT_GRACE = 3.0   # seconds socat is given to end before it is killed
STACKS_PAUSE = 1.0  # seconds of quiet that end the simulator's dump of its threads


def crc(data):
    value = 0xFFFF
    for byte in data:
        value ^= byte
        for _ in range(8):
            value = (value >> 1) ^ 0xA001 if value & 1 else value >> 1
    return value


def with_crc(data):
    data = bytes(data)
    value = crc(data)
    return data + bytes([value & 0xFF, value >> 8])


def crc_good(frame):
    return len(frame) >= 3 and with_crc(frame[:-2]) == bytes(frame)


def read_request(address, function, start, count, password=b""):
    prefix = bytes([0x40, len(password)]) + password + b"\0" if password else b""
    return bytes([address]) + prefix + bytes([function]) + struct.pack(">HH", start, count)


def write_single(address, register, word):
    return bytes([address, 6]) + struct.pack(">HH", register, word)


def write_multiple(address, register, payload):
    return (bytes([address, 16]) + struct.pack(">HHB", register, len(payload) // 2, len(payload))
            + payload)


def custom_request(address, function, session, payload=b""):
    """An archive function's request: the session id and the payload, little-endian."""
    return bytes([address, function]) + struct.pack("<H", session) + payload


def mbap(transaction, part):
    return bytes(transaction) + b"\0\0" + struct.pack(">H", len(part)) + part


def udp_request(serial, request_id, part):
    body = struct.pack("<HHH", serial, request_id, len(part) + 10) + bytes([1, len(part)]) + part
    return struct.pack("<H", crc(body)) + body


def single_bytes(value):
    return struct.pack(">f", value)


# Whole RTU replies to the archive functions: information (16 data bytes), a block
# (2 + 126 data bytes), and the ones without data.
CUSTOM_REPLY_LENGTHS = {0x51: 20, 0x53: 132, 0x50: 4, 0x52: 4, 0x5F: 4}


def rtu_reply_length(buffer):
    """Length of an RTU reply from its first bytes, or None while unknown."""
    if len(buffer) < 3:
        return None
    if buffer[1] & 0x80:
        return 5
    if buffer[1] in (2, 3, 4):
        return 5 + buffer[2]
    return CUSTOM_REPLY_LENGTHS.get(buffer[1], 8)


def start_socat_pair(test, first, second):
    """A socat pseudo-terminal pair linked at the two paths, stopped when the test ends.
    socat told to end while it is still starting can put off its exit until traffic
    comes, and on a quiet pair none does: one that has not ended in time is killed."""
    socat = subprocess.Popen(["socat", f"pty,raw,echo=0,link={first}",
                              f"pty,raw,echo=0,link={second}"])

    def stop():
        socat.terminate()
        try:
            socat.wait(SOCAT_GRACE)
        except subprocess.TimeoutExpired:
            socat.kill()
            socat.wait()
    test.addCleanup(stop)
    deadline = time.monotonic() + WAIT
    while not (os.path.exists(first) and os.path.exists(second)):
        test.assertLess(time.monotonic(), deadline, "socat made no pseudo-terminals")
        time.sleep(0.01)


def simulator_command(prelude):
    """The simulator's command line; with a prelude, Python code that runs in the
    simulator's process just before its main (a test's hook into it)."""
    if not prelude:
        return [sys.executable, SIMULATOR]
    code = "\n".join(["import sys",
                      f"sys.path.insert(0, {os.path.dirname(os.path.abspath(SIMULATOR))!r})",
                      "import instrument_sim",
                      prelude,
                      "sys.exit(instrument_sim.main(sys.argv[1:]))"])
    return [sys.executable, "-c", code]


class Simulator:
    """Runs the simulator with the given arguments until the test ends."""

    def __init__(self, *arguments, prelude=None):
        self.folder = tempfile.TemporaryDirectory()
        self.log_path = os.path.join(self.folder.name, "sim.log")
        control = "--control" in arguments
        self.process = subprocess.Popen(
            [*simulator_command(prelude), "--log", self.log_path, *arguments],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            stdin=subprocess.PIPE if control else subprocess.DEVNULL, text=True)
        self.lines = []
        # A simulator that is not ready in time writes its threads' stacks and is killed:
        # its output then ends, and the test fails with them.
        overdue = threading.Timer(WAIT, self._end_overdue_start)
        overdue.start()
        try:
            for line in self.process.stdout:
                self.lines.append(line.strip())
                if line.strip() == "ready":
                    break
            else:
                error = self.process.stderr.read()
                self.process.wait(WAIT)
                self._release()
                raise RuntimeError("simulator did not start: " + error)
        finally:
            overdue.cancel()

    def _end_overdue_start(self):
        self.process.send_signal(signal.SIGUSR1)
        time.sleep(STACKS_PAUSE)
        self.process.kill()

    def command(self, text):
        """A line on the control input; returns the simulator's answer line."""
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def endpoint(self, kind):
        for line in self.lines:
            if line.startswith(kind + " "):
                return line.split()[1]
        raise KeyError(kind)

    def tcp_address(self):
        host, port = self.endpoint("tcp").rsplit(":", 1)
        return host, int(port)

    def udp_port(self):
        return int(self.endpoint("udp").rsplit(":", 1)[1])

    def log(self):
        with open(self.log_path, encoding="utf-8") as f:
            return f.read()

    def wait_for_log(self, text):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if text in self.log():
                return
            time.sleep(0.01)
        raise AssertionError(f"{text!r} not in the log:\n{self.log()}")

    def stop(self, grace=WAIT):
        """Ends the simulator with SIGTERM. One that has not ended within `grace` seconds
        is asked what its threads are doing, killed, and the test fails with their
        stacks."""
        self.process.terminate()
        try:
            self.process.wait(grace)
        except subprocess.TimeoutExpired:
            stacks = self.thread_stacks()
            self.process.kill()
            self.process.wait()
            self._release()
            raise AssertionError(f"the simulator did not stop within {grace} s; "
                                 f"its threads:\n{stacks}") from None
        self._release()

    def thread_stacks(self):
        """The stack of every thread of the running simulator, as its fault handler
        writes them to standard error on SIGUSR1 (read until the writing pauses)."""
        self.process.send_signal(signal.SIGUSR1)
        stream = self.process.stderr.fileno()
        text = b""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            pause = STACKS_PAUSE if b"most recent call first" in text else deadline - time.monotonic()
            ready, _, _ = select.select([stream], [], [], max(0.0, pause))
            if not ready:
                break
            chunk = os.read(stream, 65536)
            if not chunk:
                break
            text += chunk
        return text.decode("utf-8", "replace")

    def _release(self):
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if stream:
                stream.close()
        self.folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class SerialPeer:
    """The program's end of a serial line: opened, used and closed like a port."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)

    def close(self):
        os.close(self.fd)

    def set_speed(self, speed):
        """Sets the line speed as a program does (termios.B9600 and so on)."""
        attrs = termios.tcgetattr(self.fd)
        attrs[4] = attrs[5] = speed
        termios.tcsetattr(self.fd, termios.TCSANOW, attrs)

    def send(self, frame):
        os.write(self.fd, frame)

    def read_chunk(self, timeout=WAIT):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        return os.read(self.fd, 512) if ready else b""

    def read_reply(self):
        reply = b""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            expected = rtu_reply_length(reply)
            if expected is not None and len(reply) >= expected:
                break
            reply += self.read_chunk(max(0.0, deadline - time.monotonic()))
        return reply

    def exchange(self, request):
        self.send(with_crc(request))
        return self.read_reply()


def tcp_exchange(address, frame, length=None):
    """One connection per transaction, as the program makes it; reads until the
    peer's reply is complete by its own header or CRC (or has `length` bytes, for an
    RTU reply of another length than its function's)."""
    with socket.create_connection(address, timeout=WAIT) as connection:
        connection.sendall(frame)
        reply = b""
        while True:
            if len(reply) >= 6 and reply[2:4] == b"\0\0" and len(reply) >= 6 + int.from_bytes(reply[4:6], "big"):
                return reply
            expected = length or rtu_reply_length(reply)
            if expected is not None and len(reply) >= expected and crc_good(reply[:expected]):
                return reply
            data = connection.recv(512)
            if not data:
                return reply
            reply += data


def modbus_tcp(address, part, transaction=b"\x01\x00"):
    """The Modbus part of the reply to a Modbus TCP request (unit id onwards)."""
    reply = tcp_exchange(address, mbap(transaction, part))
    assert reply[:2] == bytes(transaction) and reply[2:4] == b"\0\0", reply.hex()
    assert int.from_bytes(reply[4:6], "big") == len(reply) - 6, reply.hex()
    return reply[6:]
