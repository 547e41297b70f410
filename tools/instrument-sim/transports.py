"""The lines the simulated instruments listen on: a serial line (a pseudo-terminal of
their own or a given device), a TCP port taking Modbus TCP frames and RTU frames
alike, and the UDP search port. All of them share the instruments, the fault plan
and the log."""

import datetime
import errno
import ipaddress
import os
import queue
import select
import socket
import termios
import threading
import time
import tty

import faults as fault_rules
import frames

BAUDS = {1200: termios.B1200, 2400: termios.B2400, 4800: termios.B4800,
         9600: termios.B9600, 19200: termios.B19200, 38400: termios.B38400,
         57600: termios.B57600, 115200: termios.B115200}
DEVICE_FAILURE = 0x04
GATEWAY_TARGET_FAILED = 0x0B


def hex_text(data):
    return " ".join(f"{b:02X}" for b in data)


def is_loopback(host):
    try:
        return ipaddress.IPv4Address(host) in ipaddress.IPv4Network("127.0.0.0/8")
    except ValueError:
        return False


class EventLog:
    """Every request received and reply sent, one line each, with the time."""

    def __init__(self, stream):
        self._stream = stream
        self._lock = threading.Lock()
        self._count = 0

    def new_request(self):
        with self._lock:
            self._count += 1
            return self._count

    def write(self, number, channel, text):
        self._line(f"#{number} {channel} {text}")

    def note(self, channel, text):
        """A line about the channel rather than about one numbered request."""
        self._line(f"{channel} {text}")

    def _line(self, text):
        stamp = datetime.datetime.now().isoformat(sep=" ", timespec="milliseconds")
        with self._lock:
            self._stream.write(f"{stamp} {text}\n")
            self._stream.flush()


def serve_one(log, channel, serve, *arguments):
    """Serves one request. A fault of the simulator's own is logged and costs that
    request only: the line goes on serving the next."""
    try:
        serve(*arguments)
    except Exception as error:      # noqa: BLE001 - whatever it is, the line must live
        log.note(channel, f"request failed: {type(error).__name__}: {error}")


class Simulator:
    """What the transports share: the instruments, the faults and the log."""

    def __init__(self, instruments, plan, log):
        self.instruments = instruments
        self.plan = plan
        self.log = log

    def at_address(self, address):
        return [i for i in self.instruments if i.address == address]

    def received(self, channel, data):
        number = self.log.new_request()
        self.log.write(number, channel, "<- " + hex_text(data))
        return number

    def answer(self, number, channel, request, instruments, framing, build, send,
               broadcast=False):
        """Lets each instrument answer and sends its reply through the faults in force.
        A broadcast is carried out by every instrument, and nobody answers it. A reply
        carries the address the request reached, even when it changed the address."""
        if not instruments:
            self.log.write(number, channel, "no reply: nobody at that address")
            return
        for instrument in instruments:
            address = instrument.address
            pdu = self.reply_of(number, channel, instrument, request)
            if not broadcast:
                self.deliver(number, channel, framing, build(address, pdu), send)
        if broadcast:
            self.log.write(number, channel, "no reply: broadcast")

    def reply_of(self, number, channel, instrument, request):
        """The instrument's reply PDU. A failure inside the instrument refuses this
        request alone with exception 4 (device failure) and is logged."""
        name = f"instrument {instrument.serial}"      # before a change of serial number
        try:
            pdu = instrument.handle(request)
        except Exception as error:  # noqa: BLE001 - any fault answers its own request
            self.log.write(number, channel, f"device failure: {type(error).__name__}: {error}")
            pdu = bytes([request.function | 0x80, DEVICE_FAILURE])
        for note in instrument.take_notes():
            self.log.write(number, channel, f"{name}: {note}")
        return pdu

    def deliver(self, number, channel, framing, frame, send):
        chosen = self.plan.faults_for(number)
        names = " ".join(f.describe() for f in chosen)
        chosen.sort(key=lambda f: f.kind not in fault_rules.CONTENT_KINDS)
        for fault in chosen:
            frame = fault_rules.spoil(fault, framing, frame, self.plan)
        if any(f.kind == "no-reply" for f in chosen):
            self.log.write(number, channel, f"no reply: fault {names}")
            return
        delay = sum(f.argument for f in chosen if f.kind == "late")
        if delay:
            time.sleep(delay / 1000.0)
        note = f" [fault {names}]" if names else ""
        split = next((f for f in chosen if f.kind == "split"), None)
        if split is not None and len(frame) > 1:
            # Each line is logged before its bytes leave, so whoever has the bytes
            # finds them in the log.
            half = len(frame) // 2
            self.log.write(number, channel, f"-> {hex_text(frame[:half])} (part 1 of 2){note}")
            send(frame[:half])
            time.sleep(split.argument / 1000.0)
            self.log.write(number, channel, f"-> {hex_text(frame[half:])} (part 2 of 2){note}")
            send(frame[half:])
        else:
            self.log.write(number, channel, f"-> {hex_text(frame)}{note}")
            send(frame)


def serve_rtu_frame(sim, channel, frame, send, deaf=None):
    """One RTU frame from a serial line or a TCP connection. `deaf`, on a serial line,
    tells why an instrument cannot hear the line as it is set (or None when it can)."""
    number = sim.received(channel, frame)
    if not frames.crc_matches(frame):
        sim.log.write(number, channel, "no reply: CRC wrong")
        return
    try:
        request = frames.split_modbus_part(frame[:-2])
    except frames.FrameError as error:
        sim.log.write(number, channel, f"no reply: {error}")
        return
    broadcast = request.address == 0
    targets = sim.instruments if broadcast else sim.at_address(request.address)
    if deaf is not None:
        reasons = [deaf(instrument) for instrument in targets]
        hearing = [t for t, reason in zip(targets, reasons) if reason is None]
        if targets and not hearing:
            sim.log.write(number, channel, f"no reply: {reasons[0]}")
            return
        targets = hearing
    sim.answer(number, channel, request, targets[:1] if not broadcast else targets, "rtu",
               frames.rtu_reply, send, broadcast)


class SerialLine(threading.Thread):
    """Modbus RTU on a serial device. Without a device path it opens a pseudo-terminal
    and serves its far end: the program may open and close that end for every
    transaction, and the line survives it.

    An instrument hears only requests sent at its own speed. On its own
    pseudo-terminal the line reads the speed the program set on the other end (the
    kernel keeps it, while it keeps no parity: a pseudo-terminal always carries 8 data
    bits and no parity). On a given device the line is set to the instruments'
    settings, and follows an instrument that changes them once its reply has gone."""

    def __init__(self, sim, path=None, baud=9600, parity="none"):
        super().__init__(daemon=True)
        self.sim = sim
        self.own_terminal = path is None
        if path is None:
            self.fd, slave = os.openpty()
            tty.setraw(slave)
            self._set_speed(slave, baud)      # the program's end starts at our speed
            self.path = os.ttyname(slave)
            os.close(slave)
            self.gap = 0.02
        else:
            self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
            self.path = path
            self._set_line(baud, parity)
        self.channel = f"rtu {self.path}"

    @staticmethod
    def _set_speed(fd, baud):
        attrs = termios.tcgetattr(fd)
        attrs[4] = attrs[5] = BAUDS[baud]
        termios.tcsetattr(fd, termios.TCSANOW, attrs)

    def _set_line(self, baud, parity):
        self.baud, self.parity = baud, parity
        # Silence of 3.5 characters ends a frame; never less than 20 ms here.
        self.gap = max(0.02, 3.5 * 11 / baud)
        tty.setraw(self.fd)
        attrs = termios.tcgetattr(self.fd)
        attrs[2] &= ~(termios.PARENB | termios.PARODD | termios.CSTOPB)
        attrs[2] |= termios.CLOCAL | termios.CREAD
        if parity in ("even", "odd"):
            attrs[2] |= termios.PARENB
        if parity == "odd":
            attrs[2] |= termios.PARODD
        attrs[4] = attrs[5] = BAUDS[baud]
        termios.tcsetattr(self.fd, termios.TCSANOW, attrs)

    def _deaf(self, instrument):
        """Why the instrument cannot hear the line as it is set now, or None."""
        if self.own_terminal:
            speed = termios.tcgetattr(self.fd)[5]     # the other end's, on a master
            if speed == BAUDS[instrument.baud]:
                return None
            line = next((b for b, code in BAUDS.items() if code == speed), "another speed")
            return f"the line is at {line} baud, the instrument at {instrument.baud}"
        if (instrument.baud, instrument.parity) == (self.baud, self.parity):
            return None
        return (f"the line is at {self.baud} baud, parity {self.parity}; the instrument "
                f"at {instrument.baud}, parity {instrument.parity}")

    def _follow(self, before):
        """On a given device, takes up the settings an instrument changed to. Our own
        pseudo-terminal follows the program's speed by itself but cannot carry parity."""
        for instrument in self.sim.instruments:
            settings = (instrument.baud, instrument.parity)
            if settings == before[instrument]:
                continue
            if self.own_terminal:
                if instrument.parity != before[instrument][1]:
                    self.sim.log.note(self.channel, f"parity {instrument.parity} is kept, but a "
                                      "pseudo-terminal carries no parity")
            elif settings != (self.baud, self.parity):
                termios.tcdrain(self.fd)              # the reply goes out as it was
                self._set_line(*settings)
                self.sim.log.note(self.channel,
                                  f"line set to {self.baud} baud, parity {self.parity}")

    def _send(self, data):
        try:
            os.write(self.fd, data)
        except OSError:
            pass                    # the other end is closed: the reply is lost

    def run(self):
        poller = select.poll()
        poller.register(self.fd, select.POLLIN)
        buffer, last_byte = b"", 0.0
        while True:
            events = poller.poll(int(self.gap * 1000))
            data = b""
            if events:
                try:
                    data = os.read(self.fd, 512)
                except OSError as error:
                    if error.errno not in (errno.EIO, errno.EAGAIN):
                        raise
                    time.sleep(self.gap)    # nobody holds the other end just now
            if data:
                buffer += data
                last_byte = time.monotonic()
                expected = frames.expected_rtu_length(buffer)
                while expected is not None and len(buffer) >= expected:
                    frame, buffer = buffer[:expected], buffer[expected:]
                    self._serve(frame)
                    expected = frames.expected_rtu_length(buffer)
            elif buffer and time.monotonic() - last_byte >= self.gap:
                frame, buffer = buffer, b""
                self._serve(frame)

    def _serve(self, frame):
        before = {i: (i.baud, i.parity) for i in self.sim.instruments}
        serve_one(self.sim.log, self.channel, serve_rtu_frame, self.sim, self.channel, frame,
                  self._send, self._deaf)
        serve_one(self.sim.log, self.channel, self._follow, before)


class TcpPort(threading.Thread):
    """Modbus TCP and RTU-over-TCP on one listening port. A Modbus TCP request goes to
    the instrument whose address is its unit id; a port serving one instrument lets it
    answer any unit id, as a stand-alone instrument does."""

    SILENCE = 0.3

    def __init__(self, sim, host, port, instruments):
        super().__init__(daemon=True)
        self.sim = Simulator(instruments, sim.plan, sim.log)
        self.instruments = instruments
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(16)
        self.listener.setblocking(False)
        self.address = self.listener.getsockname()
        # Each connection has a thread of its own at once. A thread whose connection
        # has closed waits for the next one: a client that connects for every
        # transaction is not kept waiting for a thread to start each time.
        self._lock = threading.Lock()
        self._idle = 0
        self._open = 0      # connections taken and not yet served to their end
        self._handed = queue.SimpleQueue()

    def run(self):
        channel = f"tcp {self.address[0]}:{self.address[1]}"
        while True:
            select.select([self.listener], [], [])
            try:
                # Taken and counted at once, so that `served` never misses one between.
                with self._lock:
                    connection, peer = self.listener.accept()
                    self._open += 1
            except BlockingIOError:
                continue
            except OSError as error:    # out of descriptors, say: the port stays open
                self.sim.log.note(channel, f"accept failed: {error}")
                time.sleep(self.SILENCE)
                continue
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self._hand_over(connection, peer)

    def served(self):
        """Whether every connection made so far has been served to its end: none waits
        to be taken and none is open, so every request they carried is in the log."""
        with self._lock:
            waiting, _, _ = select.select([self.listener], [], [], 0)
            return self._open == 0 and not waiting

    def _hand_over(self, connection, peer):
        with self._lock:
            if self._idle:
                self._idle -= 1
                self._handed.put((connection, peer))
                return
        threading.Thread(target=self._keep_serving, args=(connection, peer), daemon=True).start()

    def _keep_serving(self, connection, peer):
        while True:
            self._serve(connection, peer)
            with self._lock:
                self._open -= 1
                self._idle += 1
            connection, peer = self._handed.get()

    def _serve(self, connection, peer):
        channel = f"tcp {peer[0]}:{peer[1]}"
        sim = self.sim
        connection.settimeout(self.SILENCE)
        buffer = b""
        with connection:
            while True:
                try:
                    data = connection.recv(1024)
                except socket.timeout:
                    if buffer:
                        frame, buffer = buffer, b""
                        if frames.crc_matches(frame):
                            serve_one(sim.log, channel, serve_rtu_frame, sim, channel, frame,
                                      connection.sendall)
                        else:
                            number = sim.received(channel, frame)
                            sim.log.write(number, channel, "no reply: not a frame")
                    continue
                except OSError:
                    return
                if not data:
                    return
                buffer += data
                buffer = self._take_frames(sim, channel, buffer, connection.sendall)
                if buffer:
                    sim.log.note(channel, f"holds {len(buffer)} bytes of a frame")

    def _take_frames(self, sim, channel, buffer, send):
        while buffer:
            expected = frames.expected_rtu_length(buffer)
            if (expected is not None and len(buffer) >= expected
                    and frames.crc_matches(buffer[:expected])):
                serve_one(sim.log, channel, serve_rtu_frame, sim, channel, buffer[:expected], send)
                buffer = buffer[expected:]
                continue
            length = frames.tcp_frame_length(buffer)
            if length is not None and len(buffer) >= length:
                serve_one(sim.log, channel, self._serve_tcp_frame, sim, channel, buffer[:length], send)
                buffer = buffer[length:]
                continue
            break
        return buffer

    def _serve_tcp_frame(self, sim, channel, frame, send):
        number = sim.received(channel, frame)
        try:
            request = frames.split_modbus_part(frame[6:])
        except frames.FrameError as error:
            sim.log.write(number, channel, f"no reply: {error}")
            return
        targets = sim.at_address(request.address)
        if not targets and len(self.instruments) == 1:
            targets = self.instruments
        transaction, unit = frame[0:2], frame[6]
        if not targets:
            pdu = bytes([request.function | 0x80, GATEWAY_TARGET_FAILED])
            sim.deliver(number, channel, "tcp", frames.tcp_reply(transaction, unit, pdu), send)
            return
        sim.answer(number, channel, request, targets[:1], "tcp",
                   lambda address, pdu: frames.tcp_reply(transaction, unit, pdu), send)


class UdpPort(threading.Thread):
    """The UDP search protocol. Every instrument whose serial number the request names,
    or each of them when it names 0, answers with a datagram of its own, sent to the
    sender's address on the reply port (or back to the sender's port when the reply
    port is 0). Only senders on the loopback network get an answer."""

    def __init__(self, sim, host, port, reply_port):
        super().__init__(daemon=True)
        self.sim = sim
        self.reply_port = reply_port
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.socket.bind((host, port))
        self.address = self.socket.getsockname()
        self.sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

    def run(self):
        while True:
            try:
                datagram, peer = self.socket.recvfrom(2048)
            except OSError as error:    # an error the system reports on the socket
                self.sim.log.note(f"udp {self.address[0]}:{self.address[1]}", f"receive failed: {error}")
                time.sleep(0.01)
                continue
            serve_one(self.sim.log, f"udp {peer[0]}:{peer[1]}", self._serve, datagram, peer)

    def _serve(self, datagram, peer):
        sim = self.sim
        channel = f"udp {peer[0]}:{peer[1]}"
        number = sim.received(channel, datagram)
        if not is_loopback(peer[0]):
            sim.log.write(number, channel, "no reply: sender not on the loopback network")
            return
        try:
            header = frames.parse_udp(datagram)
            request = frames.split_modbus_part(header.modbus_part)
        except frames.FrameError as error:
            sim.log.write(number, channel, f"no reply: {error}")
            return
        targets = [i for i in sim.instruments if header.serial in (0, i.serial)]
        if not targets:
            sim.log.write(number, channel, "no reply: no instrument with that serial number")
            return
        destination = (peer[0], self.reply_port or peer[1])

        def send(data):
            self.sender.sendto(data, destination)

        for instrument in targets:
            serial, address = instrument.serial, instrument.address
            pdu = sim.reply_of(number, channel, instrument, request)
            reply = frames.udp_reply(serial, header.request_id, bytes([address]) + pdu)
            sim.deliver(number, channel, "udp", reply, send)
