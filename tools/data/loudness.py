#!/usr/bin/python3
"""Integrated loudness (ITU-R BS.1770-4, LUFS) of sound files, measured with sox and Python.

sox decodes the file, resamples it to 48 kHz and applies the two K-weighting filters with the
standard's 48 kHz coefficients; Python then takes the mean square of every 400 ms block (75 %
overlap), gates at -70 LUFS and at 10 LU below the ungated mean, and sums the channels (weight 1
for mono, left and right). A sound shorter than one block is measured as one block of its own
length, which is its loudness while it plays (a short effect is not thinned out by silence).

  loudness.py FILE...     prints duration, integrated loudness, sample peak and RMS of each file
"""
import array
import math
import subprocess
import sys

RATE = 48000
# K-weighting at 48 kHz: a high shelf (head effect), then the RLB high pass.
SHELF = (1.53512485958697, -2.69169618940638, 1.19839281085285, 1.0, -1.69065929318241, 0.73248077421585)
HIGHPASS = (1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621)


def channels_of(path):
    return int(subprocess.run(['soxi', '-c', path], capture_output=True, text=True, check=True).stdout)


def weighted(path):
    """The K-weighted samples of a file as floats, interleaved, and its channel count."""
    ch = channels_of(path)
    cmd = ['sox', '-R', '-D', '-V1', path, '-t', 'f32', '-e', 'floating-point', '-b', '32', '-L', '-',
           'rate', '-v', str(RATE), 'biquad', *map(repr, SHELF), 'biquad', *map(repr, HIGHPASS)]
    raw = subprocess.run(cmd, capture_output=True, check=True).stdout
    samples = array.array('f')
    samples.frombytes(raw[:len(raw) - len(raw) % 4])
    if sys.byteorder != 'little':
        samples.byteswap()
    return samples, ch


def integrated(path):
    samples, ch = weighted(path)
    frames = len(samples) // ch
    if frames == 0:
        return float('-inf')
    # running sums of squares per channel, so each block's mean square is one subtraction
    sums = []
    for c in range(ch):
        acc = [0.0]
        total = 0.0
        for v in samples[c::ch]:
            total += v * v
            acc.append(total)
        sums.append(acc)
    block = int(0.4 * RATE)
    step = int(0.1 * RATE)
    if frames < block:
        starts, block = [0], frames
    else:
        starts = range(0, frames - block + 1, step)
    powers = []
    for s in starts:
        z = sum((acc[s + block] - acc[s]) / block for acc in sums)
        powers.append(z)

    def lufs(z):
        return -0.691 + 10 * math.log10(z) if z > 0 else float('-inf')
    kept = [z for z in powers if lufs(z) > -70]
    if not kept:
        return float('-inf')
    gate = lufs(sum(kept) / len(kept)) - 10
    kept = [z for z in kept if lufs(z) > gate]
    return lufs(sum(kept) / len(kept))


def stats(path):
    """Duration in seconds, sample peak and RMS in dBFS, as sox reports them."""
    out = subprocess.run(['sox', path, '-n', 'stats'], capture_output=True, text=True, check=True).stderr
    values = {}
    for line in out.splitlines():
        tokens = line.split()
        for i, t in enumerate(tokens):
            try:
                float(t)
            except ValueError:
                continue
            values.setdefault(' '.join(tokens[:i]), t)  # the first column: all channels together
            break
    length = float(values.get('Length s', 'nan'))
    return length, float(values.get('Pk lev dB', 'nan')), float(values.get('RMS lev dB', 'nan'))


def main(paths):
    print('%-28s %8s %9s %9s %9s' % ('file', 'seconds', 'LUFS', 'peak dB', 'RMS dB'))
    for p in paths:
        length, peak, rms = stats(p)
        print('%-28s %8.2f %9.1f %9.1f %9.1f' % (p.rsplit('/', 1)[-1], length, integrated(p), peak, rms))


if __name__ == '__main__':
    main(sys.argv[1:])
