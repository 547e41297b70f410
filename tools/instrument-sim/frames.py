"""Frames on the wire: the CRC, the Modbus part of a request, and the three framings
the instruments speak (RTU, Modbus TCP with its 6-byte header, and the UDP datagram
with its 10-byte header).

This is the instruments' side of the line and is written apart from the program's own
frame code on purpose: a fault in one shows up against the other.
"""

from dataclasses import dataclass

PASSWORD_MARK = 0x40


def _make_crc_table():
    table = []
    for byte in range(256):
        crc = byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
        table.append(crc)
    return table


_CRC_TABLE = _make_crc_table()


def crc16(data):
    """CRC-16 of Modbus: start 0xFFFF, reflected polynomial 0xA001, no final XOR."""
    crc = 0xFFFF
    for byte in data:
        crc = _CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >> 8)
    return crc


def append_crc(data):
    return bytes(data) + crc16(data).to_bytes(2, "little")


def crc_matches(frame):
    return len(frame) >= 2 and crc16(frame[:-2]) == int.from_bytes(frame[-2:], "little")


class FrameError(Exception):
    """A request whose Modbus part cannot be taken apart."""


@dataclass
class ModbusRequest:
    address: int
    password: bytes | None      # the characters of the password prefix, when present
    function: int
    data: bytes                 # everything after the function code


def split_modbus_part(part):
    """Takes address, optional password prefix, function code and data apart."""
    if len(part) < 2:
        raise FrameError("too short")
    address = part[0]
    if part[1] != PASSWORD_MARK:
        return ModbusRequest(address, None, part[1], bytes(part[2:]))
    if len(part) < 3:
        raise FrameError("password prefix cut short")
    length = part[2]
    end = 3 + length                 # the 0x00 that closes the password
    if len(part) < end + 2 or part[end] != 0:
        raise FrameError("password prefix malformed")
    return ModbusRequest(address, bytes(part[3:end]), part[end + 1], bytes(part[end + 2:]))


# Bytes after the function code of each request the instruments know, when fixed.
_FIXED_REQUEST_DATA = {2: 4, 3: 4, 4: 4, 6: 4, 0x50: 10, 0x51: 2, 0x52: 4, 0x53: 2, 0x5F: 2}


def expected_rtu_length(buffer):
    """Length of the RTU request at the start of buffer, or None while it cannot be
    told yet (or the function code has no fixed layout: then silence ends the frame)."""
    if len(buffer) < 2:
        return None
    function_at = 1
    if buffer[1] == PASSWORD_MARK:
        if len(buffer) < 3:
            return None
        function_at = 4 + buffer[2]
        if len(buffer) <= function_at:
            return None
    function = buffer[function_at]
    if function == 16:
        count_at = function_at + 5
        if len(buffer) <= count_at:
            return None
        return count_at + 1 + buffer[count_at] + 2
    data = _FIXED_REQUEST_DATA.get(function)
    return None if data is None else function_at + 1 + data + 2


def rtu_reply(address, pdu):
    return append_crc(bytes([address]) + pdu)


# Modbus TCP: transaction id (two bytes, echoed as received), protocol 0, length
# (big-endian), then the unit id and the PDU.

def tcp_frame_length(buffer):
    """Total length of the Modbus TCP frame at the start of buffer when its header is
    plausible, else None."""
    if len(buffer) < 6 or buffer[2] != 0 or buffer[3] != 0:
        return None
    length = int.from_bytes(buffer[4:6], "big")
    if length < 2 or length > 254:
        return None
    return 6 + length


def tcp_reply(transaction_bytes, unit, pdu):
    body = bytes([unit]) + pdu
    return bytes(transaction_bytes) + b"\x00\x00" + len(body).to_bytes(2, "big") + body


# UDP: CRC of bytes 2.. (little-endian), serial number, request id, total length
# (all little-endian), 0x01, length of the Modbus part, then the Modbus part.

UDP_HEADER = 10


@dataclass
class UdpRequest:
    serial: int
    request_id: int
    modbus_part: bytes


def parse_udp(datagram):
    if len(datagram) < UDP_HEADER + 2:
        raise FrameError("datagram too short")
    if crc16(datagram[2:]) != int.from_bytes(datagram[0:2], "little"):
        raise FrameError("datagram CRC wrong")
    part_length = datagram[9]
    if UDP_HEADER + part_length > len(datagram):
        raise FrameError("Modbus part longer than the datagram")
    return UdpRequest(int.from_bytes(datagram[2:4], "little"),
                      int.from_bytes(datagram[4:6], "little"),
                      bytes(datagram[UDP_HEADER:UDP_HEADER + part_length]))


def udp_reply(serial, request_id, modbus_part):
    rest = (serial.to_bytes(2, "little") + request_id.to_bytes(2, "little")
            + (len(modbus_part) + UDP_HEADER).to_bytes(2, "little")
            + bytes([0x01, len(modbus_part)]) + modbus_part)
    return crc16(rest).to_bytes(2, "little") + rest
