#!/usr/bin/env python3
"""Writes the application's own alert sounds next to this script.

newMessage.wav: the new-message chime, two soft bell tones a fifth apart (A5, then E6), 16-bit
mono PCM at 22050 Hz. The sound is synthesised here, so it is ours; run the script again after
changing it and commit the result. Output is the same on every run.
"""

import math
import os
import struct
import wave

RATE = 22050


def bell(frequency, start, length, total, gain):
    """Samples (floats) of one struck tone: a quick attack, an exponential decay and a quieter
    second partial that dies sooner, placed at start seconds in a buffer of total seconds."""
    out = [0.0] * int(total * RATE)
    first = int(start * RATE)
    for n in range(int(length * RATE)):
        t = n / RATE
        attack = min(1.0, t / 0.004)
        body = math.exp(-t * 7.0) * math.sin(2 * math.pi * frequency * t)
        shimmer = 0.35 * math.exp(-t * 14.0) * math.sin(2 * math.pi * frequency * 2.01 * t)
        if first + n < len(out):
            out[first + n] = gain * attack * (body + shimmer)
    return out


def new_message():
    total = 0.55
    low = bell(880.0, 0.0, 0.40, total, 0.45)
    high = bell(1318.5, 0.13, 0.42, total, 0.40)
    mixed = [a + b for a, b in zip(low, high)]
    # A short fade so the last sample is silence, whatever the tones do.
    fade = int(0.02 * RATE)
    for i in range(fade):
        mixed[-1 - i] *= i / fade
    return mixed


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "newMessage.wav"), new_message())
