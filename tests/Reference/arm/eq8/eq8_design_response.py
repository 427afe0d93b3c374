#!/usr/bin/env python3
"""Response of the eight-band equaliser's design, computed with scipy's freqz.

usage: eq8_design_response.py RUN_FS DESIGN_FS GAINS COEFFS FREQS

  RUN_FS     sampling rate the filters run at (Hz)
  DESIGN_FS  sampling rate the coefficients were designed for (the _ROCK
             tables run one rate's design at another rate)
  GAINS      the eight band gains in dB, comma-separated
  COEFFS     file of eight lines "b0 b1 b2 a1 a2" (Q14, a1 and a2 adding):
             the coefficients the equaliser runs
  FREQS      file of frequencies, one a line

Prints one line per frequency: "f table_db design_db", where table_db is the
cascade of the given Q14 sections and design_db the cascade of the exact
floating-point design (shelves at 125 Hz and 12 kHz, peaks at 200 Hz to
8 kHz, K = pi f / fs without prewarping, a cut the inverse of the boost).
"""

import math
import sys

import numpy as np
from scipy.signal import freqz

FREQ = [125, 200, 500, 1000, 2000, 4000, 8000, 12000]
Q = [None, 0.758, 1.330, 1.424, 1.282, 1.187, 0.879, None]


def design(band, gain_db, fs):
    K = math.pi * FREQ[band] / fs
    V = 10 ** (abs(gain_db) / 20)
    if band == 0:
        num = [1 + math.sqrt(2 * V) * K + V * K * K, 2 * (V * K * K - 1),
               1 - math.sqrt(2 * V) * K + V * K * K]
        den = [1 + math.sqrt(2) * K + K * K, 2 * (K * K - 1), 1 - math.sqrt(2) * K + K * K]
    elif band == 7:
        num = [V + math.sqrt(2 * V) * K + K * K, 2 * (K * K - V), V - math.sqrt(2 * V) * K + K * K]
        den = [1 + math.sqrt(2) * K + K * K, 2 * (K * K - 1), 1 - math.sqrt(2) * K + K * K]
    else:
        q = Q[band]
        num = [1 + V * K / q + K * K, 2 * (K * K - 1), 1 - V * K / q + K * K]
        den = [1 + K / q + K * K, 2 * (K * K - 1), 1 - K / q + K * K]
    if gain_db < 0:
        num, den = den, num
    return np.array(num) / den[0], np.array(den) / den[0]


def main(argv):
    run_fs, design_fs = float(argv[1]), float(argv[2])
    gains = [int(g) for g in argv[3].split(",")]
    coeffs = [[int(v) for v in line.split()] for line in open(argv[4]) if line.strip()]
    freqs = np.array([float(line) for line in open(argv[5]) if line.strip()])
    table = np.ones(len(freqs), dtype=complex)
    exact = np.ones(len(freqs), dtype=complex)
    for band in range(8):
        b0, b1, b2, a1, a2 = (v / 16384.0 for v in coeffs[band])
        _, h = freqz([b0, b1, b2], [1.0, -a1, -a2], worN=freqs, fs=run_fs)
        table *= h
        num, den = design(band, gains[band], design_fs)
        _, h = freqz(num, den, worN=freqs, fs=run_fs)
        exact *= h
    for f, t, e in zip(freqs, table, exact):
        print("%.6f %.6f %.6f" % (f, 20 * math.log10(abs(t)), 20 * math.log10(abs(e))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
