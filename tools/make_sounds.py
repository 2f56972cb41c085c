#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Sounds/ as 16-bit mono PCM WAV files.

    tools/make_sounds.py [--out assets/Sounds]

Everything is made here from oscillators, noise and envelopes (standard library only), with fixed
seeds, so running it again writes the same bytes. The output is committed as data.
"""
import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at=0.0, gain=1.0):
    """Adds `src` into `dst` from `at` seconds on, growing `dst` as needed."""
    start = int(round(at * RATE))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def envelope(n, attack, decay_rate):
    """Linear attack over `attack` seconds, then exponential decay (`decay_rate` per second)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        rise = min(1.0, i / a)
        out.append(rise * math.exp(-decay_rate * max(0.0, t - attack)))
    return out


def tone(freq_start, freq_end, seconds, attack=0.003, decay=6.0, shape="sine", harmonics=None):
    """A tone whose frequency glides exponentially from `freq_start` to `freq_end`."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    phase = 0.0
    ratio = freq_end / freq_start
    for i in range(n):
        f = freq_start * ratio ** (i / max(1, n - 1))
        phase += TAU * f / RATE
        if harmonics:
            v = sum(amp * math.sin(phase * k) for k, amp in harmonics)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * env[i])
    return out


def noise(seconds, rng, attack=0.001, decay=20.0, lowpass=1.0):
    """White noise through a one-pole low-pass (`lowpass` 1: none, towards 0: darker)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * env[i])
    return out


def highpass(samples, amount=0.95):
    out = []
    prev_x = prev_y = 0.0
    for x in samples:
        y = amount * (prev_y + x - prev_x)
        out.append(y)
        prev_x, prev_y = x, y
    return out


def voice(f0_start, f0_end, seconds, formants, rng, breath=0.08):
    """A short shout: a glottal pulse series shaped by vowel formants (additive, per harmonic)."""
    n = int(seconds * RATE)
    env = envelope(n, 0.02, 3.5)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f0 = f0_start + (f0_end - f0_start) * t
        f0 *= 1 + 0.015 * math.sin(TAU * 6 * i / RATE)  # a little vibrato keeps it from buzzing
        phase += TAU * f0 / RATE
        v = 0.0
        k = 1
        while k * f0 < 4000:
            fk = k * f0
            gain = sum(amp / (1 + ((fk - fc) / bw) ** 2) for fc, bw, amp in formants)
            v += gain * math.sin(phase * k) / math.sqrt(k)
            k += 1
        v += breath * rng.uniform(-1, 1)
        out.append(v * env[i])
    return out


def normalise(samples, peak):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def fade_edges(samples, seconds=0.004):
    n = max(1, int(seconds * RATE))
    for i in range(min(n, len(samples))):
        samples[i] *= i / n
        samples[-1 - i] *= i / n
    return samples


# ---- the sounds ----------------------------------------------------------------------------------


def punch(rng):
    # A quick swish with a soft pop at its end: the hand leaving.
    out = noise(0.16, rng, attack=0.04, decay=30, lowpass=0.35)
    mix_into(out, tone(240, 90, 0.12, decay=30), at=0.02, gain=0.9)
    return normalise(out, 0.8)


def break_(rng):
    # Crumbling: a crack, then a scatter of short bright ticks that thin out.
    out = noise(0.05, rng, decay=60, lowpass=0.9)
    mix_into(out, tone(130, 60, 0.25, decay=14), gain=0.7)
    t = 0.02
    while t < 0.6:
        f = rng.uniform(1800, 5200)
        mix_into(out, tone(f, f * 0.9, 0.05, attack=0.0005, decay=80), at=t, gain=0.5 * math.exp(-3 * t))
        mix_into(out, noise(0.03, rng, decay=90, lowpass=0.7), at=t, gain=0.4 * math.exp(-3 * t))
        t += rng.uniform(0.01, 0.05)
    return normalise(highpass(out, 0.985), 0.85)


def impact(rng):
    # A heavy body slamming down: a low thump with a dull slap on top.
    out = tone(95, 38, 0.45, attack=0.001, decay=9)
    mix_into(out, noise(0.12, rng, attack=0.0005, decay=35, lowpass=0.25), gain=1.2)
    return normalise(out, 0.9)


# Vowel formants (Hz, bandwidth, weight): "oh", "ah", "uh", "eh".
VOWEL_OH = [(500, 90, 1.0), (850, 110, 0.6), (2500, 200, 0.15)]
VOWEL_AH = [(750, 100, 1.0), (1200, 120, 0.7), (2600, 200, 0.2)]
VOWEL_UH = [(350, 80, 1.0), (700, 100, 0.4), (2400, 200, 0.1)]
VOWEL_EH = [(550, 90, 1.0), (1800, 140, 0.6), (2600, 220, 0.2)]


def dead_voice(rng, f0_start, f0_end, seconds, vowel):
    out = voice(f0_start, f0_end, seconds, vowel, rng)
    return normalise(highpass(out, 0.995), 0.75)


def level_complete(rng):
    # A bright rising arpeggio ending on a held major chord.
    bell = [(1, 1.0), (2, 0.35), (3, 0.15), (4, 0.08)]
    notes = [523.25, 659.25, 783.99, 1046.5]
    out = []
    for i, f in enumerate(notes):
        mix_into(out, tone(f, f, 0.5, attack=0.004, decay=5, harmonics=bell), at=i * 0.11, gain=0.7)
    for f in (523.25, 659.25, 783.99, 1046.5):
        mix_into(out, tone(f, f, 1.1, attack=0.01, decay=2.5, harmonics=bell), at=0.46, gain=0.35)
    mix_into(out, noise(0.4, rng, attack=0.01, decay=8, lowpass=0.9), at=0.44, gain=0.05)
    return fade_edges(normalise(out, 0.8))


def click(rng):
    out = tone(1900, 1200, 0.045, attack=0.0005, decay=90, shape="triangle")
    mix_into(out, noise(0.01, rng, attack=0.0002, decay=400, lowpass=0.8), gain=0.3)
    return fade_edges(normalise(out, 0.6), 0.002)


def bgm(rng):
    """Eight bars at 120 bpm (16 s) that loop seamlessly: bass, chord stabs, hats and kicks."""
    beat = 0.5
    bars = 8
    length = bars * 4 * beat
    out = silence(length)
    # Am - F - C - G, twice.
    roots = [110.0, 87.31, 130.81, 98.0] * 2
    chords = [
        (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (261.63, 329.63, 392.0), (196.0, 246.94, 293.66)
    ] * 2
    pad = [(1, 1.0), (2, 0.25), (3, 0.1)]
    for bar in range(bars):
        t0 = bar * 4 * beat
        root = roots[bar]
        for eighth in range(8):
            f = root * (2 if eighth % 4 == 3 else 1)
            mix_into(out, tone(f, f, beat * 0.45, attack=0.005, decay=7, shape="triangle"),
                     at=t0 + eighth * beat / 2, gain=0.35)
        for stab in (0.5, 1.5, 2.5, 3.25):
            for f in chords[bar]:
                mix_into(out, tone(f, f, beat * 0.6, attack=0.01, decay=6, harmonics=pad),
                         at=t0 + stab * beat, gain=0.12)
        for b in range(4):
            mix_into(out, tone(120, 45, 0.18, attack=0.001, decay=18), at=t0 + b * beat, gain=0.55)
            mix_into(out, highpass(noise(0.04, rng, decay=80), 0.6), at=t0 + b * beat + beat / 2, gain=0.18)
            if b % 2 == 1:
                mix_into(out, noise(0.12, rng, decay=25, lowpass=0.6), at=t0 + b * beat, gain=0.25)
    # Tails past the end wrap to the start, so the loop point is seamless.
    n = int(round(length * RATE))
    for i in range(n, len(out)):
        out[i - n] += out[i]
    del out[n:]
    return normalise(out, 0.6)


def bell(rng):
    # A struck hand bell: inharmonic partials that ring on, and a short metallic tick at the strike.
    partials = [(1, 1.0), (2.76, 0.45), (5.4, 0.22), (8.93, 0.1)]
    out = tone(880, 880, 1.6, attack=0.002, decay=2.8, harmonics=partials)
    mix_into(out, highpass(noise(0.02, rng, attack=0.0003, decay=200), 0.7), gain=0.15)
    return fade_edges(normalise(out, 0.7))


SOUNDS = {
    "Punch": punch,
    "Break": break_,
    "Impact": impact,
    "DeadVoice1": lambda rng: dead_voice(rng, 210, 120, 0.45, VOWEL_OH),
    "DeadVoice2": lambda rng: dead_voice(rng, 260, 150, 0.38, VOWEL_AH),
    "DeadVoice3": lambda rng: dead_voice(rng, 170, 95, 0.55, VOWEL_UH),
    "DeadVoice4": lambda rng: dead_voice(rng, 300, 190, 0.3, VOWEL_EH),
    "LevelComplete": level_complete,
    "Click": click,
    "Bgm": bgm,
    "Bell": bell,
}


def write_wav(path, samples):
    data = bytearray()
    for v in samples:
        data += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def main() -> int:
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sounds"), help="output folder")
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = parser.parse_args()
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        parser.error(f"unknown sound(s) {', '.join(unknown)}; known: {', '.join(SOUNDS)}")
    os.makedirs(args.out, exist_ok=True)
    for index, (name, make) in enumerate(SOUNDS.items()):
        if args.names and name not in args.names:
            continue
        samples = make(random.Random(1000 + index))
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
