#!/usr/bin/env python3
"""Writes the game's small audio clips (mono 16-bit WAV, 8 kHz) into assets/audio/ and its truck
paint textures (64 by 64 RGB PNG) into assets/textures/.

Every clip is synthesised here from sines and seeded noise and every texture is drawn from a few
colours, so the files are reproducible: run it again after changing one and commit the result.
"""
import math
import random
import struct
import wave
import zlib
from pathlib import Path

RATE = 8000
OUT = Path(__file__).resolve().parent.parent / "assets" / "audio"
TEXTURES = Path(__file__).resolve().parent.parent / "assets" / "textures"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(i, n, attack=0.01, release=0.05):
    t, a, r = i / RATE, attack, release
    end = n / RATE
    return min(1.0, t / a if a else 1.0, (end - t) / r if r else 1.0)


def melody(notes, beat):
    """A plain tune: each note a sine with its octave, one `beat` seconds long."""
    out = []
    n = int(beat * RATE)
    for f in notes:
        for i in range(n):
            t = i / RATE
            out.append(0.4 * envelope(i, n) * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)))
    return out


def click():
    n = int(0.04 * RATE)
    return [0.8 * math.sin(2 * math.pi * 1800 * i / RATE) * (1 - i / n) for i in range(n)]


def applause():
    # Bursts of noise at random moments, like many hands.
    rng = random.Random(7)
    n = int(1.5 * RATE)
    out = [0.0] * n
    for _ in range(120):
        start = rng.randrange(n)
        length = int(0.015 * RATE)
        for i in range(length):
            if start + i < n:
                out[start + i] += 0.5 * rng.uniform(-1, 1) * (1 - i / length)
    return [s * envelope(i, n, 0.1, 0.4) for i, s in enumerate(out)]


write("music-summer.wav", melody([262, 330, 392, 523, 392, 330, 262, 196], 0.25))
write("music-winter.wav", melody([220, 262, 330, 262, 247, 196, 220, 165], 0.3))
write("music-road.wav", melody([294, 370, 440, 587, 440, 370], 0.2))
write("click.wav", click())
write("applause.wav", applause())


def write_png(name, width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b)."""
    TEXTURES.mkdir(parents=True, exist_ok=True)
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    (TEXTURES / name).write_bytes(png)


def truck_paint(body, stripe):
    """The truck paint: the body colour with a stripe along the side and a darker lower band."""
    def pixel(x, y):
        if 26 <= y < 34:
            return stripe
        if y >= 52:
            return tuple(c * 3 // 5 for c in body)
        return body
    return pixel


for name, body, stripe in [
    ("truck-red", (196, 40, 36), (240, 240, 240)),
    ("truck-blue", (36, 84, 190), (250, 200, 40)),
    ("truck-green", (48, 140, 64), (30, 30, 30)),
    ("truck-yellow", (232, 186, 32), (30, 30, 30)),
    ("truck-black", (34, 34, 40), (210, 40, 40)),
]:
    write_png(name + ".png", 64, 64, truck_paint(body, stripe))


# Scene dressing: water with its ripple detail, the direction arrows of the road sides, and the
# four ground layers of the gameplay terrain (summer grass, winter snow, gravel, rock).
def waves(deep, light):
    def pixel(x, y):
        return light if (x + 2 * y) % 16 < 3 else deep
    return pixel


def chevrons(x, y):
    return (250, 210, 30) if abs((x % 32) - 16) + abs(y - 32) // 2 in range(6, 12) else (40, 40, 40)


write_png("water.png", 64, 64, waves((30, 90, 160), (120, 180, 230)))
write_png("water-detail.png", 64, 64, waves((60, 120, 180), (200, 230, 250)))
write_png("arrows.png", 64, 64, chevrons)
for name, colour in [
    ("ground-summer", (84, 150, 60)),
    ("ground-winter", (236, 240, 246)),
    ("ground-gravel", (150, 140, 120)),
    ("ground-rock", (110, 105, 100)),
]:
    write_png(name + ".png", 64, 64, lambda x, y, c=colour: tuple(min(255, v + (x * y) % 9) for v in c))
