#!/usr/bin/env python3
"""Draws the program's bitmap and cursor resources into platform/gfx/resources/.

The pictures are ours: simple shapes at the sizes and colour depths the code that
loads them expects. The files are kept in the tree; run this script again only to
redraw them. The build embeds every file that resources.txt lists.
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "gfx", "resources")

BLACK, WHITE, NAVY, GRAY, SILVER = 0x000000, 0xFFFFFF, 0x000080, 0x808080, 0xC0C0C0
OLIVE, FUCHSIA, MAROON, GREEN, TEAL = 0x808000, 0xFF00FF, 0x800000, 0x008000, 0x008080
RED, LIME, YELLOW, BLUE, AQUA, PURPLE = 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0x00FFFF, 0x800080
VGA16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
         GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]
KEY = FUCHSIA  # the transparent colour of most pictures (their bottom-left pixel)


class Img:
    def __init__(self, w, h, bg=KEY):
        self.w, self.h = w, h
        self.p = [[bg] * w for _ in range(h)]

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # filled, corners included
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.px(x, y0, c)
            self.px(x, y1, c)
        for y in range(y0, y1 + 1):
            self.px(x0, y, c)
            self.px(x1, y, c)

    def vgrad(self, x0, y0, x1, y1, top, bottom):
        for y in range(y0, y1 + 1):
            t = (y - y0) / max(1, y1 - y0)
            c = 0
            for shift in (16, 8, 0):
                a, b = (top >> shift) & 255, (bottom >> shift) & 255
                c |= int(round(a + (b - a) * t)) << shift
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px(x, y, c)

    def poly(self, pts, c):  # filled polygon, pixel centres inside
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5, pts):
                    self.px(x, y, c)

    def line(self, pts, c):
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            n = max(abs(x1 - x0), abs(y1 - y0))
            for i in range(n + 1):
                self.px(round(x0 + (x1 - x0) * i / max(1, n)), round(y0 + (y1 - y0) * i / max(1, n)), c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.px(ox + x, oy + y, other.p[y][x])


def inside(x, y, pts):
    result = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def write_bmp(name, img, bits):
    if bits <= 8:
        palette = {1: [BLACK, WHITE], 4: VGA16}.get(bits)
        if palette is None:
            palette = sorted({c for row in img.p for c in row})
        assert len(palette) <= (1 << bits), name
        index = {c: i for i, c in enumerate(palette)}
        for row in img.p:
            for c in row:
                assert c in index, (name, hex(c))
    row_bytes = (img.w * bits + 31) // 32 * 4
    data = bytearray()
    for row in reversed(img.p):
        out = bytearray(row_bytes)
        for x, c in enumerate(row):
            if bits == 24:
                out[x * 3:x * 3 + 3] = bytes((c & 255, (c >> 8) & 255, c >> 16))
            else:
                bit = x * bits
                out[bit // 8] |= index[c] << (8 - bits - bit % 8)
        data += out
    pal = b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette) if bits <= 8 else b""
    header = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, bits, 0, len(data), 3780, 3780,
                         len(palette) if bits <= 8 else 0, 0)
    off = 14 + len(header) + len(pal)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + header + pal + data)


def write_cur(name, shape, hot):
    """shape: 32 strings of 32 characters: 'X' black, 'o' white, anything else transparent."""
    w = h = 32
    xor_rows, and_rows = [], []
    for line in reversed(shape):
        xr, ar = bytearray(4), bytearray(4)
        for x, ch in enumerate(line):
            if ch == "o":
                xr[x // 8] |= 0x80 >> (x % 8)
            elif ch != "X":
                ar[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(xr))
        and_rows.append(bytes(ar))
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 1, 0, 0, 0, 0, 2, 0)
    pal = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + pal + b"".join(xor_rows) + b"".join(and_rows)
    entry = struct.pack("<BBBBHHII", w, h, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


def cursor_from(img):
    """A cursor shape from a picture drawn in black on KEY: a white rim around the black."""
    rows = []
    for y in range(img.h):
        row = ""
        for x in range(img.w):
            if img.p[y][x] == BLACK:
                row += "X"
            elif any(0 <= x + dx < img.w and 0 <= y + dy < img.h and img.p[y + dy][x + dx] == BLACK
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                row += "o"
            else:
                row += " "
        rows.append(row)
    return rows


# ---- check boxes and radio buttons -------------------------------------------------

def check_mark(img, x, y, c, thick=3):
    # a tick whose corner sits at (x + 2, y + 4)
    for i in range(thick):
        img.line([(x, y + 2 + i), (x + 2, y + 4 + i), (x + 6, y + i)], c)


def brio_check(checked, enabled):
    img = Img(20, 20)
    img.rect(2, 2, 17, 17, NAVY if enabled else GRAY)
    img.rect(3, 3, 16, 16, WHITE if enabled else SILVER)
    img.line([(4, 15), (15, 15), (15, 4)], SILVER if enabled else WHITE)
    if checked:
        check_mark(img, 6, 6, NAVY if enabled else GRAY, 3)
    return img


def xp_check(checked, enabled):
    img = Img(16, 16)
    if enabled:
        img.vgrad(2, 2, 12, 12, 0xDCDCD7, 0xFFFFFF)
        img.frame(1, 1, 13, 13, 0x1C5180)
    else:
        img.rect(2, 2, 12, 12, 0xFFFFFF)
        img.frame(1, 1, 13, 13, 0xCAC8BB)
    if checked:
        check_mark(img, 4, 4, 0x21A121 if enabled else 0xCAC8BB, 3)
    return img


def brio_radio(checked, enabled):
    img = Img(16, 16)
    img.disc(7.5, 7.5, 6.6, NAVY if enabled else GRAY)
    img.disc(7.5, 7.5, 5.4, WHITE if enabled else SILVER)
    if checked:
        img.disc(7.5, 7.5, 2.3, NAVY if enabled else GRAY)
    return img


def xp_radio(checked, enabled):
    img = Img(16, 16)
    img.disc(7.5, 7.5, 6.6, 0x1C5180 if enabled else 0xCAC8BB)
    if enabled:
        for y in range(16):
            for x in range(16):
                if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 5.4 ** 2:
                    v = 0xD8 + (y * 0x27) // 15
                    img.px(x, y, (v << 16) | (v << 8) | (v - 8))
    else:
        img.disc(7.5, 7.5, 5.4, WHITE)
    if checked:
        img.disc(7.5, 7.5, 2.5, 0x21A121 if enabled else 0xCAC8BB)
        if enabled:
            img.px(6, 6, 0x63C563)
    return img


# ---- node marks, filter, focus points, spin arrows ---------------------------------

def leaf(expanded):
    img = Img(16, 16)
    if expanded:
        img.poly([(4, 5), (12, 5), (8, 10)], 0x404040)
    else:
        img.poly([(6, 3), (6, 12), (11, 7.5)], 0x404040)
    return img


def xp_node(expanded):
    img = Img(9, 9)
    img.vgrad(1, 1, 7, 7, 0xFFFFFF, 0xC6C6BA)
    img.frame(0, 0, 8, 8, 0x7898B5)
    for x, y in ((0, 0), (8, 0), (0, 8), (8, 8)):
        img.px(x, y, KEY)
    img.line([(2, 4), (6, 4)], BLACK)
    if not expanded:
        img.line([(4, 2), (4, 6)], BLACK)
    return img


def filter_mark():
    img = Img(16, 16)
    img.poly([(2, 3), (14, 3), (9, 9), (9, 14), (7, 14), (7, 9)], BLACK)
    img.poly([(4, 4), (12, 4), (8, 8.5)], SILVER)
    return img


def focus_point(horizontal, vertical):
    img = Img(26, 26)
    img.disc(12.5, 12.5, 12.2, BLACK)
    img.disc(12.5, 12.5, 11.0, WHITE)
    img.disc(12.5, 12.5, 2.0, BLACK)
    if vertical:
        img.poly([(12.5, 3), (8.5, 8), (16.5, 8)], BLACK)
        img.poly([(12.5, 23), (8.5, 18), (16.5, 18)], BLACK)
    if horizontal:
        img.poly([(3, 12.5), (8, 8.5), (8, 16.5)], BLACK)
        img.poly([(23, 12.5), (18, 8.5), (18, 16.5)], BLACK)
    return img


def spin(up):
    img = Img(9, 6, OLIVE)
    rows = [1, 3, 5, 7] if up else [7, 5, 3, 1]
    for i, width in enumerate(rows):
        x0 = 4 - width // 2
        img.rect(x0, 1 + i, x0 + width - 1, 1 + i, BLACK)
    return img


# ---- the control library's glyph strip and the system's check-box strip ------------

def glyph_strip():
    strip = Img(104, 14)
    cells = []
    c = Img(13, 14)  # ellipsis
    for x in (2, 6, 10):
        c.rect(x, 9, x + 1, 10, BLACK)
    cells.append(c)
    c = Img(13, 14)  # file
    c.poly([(2, 1), (8, 1), (11, 4), (11, 13), (2, 13)], BLACK)
    c.poly([(3, 2), (8, 2), (10, 4.5), (10, 12), (3, 12)], WHITE)
    c.line([(8, 1), (8, 4), (11, 4)], BLACK)
    cells.append(c)
    c = Img(13, 14)  # folder
    c.rect(0, 3, 5, 4, OLIVE)
    c.rect(0, 4, 12, 12, OLIVE)
    c.rect(1, 5, 11, 11, YELLOW)
    cells.append(c)
    c = Img(13, 14)  # calculator
    c.rect(1, 0, 11, 13, BLACK)
    c.rect(2, 1, 10, 3, LIME)
    for row in range(3):
        for col in range(3):
            c.rect(2 + col * 3, 5 + row * 3, 3 + col * 3, 6 + row * 3, SILVER)
    cells.append(c)
    c = Img(13, 14)  # calendar
    c.rect(0, 1, 12, 13, BLACK)
    c.rect(1, 2, 11, 4, RED)
    c.rect(1, 5, 11, 12, WHITE)
    for row in range(3):
        for col in range(4):
            c.px(2 + col * 3, 6 + row * 2, GRAY)
    cells.append(c)
    c = Img(13, 14)  # search
    c.disc(5, 5, 4.6, BLACK)
    c.disc(5, 5, 3.2, AQUA)
    c.line([(8, 8), (12, 12)], BLACK)
    c.line([(8, 9), (11, 12)], BLACK)
    cells.append(c)
    c = Img(13, 14)  # colour
    c.frame(0, 1, 12, 12, BLACK)
    for i, col in enumerate((RED, LIME, BLUE, YELLOW)):
        x0, y0 = 1 + (i % 2) * 6, 2 + (i // 2) * 5
        c.rect(x0, y0, x0 + 4, y0 + 4, col)
    cells.append(c)
    c = Img(13, 14)  # font: a capital A
    c.poly([(5, 1), (7, 1), (12, 13), (10, 13), (6, 3.5), (2, 13), (0, 13)], BLACK)
    c.rect(3, 8, 9, 9, BLACK)
    cells.append(c)
    for i, cell in enumerate(cells):
        strip.paste(cell, 13 * i, 0)
    return strip


def system_check_strip():
    """4 x 3 cells of 13 x 13: check boxes, radio buttons and three-state boxes,
    each unchecked, checked, pushed unchecked, pushed checked."""
    strip = Img(52, 39, SILVER)
    for row in range(3):
        for col in range(4):
            x, y = col * 13, row * 13
            pushed, checked = col >= 2, col % 2 == 1
            face = SILVER if pushed or row == 2 else WHITE
            if row == 1:
                strip.disc(x + 6, y + 6, 6.2, GRAY)
                strip.disc(x + 6.5, y + 6.5, 5.0, face)
                if checked:
                    strip.disc(x + 6, y + 6, 1.8, BLACK)
            else:
                strip.rect(x, y, x + 12, y + 12, WHITE)
                strip.rect(x, y, x + 11, y + 11, GRAY)
                strip.rect(x + 1, y + 1, x + 11, y + 11, SILVER)
                strip.rect(x + 1, y + 1, x + 10, y + 10, BLACK)
                strip.rect(x + 2, y + 2, x + 10, y + 10, face)
                if checked:
                    check_mark(strip, x + 3, y + 3, GRAY if row == 2 else BLACK, 3)
    return strip


# ---- cursors -----------------------------------------------------------------------

def arrow_head(img, cx, cy, dx, dy, size=5):
    """A filled triangle pointing along (dx, dy) whose tip is at (cx, cy)."""
    bx, by = cx - dx * size, cy - dy * size
    px, py = -dy, dx
    img.poly([(cx, cy), (bx + px * size, by + py * size), (bx - px * size, by - py * size)], BLACK)


def pan_cursor(directions):
    img = Img(32, 32)
    img.disc(15.5, 15.5, 2.2, BLACK)
    for dx, dy in directions:
        n = (dx * dx + dy * dy) ** 0.5
        ux, uy = dx / n, dy / n
        arrow_head(img, 16 + ux * 14, 16 + uy * 14, ux, uy, 5)
    return cursor_from(img)


def select_cursor(kind):
    img = Img(32, 32)
    if kind == "right":
        img.rect(6, 14, 18, 18, BLACK)
        img.poly([(18, 9), (27, 16.5), (18, 24)], BLACK)
    elif kind == "down":
        img.rect(11, 6, 15, 18, BLACK)
        img.poly([(5.5, 18), (20.5, 18), (13, 27)], BLACK)
    else:
        img.rect(14, 7, 18, 25, BLACK)
        img.rect(7, 14, 25, 18, BLACK)
    return cursor_from(img)


def hand_cursor():
    img = Img(32, 32)
    img.rect(10, 4, 12, 16, BLACK)          # index finger, tip at (11, 4)
    for x in (13, 16, 19):
        img.rect(x, 10, x + 2, 17, BLACK)   # folded fingers
    img.rect(7, 14, 9, 19, BLACK)           # thumb
    img.poly([(7, 17), (22, 17), (20, 26), (10, 26)], BLACK)
    img.disc(11, 4, 1.2, BLACK)
    return cursor_from(img)


def main():
    os.makedirs(OUT, exist_ok=True)
    for n, (checked, enabled) in enumerate([(True, True), (False, True), (True, False), (False, False)], 1):
        write_bmp("RUZCHK%02d.bmp" % n, brio_check(checked, enabled), 4)
        write_bmp("RUZCHK%02d.bmp" % (n + 4), xp_check(checked, enabled), 24)
        write_bmp("RUZRAD%02d.bmp" % n, brio_radio(checked, enabled), 4)
        write_bmp("RUZRAD%02d.bmp" % (n + 4), xp_radio(checked, enabled), 8)
    write_bmp("RUZLEAFCLOSE.bmp", leaf(False), 8)
    write_bmp("RUZLEAFOPEN.bmp", leaf(True), 8)
    write_bmp("XPNODEC.bmp", xp_node(False), 24)
    write_bmp("XPNODEO.bmp", xp_node(True), 24)
    write_bmp("RUZFILT.bmp", filter_mark(), 4)
    write_bmp("INTLI1.bmp", focus_point(True, True), 4)
    write_bmp("INTLI2.bmp", focus_point(True, False), 4)
    write_bmp("INTLI3.bmp", focus_point(False, True), 4)
    write_bmp("SpinUp.bmp", spin(True), 4)
    write_bmp("SpinDown.bmp", spin(False), 4)
    write_bmp("ZEVBMPGLYPH.bmp", glyph_strip(), 4)
    write_bmp("SystemCheckBoxes.bmp", system_check_strip(), 4)

    pans = {8000: [(0, -1), (0, 1), (-1, 0), (1, 0)], 8001: [(0, 1)], 8002: [(-1, 0)], 8003: [(1, 0)],
            8004: [(0, -1)], 8005: [(1, -1)], 8006: [(-1, -1)], 8007: [(1, 1)], 8008: [(-1, 1)]}
    for number, dirs in pans.items():
        write_cur("Pan%d.cur" % number, pan_cursor(dirs), (16, 16))
    write_cur("SelectRow.cur", select_cursor("right"), (26, 16))
    write_cur("SelectColumn.cur", select_cursor("down"), (13, 26))
    write_cur("SelectAll.cur", select_cursor("plus"), (16, 16))
    write_cur("Hand.cur", hand_cursor(), (11, 3))


if __name__ == "__main__":
    main()
