#!/usr/bin/env python3
"""Writes the game's small audio clips (mono 16-bit WAV, 8 kHz) into assets/audio/, its truck
paint textures (64 by 64 RGB PNG) into assets/textures/ and the UI's images (icons and button
backgrounds, RGBA PNG with their edges smoothed) into assets/textures/ui/.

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


# The world's sounds (content/world.toml plays them in the window): the engine's drone, a loop whose
# length holds whole periods of every partial so that it joins without a click, pitched by the
# truck's speed at run time; a brake's squeal; a crash; a splash; the thuds of cargo loaded and the
# scrape of cargo unloaded; the countdown's warning beep.
def engine_loop():
    n = int(0.4 * RATE)  # 55 Hz and each partial, and the 10 Hz throb, fit whole periods in 0.4 s
    rng = random.Random(3)
    out = []
    for i in range(n):
        t = i / RATE
        s = (0.45 * math.sin(2 * math.pi * 55 * t) + 0.3 * math.sin(2 * math.pi * 110 * t + 0.5)
             + 0.16 * math.sin(2 * math.pi * 165 * t + 1.1) + 0.1 * math.sin(2 * math.pi * 330 * t))
        # The firing of the cylinders: a throb ten times a second.
        s *= 0.8 + 0.2 * math.sin(2 * math.pi * 10 * t)
        out.append(0.75 * s + 0.04 * rng.uniform(-1, 1))
    return out


def brake():
    n = int(0.7 * RATE)
    rng = random.Random(11)
    out = []
    for i in range(n):
        t = i / RATE
        f = 2100 + 120 * math.sin(2 * math.pi * 7 * t)
        s = 0.35 * math.sin(2 * math.pi * f * t) + 0.12 * rng.uniform(-1, 1)
        out.append(s * envelope(i, n, 0.03, 0.25))
    return out


def crash():
    n = int(0.8 * RATE)
    rng = random.Random(5)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        low += 0.2 * (noise - low)  # a duller noise for the body of the hit
        thump = math.sin(2 * math.pi * (70 - 30 * t) * t) * math.exp(-t * 9)
        s = 0.7 * thump + 0.6 * low * math.exp(-t * 5) + 0.25 * noise * math.exp(-t * 14)
        out.append(s)
    return [s * envelope(i, n, 0.002, 0.1) for i, s in enumerate(out)]


def splash():
    n = int(1.0 * RATE)
    rng = random.Random(9)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.35 * (rng.uniform(-1, 1) - low)
        burst = math.exp(-t * 6) * (1 - math.exp(-t * 60))
        bubbles = 0.15 * math.sin(2 * math.pi * (300 + 500 * t) * t) * math.exp(-t * 3)
        out.append(0.9 * low * burst + bubbles)
    return [s * envelope(i, n, 0.005, 0.3) for i, s in enumerate(out)]


def thuds(times, pitch):
    n = int((times[-1] + 0.35) * RATE)
    out = [0.0] * n
    for start in times:
        s0 = int(start * RATE)
        for i in range(int(0.3 * RATE)):
            t = i / RATE
            if s0 + i < n:
                out[s0 + i] += 0.8 * math.sin(2 * math.pi * pitch * (1 - t) * t * 1.0) * math.exp(-t * 18)
    return out


def cargo_load():
    return thuds([0.0, 0.35, 0.7], 95)


def cargo_unload():
    rng = random.Random(13)
    n = int(0.9 * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.1 * (rng.uniform(-1, 1) - low)
        out.append(1.6 * low * envelope(i, n, 0.05, 0.2))
    thud = thuds([0.0], 80)
    return [s + (thud[i - int(0.6 * RATE)] if 0 <= i - int(0.6 * RATE) < len(thud) else 0) for i, s in enumerate(out)]


def warning():
    n = int(0.16 * RATE)
    return [0.55 * math.sin(2 * math.pi * 880 * i / RATE) * envelope(i, n, 0.005, 0.03) for i in range(n)]


write("engine.wav", engine_loop())
write("brake.wav", brake())
write("crash.wav", crash())
write("splash.wav", splash())
write("cargo-load.wav", cargo_load())
write("cargo-unload.wav", cargo_unload())
write("warning.wav", warning())


def write_png(name, width, height, pixel, alpha=False):
    """An 8-bit RGB PNG, or RGBA with `alpha`; pixel(x, y) gives (r, g, b) or (r, g, b, a)."""
    (TEXTURES / name).parent.mkdir(parents=True, exist_ok=True)
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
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


# The UI's images, drawn as shapes on a unit square (x right, y down, 0 to 1): each shape says
# which colour covers a point, and four samples a pixel smooth the edges.
def ui_image(name, width, height, paint):
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
            c = paint((x + sx) / width, (y + sy) / height)
            if c:
                a = c[3] if len(c) > 3 else 255
                for i in range(3):
                    acc[i] += c[i] * a / 255
                acc[3] += a
        if acc[3] == 0:
            return (0, 0, 0, 0)
        cover = acc[3] / 4
        return tuple(int(min(255, v * 255 / acc[3])) for v in acc[:3]) + (int(cover),)
    write_png("ui/" + name + ".png", width, height, pixel, alpha=True)


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x, y, x0, y0, x1, y1, r):
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
    return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def coin(x, y):
    if not disc(x, y, 0.5, 0.5, 0.47):
        return None
    if not disc(x, y, 0.5, 0.5, 0.36):
        return (200, 140, 20)
    if abs(x - 0.5) < 0.07 and 0.26 < y < 0.74:
        return (200, 140, 20)
    return (250, 200, 50) if x + y < 1.05 else (236, 178, 36)


def lock(x, y):
    if rounded(x, y, 0.18, 0.44, 0.82, 0.94, 0.08):
        return (60, 60, 70) if disc(x, y, 0.5, 0.64, 0.07) or (abs(x - 0.5) < 0.03 and 0.64 < y < 0.8) else (240, 190, 40)
    r = ((x - 0.5) ** 2 + (y - 0.42) ** 2) ** 0.5
    if y < 0.46 and 0.18 < r < 0.27:
        return (210, 210, 220)
    return None


def star(x, y):
    import cmath
    z = complex(x - 0.5, y - 0.54)
    r, a = abs(z), cmath.phase(z) + math.pi / 2
    k = (a % (2 * math.pi / 5)) - math.pi / 5
    edge = 0.46 * 0.45 / (0.45 * math.cos(k) + 0.55 * abs(math.sin(k)) * 1.6 + 1e-9) if r else 1
    return (250, 205, 40) if r <= min(0.48, edge) else None


def music(x, y):
    heads = disc(x, y, 0.3, 0.76, 0.13) or disc(x, y, 0.72, 0.68, 0.13)
    stems = (0.38 <= x <= 0.44 and 0.2 <= y <= 0.76) or (0.8 <= x <= 0.86 and 0.12 <= y <= 0.68)
    beam = 0.38 <= x <= 0.86 and (0.2 - 0.08 * (x - 0.38) / 0.48) <= y <= (0.32 - 0.08 * (x - 0.38) / 0.48)
    return (255, 255, 255) if heads or stems or beam else None


def arrow(pointing_left):
    def paint(x, y):
        u = 1 - x if pointing_left else x
        inside = abs(y - 0.5) <= 0.4 * (0.85 - u) / 0.6 and 0.25 <= u <= 0.85
        return (255, 255, 255) if inside else None
    return paint


# The on-screen pedals: an arrow up (throttle) or down (brake, then reverse), head and stem.
def pedal(pointing_up):
    def paint(x, y):
        v = 1 - y if pointing_up else y
        head = 0.5 <= v <= 0.9 and abs(x - 0.5) <= 0.38 * (0.9 - v) / 0.4
        stem = 0.12 <= v <= 0.52 and abs(x - 0.5) <= 0.12
        return (255, 255, 255) if head or stem else None
    return paint


def pause(x, y):
    return (255, 255, 255) if 0.2 <= y <= 0.8 and (0.25 <= x <= 0.42 or 0.58 <= x <= 0.75) else None


# The HUD's speedometer switch: a dial's arc with its needle.
def speed(x, y):
    dx, dy = x - 0.5, 0.62 - y
    r = math.hypot(dx, dy)
    a = math.degrees(math.atan2(dy, dx))
    arc = 0.3 <= r <= 0.42 and (a >= -25 or a <= -155)
    nx, ny = math.cos(math.radians(50)), math.sin(math.radians(50))
    along = dx * nx + dy * ny
    needle = 0 <= along <= 0.36 and abs(dx * ny - dy * nx) <= 0.045
    return (255, 255, 255) if arc or needle or r <= 0.08 else None


def button(top, bottom):
    def paint(x, y):
        if not rounded(x, y, 0.01, 0.03, 0.99, 0.97, 0.18 * 0.375):
            return None
        if y > 0.88:
            return tuple(c * 3 // 4 for c in bottom)
        return top if y < 0.5 else bottom
    return paint


ui_image("coin", 64, 64, coin)
ui_image("lock", 64, 64, lock)
ui_image("star", 64, 64, star)
ui_image("music", 64, 64, music)
ui_image("arrow-left", 64, 64, arrow(True))
ui_image("arrow-right", 64, 64, arrow(False))
ui_image("pause", 64, 64, pause)
ui_image("speed", 64, 64, speed)
ui_image("pedal-throttle", 64, 64, pedal(True))
ui_image("pedal-brake", 64, 64, pedal(False))
ui_image("button", 128, 48, button((252, 176, 44), (226, 128, 16)))
ui_image("reward-background", 128, 48, button((96, 200, 90), (52, 150, 60)))
