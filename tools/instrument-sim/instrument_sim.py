#!/usr/bin/env python3
# -*- coding: utf-8 -*-
"""Simulated КВР-01, ЗУВ-03 and Ярен-М instruments on a serial line, a TCP port and
the UDP search port, for tests and for trying the configurator without hardware.
See README.md beside this file."""

import argparse
import faulthandler
import os
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import archive                                  # noqa: E402
import faults                                   # noqa: E402
from instrument import Instrument               # noqa: E402
import pins                                     # noqa: E402
from register_map import (DEFAULT_SENSOR_TYPE, KVR, MODEL_ALIASES, NETWORKED,  # noqa: E402
                          model_index)
import transports                               # noqa: E402

DEFAULT_SERIAL_BASE = 1001


def host_and_port(text, default_port):
    host, _, port = text.rpartition(":") if ":" in text else (text, "", "")
    host = "127.0.0.1" if host in ("", "localhost") else host
    if not transports.is_loopback(host):
        raise ValueError(f"{host} is not a loopback address (127.x.x.x)")
    return host, int(port) if port else default_port


def parse_instrument(text, ordinal):
    """MODEL[,address=A][,serial=S][,firmware=F][,password=P][,tcp=HOST:PORT]"""
    model, *options = text.split(",")
    settings = {"model": model_index(model), "address": 247,
                "serial": DEFAULT_SERIAL_BASE + ordinal, "firmware": 0x1203,
                "password": "", "tcp": None}
    for option in options:
        key, sep, value = option.partition("=")
        if not sep or key not in settings or key == "model":
            raise ValueError(f"unknown instrument option {option!r}")
        if key in ("address", "serial", "firmware"):
            settings[key] = int(value, 0)
        elif key == "tcp":
            settings[key] = host_and_port(value, 502)
        else:
            settings[key] = value
    if not 1 <= settings["address"] <= 247:
        raise ValueError("an instrument's address lies in 1..247")
    if not 1 <= settings["serial"] <= 65535:
        raise ValueError("a serial number lies in 1..65535")
    if len(settings["password"].encode("cp1251")) > 6:
        raise ValueError("a password has at most 6 characters")
    return settings


def archive_of(model, settings):
    """Networked models keep an archive: humidity and temperature records, or КВР
    records of the default sensor type (H32)."""
    if model not in NETWORKED:
        return None
    return archive.ArchiveRing(settings, DEFAULT_SENSOR_TYPE if model in KVR else "rh")


def make_parser():
    parser = argparse.ArgumentParser(
        description="Simulated КВР-01 / ЗУВ-03 / Ярен-М instruments (loopback and "
                    "pseudo-terminals only).",
        epilog="Models: " + ", ".join(MODEL_ALIASES) + " (or 0..8, 256..264, or the "
               "model's own name). Faults:\n" + faults.__doc__.split("\n", 2)[2],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--instrument", action="append", default=[], metavar="SPEC",
                        help="MODEL[,address=A][,serial=S][,firmware=F][,password=P]"
                             "[,tcp=HOST:PORT]; repeat for several instruments "
                             "(default: one zuv-03.rs at address 247, serial 1001)")
    parser.add_argument("--serial", nargs="?", const="pty", metavar="DEVICE",
                        help="serve Modbus RTU on DEVICE, or on a new pseudo-terminal "
                             "when no device is given")
    parser.add_argument("--link", metavar="PATH",
                        help="make PATH a symbolic link to the pseudo-terminal")
    parser.add_argument("--baud", type=int, default=9600, choices=sorted(transports.BAUDS))
    parser.add_argument("--parity", default="none", choices=["none", "even", "odd"])
    parser.add_argument("--tcp", metavar="HOST:PORT",
                        help="serve Modbus TCP and RTU frames over TCP (port 0: any free port)")
    parser.add_argument("--udp", action="store_true", help="serve the UDP search protocol")
    parser.add_argument("--udp-bind", default="127.255.255.255", metavar="ADDRESS")
    parser.add_argument("--udp-port", type=int, default=2100)
    parser.add_argument("--udp-reply-port", type=int, default=2101,
                        help="port replies go to (0: back to the sender's own port)")
    parser.add_argument("--change-serial", type=int, metavar="S",
                        help="after a write of the address, speed or parity, the serial "
                             "number (H4) reads S")
    parser.add_argument("--archive", metavar="KEY=VALUE,...",
                        help="the archive ring of networked models: blocks, sections, first, "
                             "last, begin, end, start, interval, total (as reported), kind (rh or a КВР sensor "
                             "type), empty, bad-crc (block lists as N/N or A-B)")
    parser.add_argument("--archive-image", metavar="FILE",
                        help="write the archive ring as a .bin image to FILE at start")
    parser.add_argument("--pin", action="append", default=[], metavar="[ADDRESS:]REG=VALUE",
                        help="set a register and keep it from moving (REG as H16, In0, D38); "
                             "repeatable")
    parser.add_argument("--fault", action="append", default=[], metavar="SPEC",
                        help="inject a fault (see below); repeatable")
    parser.add_argument("--seed", type=int, default=0,
                        help="seed of fault rates, garbage bytes and reading noise")
    parser.add_argument("--still", action="store_true",
                        help="readings stay at their resting values")
    parser.add_argument("--log", metavar="FILE", help="log file (default: standard output)")
    parser.add_argument("--control", action="store_true",
                        help="read commands from standard input: 'fault SPEC', "
                             "'clear', 'pin [ADDRESS:]REG=VALUE', 'unpin [ADDRESS:]REG', "
                             "'served', 'quit'")
    return parser


class StopRequest:
    """SIGTERM and SIGINT end the simulator. Python runs a signal's handler on the main
    thread between any two of its steps, wherever they are, also while that thread holds
    a lock: the handler here takes none. It only writes a byte into a pipe, which the
    main thread waits on. The system may hand the signal to another thread, which does
    not interrupt the main thread's wait: the pipe is also the wake-up descriptor, into
    which the interpreter writes at once on whichever thread takes the signal."""

    SIGNALS = (signal.SIGTERM, signal.SIGINT)

    def __init__(self):
        self._read, self._write = os.pipe()
        os.set_blocking(self._write, False)
        for number in self.SIGNALS:
            signal.signal(number, self.request)
        signal.set_wakeup_fd(self._write, warn_on_full_buffer=False)

    def request(self, *_):
        try:
            os.write(self._write, b"s")
        except BlockingIOError:
            pass    # the pipe is full of stops already

    def wait(self):
        os.read(self._read, 1)


def wait_served(lines, limit=60.0):
    """Waits until every connection made to the TCP ports so far has been served to its
    end; False when that takes longer than the limit."""
    ports = [line for line in lines if hasattr(line, "served")]
    end = time.monotonic() + limit
    while not all(port.served() for port in ports):
        if time.monotonic() > end:
            return False
        time.sleep(0.005)
    return True


def control_loop(plan, instruments, lines, out):
    for line in sys.stdin:
        command, _, argument = line.strip().partition(" ")
        try:
            if command == "served":
                if not wait_served(lines):
                    raise ValueError("connections are still open")
            elif command == "fault":
                plan.add(faults.parse_fault(argument))
            elif command == "clear":
                plan.clear()
            elif command == "pin":
                pins.pin(instruments, argument)
            elif command == "unpin":
                pins.unpin(instruments, argument)
            elif command == "quit":
                break
            elif command:
                raise ValueError(f"unknown command {command!r}")
            out.write(f"ok {line.strip()}\n")
        except ValueError as error:
            out.write(f"error {error}\n")
        out.flush()
    os.kill(os.getpid(), signal.SIGTERM)


def main(argv=None):
    # SIGUSR1 writes what every thread is doing to standard error: a test that cannot
    # stop the simulator asks for it before it gives up.
    faulthandler.register(signal.SIGUSR1, all_threads=True)
    parser = make_parser()
    args = parser.parse_args(argv)
    if not (args.serial or args.tcp or args.udp or any(",tcp=" in s for s in args.instrument)):
        parser.error("nothing to serve: give --serial, --tcp, --udp or an instrument's tcp=")
    try:
        wanted = [parse_instrument(text, i) for i, text in enumerate(args.instrument or ["zuv-03.rs"])]
        plan = faults.FaultPlan([faults.parse_fault(f) for f in args.fault], args.seed)
        tcp = host_and_port(args.tcp, 502) if args.tcp else None
        udp_host = args.udp_bind
        if not transports.is_loopback(udp_host):
            raise ValueError(f"{udp_host} is not a loopback address (127.x.x.x)")
        if args.change_serial is not None and not 1 <= args.change_serial <= 65535:
            raise ValueError("a serial number lies in 1..65535")
        archive_settings = (archive.parse_archive(args.archive) if args.archive
                            else archive.ArchiveSettings())
        if (args.archive or args.archive_image) and not any(s["model"] in NETWORKED
                                                            for s in wanted):
            raise ValueError("only networked models (kvr-01.e, zuv-03.e, jaren-m.e) "
                             "keep an archive")
    except ValueError as error:
        parser.error(str(error))

    instruments = [Instrument(s["model"], s["address"], s["serial"], s["firmware"],
                              s["password"], args.still, args.seed + i, args.baud, args.parity,
                              archive_of(s["model"], archive_settings), args.change_serial)
                   for i, s in enumerate(wanted)]
    try:
        for text in args.pin:
            pins.pin(instruments, text)
    except ValueError as error:
        parser.error(f"--pin {text}: {error}")
    if args.archive_image:
        with open(args.archive_image, "wb") as image:
            image.write(next(i.archive for i in instruments if i.archive).image())
    out = sys.stdout
    log = transports.EventLog(open(args.log, "a", encoding="utf-8") if args.log else out)
    sim = transports.Simulator(instruments, plan, log)
    lines = []

    if args.serial:
        line = transports.SerialLine(sim, None if args.serial == "pty" else args.serial,
                                     args.baud, args.parity)
        if args.link and args.serial == "pty":
            if os.path.islink(args.link):
                os.unlink(args.link)
            os.symlink(line.path, args.link)
        lines.append(line)
        out.write(f"serial {line.path}\n")
    if tcp:
        port = transports.TcpPort(sim, tcp[0], tcp[1], instruments)
        lines.append(port)
        out.write(f"tcp {port.address[0]}:{port.address[1]}\n")
    for described, instrument in zip(wanted, instruments):
        if described["tcp"]:
            port = transports.TcpPort(sim, described["tcp"][0], described["tcp"][1], [instrument])
            lines.append(port)
            out.write(f"tcp {port.address[0]}:{port.address[1]} address {instrument.address}\n")
    if args.udp:
        port = transports.UdpPort(sim, udp_host, args.udp_port, args.udp_reply_port)
        lines.append(port)
        reply = args.udp_reply_port or "the sender's port"
        out.write(f"udp {port.address[0]}:{port.address[1]} replies to {reply}\n")
    for instrument in instruments:
        out.write(f"instrument model {256 + instrument.model} address {instrument.address} "
                  f"serial {instrument.serial}\n")
    stop = StopRequest()
    for line in lines:
        line.start()
    out.write("ready\n")
    out.flush()
    if args.control:
        threading.Thread(target=control_loop, args=(plan, instruments, lines, out), daemon=True).start()
    stop.wait()
    if args.link and os.path.islink(args.link):
        os.unlink(args.link)
    return 0


if __name__ == "__main__":
    sys.exit(main())
