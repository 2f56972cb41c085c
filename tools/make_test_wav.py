#!/usr/bin/env python3
"""Writes a short PCM WAV tone, for trying out the audio engine and for placeholder sounds.

    tools/make_test_wav.py assets/Sounds/Beep.wav --seconds 0.2 --hz 880 --rate 22050 --bits 16 --channels 1
"""
import argparse
import math
import struct
import sys
import wave


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", help="the .wav file to write")
    parser.add_argument("--seconds", type=float, default=0.25, help="length (default 0.25)")
    parser.add_argument("--hz", type=float, default=440.0, help="tone frequency (default 440)")
    parser.add_argument("--rate", type=int, default=48000, help="sample rate (default 48000)")
    parser.add_argument("--bits", type=int, choices=(8, 16), default=16, help="sample size (default 16)")
    parser.add_argument("--channels", type=int, choices=(1, 2), default=1, help="1 mono, 2 stereo (default 1)")
    parser.add_argument("--volume", type=float, default=0.5, help="peak level 0-1 (default 0.5)")
    parser.add_argument("--fade", type=float, default=0.01, help="fade in and out, seconds (default 0.01)")
    args = parser.parse_args()

    if args.seconds <= 0 or args.rate <= 0 or not 0 <= args.volume <= 1:
        parser.error("--seconds and --rate must be positive and --volume within 0-1")

    frames = int(round(args.seconds * args.rate))
    fade = max(1, int(args.fade * args.rate))
    data = bytearray()
    for i in range(frames):
        # Short linear fades keep the ends from clicking.
        envelope = min(1.0, i / fade, (frames - 1 - i) / fade)
        value = args.volume * envelope * math.sin(2 * math.pi * args.hz * i / args.rate)
        for _ in range(args.channels):
            if args.bits == 8:
                data += struct.pack("<B", int(round(128 + value * 127)))
            else:
                data += struct.pack("<h", int(round(value * 32767)))

    with wave.open(args.output, "wb") as out:
        out.setnchannels(args.channels)
        out.setsampwidth(args.bits // 8)
        out.setframerate(args.rate)
        out.writeframes(bytes(data))
    print(f"{args.output}: {frames} frames, {args.channels} channel(s), {args.bits}-bit, {args.rate} Hz")
    return 0


if __name__ == "__main__":
    sys.exit(main())
