#!/usr/bin/env python3
"""Draws the editor's bitmaps (bevelled plates, meter faces, panel faces) as 24-bit BMP files.

Run from this folder; the BMP files are committed, so the build needs no Python."""
import math
import struct


class Canvas:
    def __init__(self, w, h, fill=(192, 192, 192)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def bevel(self, x0, y0, x1, y1, depth=2, raised=True):
        light, dark = ((255, 255, 255), (96, 96, 96)) if raised else ((96, 96, 96), (255, 255, 255))
        for d in range(depth):
            for x in range(x0 + d, x1 - d):
                self.set(x, y0 + d, light)
                self.set(x, y1 - 1 - d, dark)
            for y in range(y0 + d, y1 - d):
                self.set(x0 + d, y, light)
                self.set(x1 - 1 - d, y, dark)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def arc(self, cx, cy, r, a0, a1, c):
        steps = int(abs(a1 - a0) * r) + 1
        for i in range(steps + 1):
            a = a0 + (a1 - a0) * i / steps
            self.set(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), c)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += b'\0' * (row - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, 'wb') as f:
            f.write(header + info + data)


def plate(name, w, h, face=(160, 160, 168)):
    c = Canvas(w, h, face)
    c.bevel(0, 0, w, h, 2, True)
    c.rect(6, 5, w - 6, h - 5, (192, 192, 192))
    c.bevel(6, 5, w - 6, h - 5, 1, False)
    c.save(name)


def meter_face(c, ox, oy, pivot_x, pivot_y, radius):
    c.rect(ox, oy, ox + 140, oy + 74, (236, 226, 190))
    c.bevel(ox, oy, ox + 140, oy + 74, 2, False)
    # scale from the rest position (left) to full (right): marks every 1/10, red over the top fifth
    a_rest, a_full = math.radians(161), math.radians(19)
    c.arc(pivot_x, pivot_y, radius, a_rest, a_full, (40, 40, 40))
    for k in range(11):
        a = a_rest + (a_full - a_rest) * k / 10
        inner = radius - (8 if k % 5 == 0 else 5)
        colour = (200, 0, 0) if k >= 8 else (40, 40, 40)
        c.line(round(pivot_x + inner * math.cos(a)), round(pivot_y - inner * math.sin(a)),
               round(pivot_x + radius * math.cos(a)), round(pivot_y - radius * math.sin(a)), colour)
    c.arc(pivot_x, pivot_y, radius - 2, a_rest + (a_full - a_rest) * 0.8, a_full, (200, 0, 0))
    c.rect(pivot_x - 5, pivot_y - 4, pivot_x + 6, pivot_y + 1, (60, 60, 60))


def vu():
    c = Canvas(300, 80, (64, 64, 72))
    c.bevel(0, 0, 300, 80, 2, True)
    # the window draws this at (8, 10): needle pivots at (91, 80) and (236, 80) of the window
    meter_face(c, 13, 3, 83, 70, 64)
    meter_face(c, 158, 3, 228, 70, 64)
    c.save('VuBit.bmp')


def time_face():
    c = Canvas(180, 116, (48, 48, 56))
    c.bevel(0, 0, 180, 116, 2, True)
    for y in (6, 28, 50, 72):
        c.rect(62, y, 174, y + 20, (0, 0, 0))
        c.bevel(62, y, 174, y + 20, 1, False)
        c.rect(8, y + 6, 52, y + 14, (90, 90, 100))
    c.save('TimeBit.bmp')


def multitrack_icon():
    c = Canvas(16, 16, (128, 128, 128))
    c.rect(2, 3, 14, 13, (0, 0, 0))
    for x in (4, 8, 12):
        c.rect(x - 1, 5, x + 1, 11, (0, 200, 0))
    c.save('MultiTrkBit.bmp')


def mixer():
    c = Canvas(290, 210, (96, 96, 104))
    c.bevel(0, 0, 290, 210, 2, True)
    for i in range(4):
        x = 14 + 70 * i
        c.rect(x, 36, x + 60, 56, (0, 0, 0))
        c.bevel(x, 36, x + 60, 56, 1, False)
        slot = 34 + 70 * i + 10
        c.rect(slot - 2, 69, slot + 2, 181, (20, 20, 20))
        for k in range(11):
            y = 75 + 10 * k
            c.line(slot - 14, y, slot - 8, y, (220, 220, 220))
        # the arrow buttons: 30 to 40 pixels right of the knob's left edge
        knob_x = 34 + 70 * i
        c.bevel(knob_x + 30, 62, knob_x + 41, 74, 1, True)
        c.bevel(knob_x + 30, 192, knob_x + 41, 204, 1, True)
    c.save('MixerBit.bmp')


def knob():
    c = Canvas(20, 12, (200, 200, 200))
    c.bevel(0, 0, 20, 12, 2, True)
    c.rect(2, 5, 18, 7, (0, 0, 0))
    c.save('MixerKnobBit.bmp')


def remote():
    c = Canvas(300, 98, (176, 176, 184))
    c.bevel(0, 0, 300, 98, 2, True)
    c.rect(60, 8, 186, 58, (0, 0, 0))
    c.bevel(60, 8, 186, 58, 1, False)
    keys = [(10, 67, 47, 92), (55, 67, 92, 92), (100, 67, 137, 92), (145, 67, 182, 92),
            (193, 7, 239, 23), (193, 26, 239, 42), (193, 45, 239, 61), (248, 7, 294, 23),
            (248, 26, 294, 42), (248, 45, 294, 61), (248, 67, 294, 92), (193, 72, 239, 88)]
    for (l, t, r, b) in keys:
        c.rect(l, t, r + 1, b + 1, (212, 212, 216))
        c.bevel(l, t, r + 1, b + 1, 2, True)
    # symbols: rewind, fast forward, stop, play
    for k in range(8):
        c.line(20 + k, 79 - k // 2, 20 + k, 79 + k // 2, (0, 0, 0))
        c.line(28 + k, 79 - k // 2, 28 + k, 79 + k // 2, (0, 0, 0))
        c.line(73 - k, 79 - k // 2, 73 - k, 79 + k // 2, (0, 0, 0))
        c.line(81 - k, 79 - k // 2, 81 - k, 79 + k // 2, (0, 0, 0))
        c.line(158 + 2 * k, 74 + k // 2, 158 + 2 * k, 85 - k // 2, (0, 128, 0))
    c.rect(113, 74, 124, 86, (0, 0, 0))
    c.save('RemoteBit.bmp')


def rec_remote():
    c = Canvas(340, 124, (120, 24, 24))
    c.bevel(0, 0, 340, 124, 2, True)
    for (x, y, w) in ((180, 16, 90), (292, 16, 56), (118, 41, 90), (262, 41, 120)):
        c.rect(x - w // 2, y, x + w // 2, y + 22, (0, 0, 0))
        c.bevel(x - w // 2, y, x + w // 2, y + 22, 1, False)
    c.save('RecRemoteBit.bmp')


def smpte_wait():
    c = Canvas(440, 90, (40, 40, 48))
    c.bevel(0, 0, 440, 90, 3, True)
    c.rect(150, 8, 290, 56, (0, 0, 0))
    c.bevel(150, 8, 290, 56, 1, False)
    c.save('SmpteWaitBit.bmp')


def about_picture():
    c = Canvas(200, 120, (0, 0, 64))
    c.bevel(0, 0, 200, 120, 3, True)
    for x in range(10, 190):
        y = 60 + round(34 * math.sin((x - 10) / 12.0) * math.exp(-(x - 10) / 120.0))
        c.line(x, 60, x, y, (0, 220, 120))
    c.save('TambBit.bmp')


def icon():
    c = Canvas(32, 32, (0, 0, 0))
    c.bevel(0, 0, 32, 32, 2, True)
    for x in range(4, 28):
        y = 16 + round(9 * math.sin((x - 4) / 2.5))
        c.line(x, 16, x, y, (0, 255, 0))
    c.save('VYRMAINICON.bmp')


if __name__ == '__main__':
    vu()
    plate('BkPlate1Bit.bmp', 298, 30)
    plate('BkPlate2Bit.bmp', 118, 30)
    plate('BkPlate3Bit.bmp', 200, 30)
    plate('BkPlate4Bit.bmp', 172, 30)
    time_face()
    multitrack_icon()
    mixer()
    knob()
    remote()
    rec_remote()
    smpte_wait()
    about_picture()
    icon()
