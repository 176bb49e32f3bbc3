#!/usr/bin/python3
"""Sounds of the game, synthesised with sox (effects) and music.py (the music), encoded with oggenc.

Every sound is brought to one integrated loudness, TARGET_LUFS (measured as loudness.py does), so
effects and music sit together at the same level; a sound whose peak would pass PEAK_DB is
limited first. The music tracks are folded at their loop length, so each loops without a seam.
Every sox call runs in repeatable mode (-R: fixed noise seeds) without dither (-D), and oggenc
gets a fixed stream serial (-s) per file, so the Ogg files come out byte-identical on every run."""
import os
import shutil
import subprocess
import sys
import tempfile
import common as C
import loudness
import music

RATE = 44100
SERIAL_BASE = 20240101
TARGET_LUFS = -16.0
PEAK_DB = -1.5


def hz(semis_from_a4):
    return 440.0 * 2 ** (semis_from_a4 / 12.0)


NOTE = {n: i for i, n in enumerate(['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'])}


def note(name):
    """'C5' -> frequency in Hz."""
    pitch, octave = name[:-1], int(name[-1])
    return hz(NOTE[pitch] - 9 + (octave - 4) * 12)


class Synth:
    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0

    def wav(self):
        self.n += 1
        return os.path.join(self.tmp, 'part%03d.wav' % self.n)

    def sox(self, *args):
        subprocess.run(['sox', '-R', '-D', '-V1'] + [str(a) for a in args], check=True)

    def tone(self, length, kind, freq, effects=(), channels=1):
        out = self.wav()
        gen = [kind, freq] if freq != '' else [kind]
        self.sox('-n', '-r', RATE, '-c', channels, '-b', 16, out, 'synth', length, *gen, *effects)
        return out

    def mix(self, parts, effects=()):
        """parts: list of (file, start seconds, volume)."""
        out = self.wav()
        args = ['-m']
        for f, start, vol in parts:
            if start > 0:
                padded = self.wav()
                self.sox(f, padded, 'pad', '%.4f' % start)
                f = padded
            args += ['-v', '%.3f' % vol, f]
        if len(parts) == 1:
            args = args[1:]
        effects = list(effects)
        if 'reverb' in effects:
            effects = ['pad', 0, 0.4] + effects  # room for the reverb's tail
        self.sox(*args, out, *effects)
        return out


def encode(wav, folder, name, serial, quality=3):
    path = C.out_path(folder, name)
    subprocess.run(['oggenc', '-Q', '-q', str(quality), '-s', str(serial), '-o', path, wav], check=True)
    C.written.append(path)


def make_sfx(s):
    sfx = {}
    sfx['button_click'] = s.mix([(s.tone(0.07, 'sine', '1500-900', ['fade', 'q', 0.002, 0.07, 0.06]), 0, 0.7),
                                 (s.tone(0.02, 'pinknoise', '', ['highpass', 3000, 'fade', 0, 0.02, 0.018]), 0, 0.3)],
                                ['gain', '-n', '-8'])
    sfx['card_select'] = s.mix([(s.tone(0.18, 'pluck', note('E6'), ['fade', 'q', 0.001, 0.18, 0.15]), 0, 1)],
                               ['gain', '-n', '-9'])
    sfx['card_match'] = s.mix([(s.tone(0.5, 'pluck', note('C6'), ['fade', 'q', 0.002, 0.5, 0.4]), 0, 1),
                               (s.tone(0.6, 'pluck', note('G6'), ['fade', 'q', 0.002, 0.6, 0.5]), 0.09, 1),
                               (s.tone(0.5, 'sine', note('C7'), ['fade', 'q', 0.01, 0.5, 0.45]), 0.09, 0.25)],
                              ['reverb', 30, 'gain', '-n', '-6'])
    sfx['card_fly'] = s.mix([(s.tone(0.4, 'pinknoise', '', ['band', 2500, 1800, 'fade', 'q', 0.12, 0.4, 0.26]), 0, 1)],
                            ['gain', '-n', '-12'])
    sfx['card_deal'] = s.mix([(s.tone(0.16, 'pinknoise', '', ['band', 3500, 2000, 'fade', 'q', 0.02, 0.16, 0.12]), 0, 1)],
                             ['gain', '-n', '-11'])
    sfx['joker_click'] = s.mix([(s.tone(0.12, 'sine', '400-1000', ['fade', 'q', 0.005, 0.12, 0.08]), 0, 1)],
                               ['gain', '-n', '-9'])
    arp = [('C6', 0.0), ('E6', 0.07), ('G6', 0.14), ('C7', 0.21), ('E7', 0.28)]
    sfx['joker_use'] = s.mix([(s.tone(0.6, 'pluck', note(n), ['fade', 'q', 0.002, 0.6, 0.5]), t, 1) for n, t in arp] +
                             [(s.tone(0.9, 'sine', note('G7'), ['tremolo', 12, 60, 'fade', 'q', 0.1, 0.9, 0.6]), 0.2, 0.2)],
                             ['reverb', 50, 'gain', '-n', '-7'])
    riffle = [(s.tone(0.05, 'whitenoise', '', ['band', 3200, 1500, 'fade', 'q', 0.003, 0.05, 0.04]), i * 0.045, 1)
              for i in range(14)]
    sfx['reshuffle_use'] = s.mix(riffle, ['fade', 'q', 0.05, 0.75, 0.2, 'gain', '-n', '-11'])
    sfx['multiplier'] = s.mix([(s.tone(0.3, 'sine', '600-1400', ['fade', 'q', 0.01, 0.3, 0.1]), 0, 0.6),
                               (s.tone(0.5, 'pluck', note('E7'), ['fade', 'q', 0.002, 0.5, 0.4]), 0.22, 1)],
                              ['reverb', 25, 'gain', '-n', '-9'])
    sfx['success_purchase_open'] = s.mix([(s.tone(0.12, 'sine', note('B6'), ['fade', 'q', 0.002, 0.12, 0.02]), 0, 1),
                                          (s.tone(0.5, 'sine', note('E7'), ['fade', 'q', 0.002, 0.5, 0.45]), 0.1, 1)],
                                         ['reverb', 20, 'gain', '-n', '-10'])
    fan = [('C5', 0.0), ('E5', 0.12), ('G5', 0.24), ('C6', 0.36)]
    chord = [('C5', 0.55), ('E5', 0.55), ('G5', 0.55), ('C6', 0.55), ('E6', 0.55)]
    sfx['level_win'] = s.mix([(s.tone(0.5, 'pluck', note(n), ['fade', 'q', 0.002, 0.5, 0.4]), t, 1) for n, t in fan] +
                             [(s.tone(1.6, 'pluck', note(n), ['fade', 'q', 0.002, 1.6, 1.2]), t, 0.8) for n, t in chord] +
                             [(s.tone(1.4, 'sine', note('C4'), ['fade', 'q', 0.05, 1.4, 1.0]), 0.55, 0.5)],
                             ['reverb', 50, 'gain', '-n', '-6'])
    # A level that ends short of its special cards: a falling minor line that settles low.
    fall = [('E5', 0.0), ('C5', 0.16), ('A4', 0.32)]
    sfx['level_lose'] = s.mix([(s.tone(0.45, 'pluck', note(n), ['fade', 'q', 0.002, 0.45, 0.35]), t, 1) for n, t in fall] +
                              [(s.tone(1.1, 'sine', note('A3'), ['fade', 'q', 0.05, 1.1, 0.8]), 0.48, 0.5),
                               (s.tone(1.1, 'pluck', note('E4'), ['fade', 'q', 0.002, 1.1, 0.9]), 0.48, 0.6)],
                              ['reverb', 40, 'gain', '-n', '-8'])
    sfx['bonus'] = s.mix([(s.tone(0.4, 'pluck', note(n), ['fade', 'q', 0.002, 0.4, 0.3]), t, 1)
                          for n, t in [('G5', 0), ('C6', 0.08), ('E6', 0.16), ('G6', 0.24)]], ['reverb', 35, 'gain', '-n', '-8'])
    sfx['strike'] = s.mix([(s.tone(0.25, 'brownnoise', '', ['lowpass', 900, 'fade', 'q', 0.005, 0.25, 0.2]), 0, 0.8)] +
                          [(s.tone(1.0, 'pluck', note(n), ['fade', 'q', 0.002, 1.0, 0.8]), 0.15, 0.8) for n in ('C5', 'G5', 'C6', 'E6')],
                          ['reverb', 40, 'gain', '-n', '-6'])
    sfx['spare'] = s.mix([(s.tone(0.7, 'pluck', note(n), ['fade', 'q', 0.002, 0.7, 0.5]), t, 1) for n, t in [('E5', 0), ('A5', 0.1), ('C6', 0.2)]],
                         ['reverb', 35, 'gain', '-n', '-8'])
    sfx['throw'] = s.mix([(s.tone(0.3, 'pluck', note('A5'), ['fade', 'q', 0.002, 0.3, 0.25]), 0, 1)], ['gain', '-n', '-10'])
    return sfx


def normalise(s, wav):
    """The sound at TARGET_LUFS; a soft limiter first takes down peaks that the gain would clip."""
    for _ in range(3):
        lufs = loudness.integrated(wav)
        _, peak, _ = loudness.stats(wav)
        gain = TARGET_LUFS - lufs
        if peak + gain <= PEAK_DB:
            break
        limited = s.wav()
        s.sox(wav, limited, 'compand', '0.001,0.08', '-70,-70,-14,-14,0,-8', '0', '-70', '0.001')
        wav = limited
    out = s.wav()
    s.sox(wav, '-b', 16, out, 'gain', '%.2f' % gain)
    return out


def make_track(s, score):
    """Reverb on the whole render, then the tail folded onto the start, then the loudness."""
    raw = s.wav().replace('.wav', '.f32')
    with open(raw, 'wb') as fh:
        score.raw().tofile(fh)
    wet = s.wav()
    s.sox('-t', 'f32', '-r', RATE, '-c', 2, raw, '-t', 'f32', wet.replace('.wav', '.f32'),
          'highpass', 30, 'reverb', 40, 50, 80)
    samples = music.array.array('f')
    with open(wet.replace('.wav', '.f32'), 'rb') as fh:
        samples.frombytes(fh.read())
    looped = music.fold(samples, score.loop)
    folded = s.wav()
    with open(folded.replace('.wav', '.f32'), 'wb') as fh:
        looped.tofile(fh)
    s.sox('-t', 'f32', '-r', RATE, '-c', 2, folded.replace('.wav', '.f32'), '-e', 'floating-point', '-b', 32, folded)
    return normalise(s, folded)


# Sounds added after the first set take the serial numbers after it, so that
# the earlier sounds keep theirs.
ADDED_LATER = ['level_lose']


def main(argv):
    """Every sound and track, or only those named on the command line."""
    wanted = set(argv)
    tmp = tempfile.mkdtemp(prefix='sounds')
    try:
        s = Synth(tmp)
        sfx = make_sfx(s)
        order = sorted(n for n in sfx if n not in ADDED_LATER) + ADDED_LATER
        for i, name in enumerate(order):
            if not wanted or name in wanted:
                encode(normalise(s, sfx[name]), C.DIR_SOUND, name + '.ogg', SERIAL_BASE + i, quality=3)
        for i, (name, make) in enumerate(music.TRACKS):
            if not wanted or name in wanted:
                encode(make_track(s, make()), C.DIR_MUSIC, name + '.ogg', SERIAL_BASE + 100 + i, quality=0)
    finally:
        shutil.rmtree(tmp)


if __name__ == '__main__':
    main(sys.argv[1:])
