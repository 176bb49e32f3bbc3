"""The game's music: three pieces composed as note lists and synthesised here, sample by sample.

Each piece is rendered past its end (release and reverb tails), and the part beyond the loop length
is folded back onto its beginning, so the last sample of a track runs on into its first: a track
repeated on its own has no seam. Every choice that looks random comes from a seeded generator, so
the samples are the same on every run."""
import array
import math
import random

RATE = 44100
NOTE = {n: i for i, n in enumerate(['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'])}


def midi(name):
    pitch, octave = name[:-1], int(name[-1])
    return NOTE[pitch] + 12 * (octave + 1)


def freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


TABLE_SIZE = 4096
SINE = [math.sin(2 * math.pi * i / TABLE_SIZE) for i in range(TABLE_SIZE)]


class Voice:
    """An instrument: partials (ratio, level, decay per second), attack, decay and release."""

    def __init__(self, partials, attack, decay, release, sustain=0.0, noise=0.0):
        self.partials = partials
        self.attack, self.decay, self.release, self.sustain = attack, decay, release, sustain
        self.noise = noise

    def render(self, f, dur, rng=None):
        n = int((dur + self.release) * RATE)
        out = [0.0] * n
        on = int(dur * RATE)
        a = max(1, int(self.attack * RATE))
        for ratio, level, pdecay in self.partials:
            step = f * ratio * TABLE_SIZE / RATE
            if f * ratio > RATE / 2.2:
                continue
            phase = 0.0
            k = math.exp(-pdecay / RATE) if pdecay else 1.0
            amp = level
            for i in range(n):
                out[i] += SINE[int(phase) & 4095] * amp
                phase += step
                amp *= k
        # envelope: linear attack, exponential fall towards the sustain level, release after the note
        kd = math.exp(-self.decay / RATE) if self.decay else 1.0
        kr = math.exp(-6.0 / (self.release * RATE))
        env = 0.0
        level = 1.0
        for i in range(n):
            if i < a:
                env = i / a
            elif i < on:
                level = self.sustain + (level - self.sustain) * kd
                env = level
            else:
                env *= kr
            out[i] *= env
        if self.noise and rng is not None:
            for i in range(min(n, int(0.03 * RATE))):
                out[i] += rng.uniform(-1, 1) * self.noise * (1 - i / (0.03 * RATE))
        return out


EPIANO = Voice([(1, 1.0, 1.2), (2, 0.35, 3.0), (3, 0.12, 5.0), (4.0, 0.05, 8.0)], 0.004, 1.4, 0.25, 0.15)
BELL = Voice([(1, 1.0, 1.5), (2.76, 0.35, 4.0), (5.4, 0.15, 7.0), (8.93, 0.05, 10.0)], 0.002, 1.2, 0.6, 0.0)
MUSICBOX = Voice([(1, 1.0, 2.2), (3.0, 0.18, 6.0), (4.2, 0.12, 9.0)], 0.001, 2.0, 0.8, 0.0)
PAD = Voice([(1, 0.6, 0), (1.004, 0.5, 0), (2.0, 0.18, 0), (3.0, 0.07, 0)], 0.45, 0.3, 0.9, 0.7)
BASS = Voice([(1, 1.0, 0.8), (2, 0.25, 2.0), (3, 0.06, 4.0)], 0.008, 1.0, 0.15, 0.35)
PLUCK = Voice([(1, 1.0, 3.0), (2, 0.5, 5.0), (3, 0.25, 8.0), (4, 0.12, 11.0)], 0.002, 3.0, 0.2, 0.0)


class Score:
    def __init__(self, loop_seconds, tail=4.0):
        self.loop = int(round(loop_seconds * RATE))
        n = self.loop + int(tail * RATE)
        self.left = array.array('f', bytes(4 * n))
        self.right = array.array('f', bytes(4 * n))
        self.cache = {}
        self.rng = random.Random(7)

    def add(self, voice, m, start, dur, vel, pan=0.0):
        key = (id(voice), m, round(dur, 4))
        if key not in self.cache:
            self.cache[key] = voice.render(freq(m), dur)
        buf = self.cache[key]
        s = int(round(start * RATE))
        gl = vel * math.cos((pan + 1) * math.pi / 4)
        gr = vel * math.sin((pan + 1) * math.pi / 4)
        left, right = self.left, self.right
        end = min(len(buf), len(left) - s)
        for i in range(end):
            v = buf[i]
            left[s + i] += v * gl
            right[s + i] += v * gr

    def hat(self, start, vel, length=0.05, pan=0.3):
        """A brushed hi-hat: high-passed noise with a fast fall."""
        s = int(round(start * RATE))
        n = int(length * RATE)
        prev = 0.0
        k = math.exp(-9.0 / n)
        amp = vel
        gl = math.cos((pan + 1) * math.pi / 4)
        gr = math.sin((pan + 1) * math.pi / 4)
        for i in range(n):
            x = self.rng.uniform(-1, 1)
            v = (x - prev) * amp
            prev = x
            amp *= k
            if s + i < len(self.left):
                self.left[s + i] += v * gl
                self.right[s + i] += v * gr

    def kick(self, start, vel):
        s = int(round(start * RATE))
        n = int(0.25 * RATE)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = 50 + 60 * math.exp(-t * 30)
            phase += 2 * math.pi * f / RATE
            v = math.sin(phase) * vel * math.exp(-t * 14)
            if s + i < len(self.left):
                self.left[s + i] += v * 0.7
                self.right[s + i] += v * 0.7

    def raw(self):
        """Interleaved stereo floats, little-endian, of the whole render (loop plus tail)."""
        out = array.array('f', bytes(8 * len(self.left)))
        out[0::2] = self.left
        out[1::2] = self.right
        return out


def fold(samples, loop_frames):
    """Adds everything past the loop length onto the beginning; keeps loop_frames stereo frames."""
    n = len(samples) // 2
    out = samples[:2 * loop_frames]
    for i in range(2 * loop_frames, 2 * n):
        out[i - 2 * loop_frames] += samples[i]
    return out


CHORDS = {
    'C': ['C3', 'E3', 'G3'], 'Am': ['A2', 'C3', 'E3'], 'F': ['F2', 'A2', 'C3'], 'G': ['G2', 'B2', 'D3'],
    'Em': ['E2', 'G2', 'B2'], 'Dm': ['D3', 'F3', 'A3'], 'E': ['E2', 'G#2', 'B2'],
    'Gm7': ['G2', 'A#2', 'D3', 'F3'], 'C7': ['C3', 'E3', 'G3', 'A#3'], 'Fmaj7': ['F2', 'A2', 'C3', 'E3'],
    'Dm7': ['D3', 'F3', 'A3', 'C4'], 'Am7': ['A2', 'C3', 'E3', 'G3'], 'D7': ['D3', 'F#3', 'A3', 'C4'],
    'Bbmaj7': ['A#2', 'D3', 'F3', 'A3'],
}


def chord(name):
    return [midi(n) for n in CHORDS[name]]


def melody_line(rng, chords, beats_per_bar, scale, low, high, rhythms, start_note):
    """A stepwise tune: strong beats land on chord tones, the others move by scale steps."""
    notes = []
    cur = start_note
    for bar, name in enumerate(chords):
        tones = set(m % 12 for m in chord(name))
        pattern = rhythms[rng.randrange(len(rhythms))]
        t = 0.0
        for dur in pattern:
            if dur < 0:
                t -= dur
                continue
            strong = abs(t - round(t)) < 1e-6 and int(round(t)) % 2 == 0
            cands = [m for m in range(low, high + 1) if m % 12 in scale]
            if strong:
                cands = [m for m in cands if m % 12 in tones]
            cands.sort(key=lambda m: (abs(m - cur), m))
            pick = cands[min(len(cands) - 1, rng.choice((0, 0, 1, 1, 2)))]
            notes.append((bar * beats_per_bar + t, pick, dur))
            cur = pick
            t += dur
    return notes


MAJOR = {0, 2, 4, 5, 7, 9, 11}


def scale_of(root, minor=False):
    steps = [0, 2, 3, 5, 7, 8, 10] if minor else [0, 2, 4, 5, 7, 9, 11]
    return {(root + s) % 12 for s in steps}


def track_felt():
    """"Felt Morning": C major, 84 beats a minute, e-piano arpeggios on a pad; the bell tune
    enters on the second round and a plucked counter-line on the third."""
    beat = 60 / 84
    prog = ['C', 'Am', 'F', 'G', 'C', 'Em', 'F', 'G']
    rounds = 3
    bars = prog * rounds
    sc = Score(len(bars) * 4 * beat)
    rng = random.Random(101)
    tune = melody_line(rng, prog, 4, scale_of(0), midi('E5'), midi('E6'),
                       [[1, 1, 2], [2, 1, 1], [1.5, 0.5, 2], [1, 1, 1, 1], [3, 1]], midi('G5'))
    for b, name in enumerate(bars):
        t0 = b * 4 * beat
        ch = chord(name)
        for m in ch:
            sc.add(PAD, m + 12, t0, 4 * beat, 0.07, pan=-0.3)
        sc.add(BASS, ch[0] - 12, t0, 2 * beat, 0.34)
        sc.add(BASS, ch[0] - 12 + (7 if b % 2 else 0), t0 + 2 * beat, 2 * beat, 0.26)
        arp = [ch[0] + 12, ch[1] + 12, ch[2] + 12, ch[0] + 24, ch[2] + 12, ch[1] + 12, ch[2] + 12, ch[0] + 24]
        for i, m in enumerate(arp):
            sc.add(EPIANO, m, t0 + i * beat / 2, beat / 2, 0.16 if i % 2 == 0 else 0.12, pan=0.25)
    for rnd in (1, 2):
        base = rnd * len(prog) * 4 * beat
        for t, m, d in tune:
            sc.add(BELL, m + (12 if rnd == 2 and d <= 1 else 0), base + t * beat, d * beat * 0.9, 0.2, pan=-0.15)
    counter = melody_line(random.Random(102), prog, 4, scale_of(0), midi('C4'), midi('C5'),
                          [[2, 2], [1, 1, 2], [4]], midi('E4'))
    base = 2 * len(prog) * 4 * beat
    for t, m, d in counter:
        sc.add(PLUCK, m, base + t * beat, d * beat, 0.16, pan=0.5)
    return sc


def track_night():
    """"Night Crossing": A minor waltz, 96 beats a minute, a music box over a slow pad and a
    rocking bass; the second half lifts the tune an octave."""
    beat = 60 / 96
    prog = ['Am', 'F', 'C', 'G', 'Am', 'Dm', 'E', 'E', 'F', 'G', 'C', 'Am', 'Dm', 'Am', 'E', 'Am']
    rounds = 2
    bars = prog * rounds
    # two rounds of 16 bars of three beats: 60 s; a short round of 4 more bars closes on the tonic
    tail_bars = ['F', 'G', 'E', 'E']
    bars = bars + tail_bars
    sc = Score(len(bars) * 3 * beat)
    rng = random.Random(201)
    tune = melody_line(rng, prog, 3, scale_of(9, minor=True) | {8}, midi('E5'), midi('E6'),
                       [[2, 1], [1, 1, 1], [3], [1.5, 0.5, 1], [1, 2]], midi('A5'))
    for b, name in enumerate(bars):
        t0 = b * 3 * beat
        ch = chord(name)
        for m in ch:
            sc.add(PAD, m + 12, t0, 3 * beat, 0.08, pan=0.2)
        sc.add(BASS, ch[0] - 12, t0, beat * 1.5, 0.36)
        sc.add(BASS, ch[2] - 12, t0 + beat, beat * 0.8, 0.18)
        sc.add(BASS, ch[1] - 12, t0 + 2 * beat, beat * 0.8, 0.18)
    for rnd in range(rounds):
        base = rnd * len(prog) * 3 * beat
        for t, m, d in tune:
            sc.add(MUSICBOX, m + 12 * rnd, base + t * beat, d * beat, 0.24 if rnd == 0 else 0.18, pan=-0.2)
            if rnd == 1:
                sc.add(BELL, m, base + t * beat, d * beat, 0.07, pan=0.3)
    base = rounds * len(prog) * 3 * beat
    for i, m in enumerate([midi('C6'), midi('B5'), midi('G#5'), midi('B5')]):
        sc.add(MUSICBOX, m, base + i * 3 * beat, 3 * beat, 0.2, pan=-0.2)
    return sc


def track_salon():
    """"Salon Swing": F major, 112 beats a minute, walking bass, brushed hi-hat, e-piano comping
    on the off-beats and a vibraphone-like tune in swung quavers."""
    beat = 60 / 112
    prog = ['Gm7', 'C7', 'Fmaj7', 'Dm7', 'Gm7', 'C7', 'Am7', 'D7',
            'Gm7', 'C7', 'Fmaj7', 'Bbmaj7', 'Gm7', 'C7', 'Fmaj7', 'D7']
    rounds = 2
    bars = prog * rounds
    sc = Score(len(bars) * 4 * beat)
    rng = random.Random(301)
    swing = beat * 2 / 3  # the first quaver of a pair is long

    def sw(t):
        whole = math.floor(t + 1e-9)
        frac = t - whole
        return (whole + (2 / 3 if abs(frac - 0.5) < 1e-6 else frac)) * beat
    tune = melody_line(rng, prog, 4, scale_of(5) | {3, 10}, midi('C5'), midi('D6'),
                       [[1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [-1, 1, 0.5, 0.5, 1], [2, 0.5, 0.5, 1], [1, 0.5, 0.5, 2]],
                       midi('A5'))
    vib = Voice([(1, 1.0, 1.0), (4.0, 0.12, 6.0), (10.0, 0.03, 12.0)], 0.003, 0.9, 0.4, 0.1)
    for b, name in enumerate(bars):
        t0 = b * 4 * beat
        ch = chord(name)
        nxt = chord(bars[(b + 1) % len(bars)])[0]
        # walking bass: root, third or fifth, fifth, then a step towards the next root
        walk = [ch[0], ch[1] if b % 2 else ch[2], ch[2], nxt + (1 if nxt < ch[0] else -1)]
        for i, m in enumerate(walk):
            sc.add(BASS, m - 12, t0 + i * beat, beat * 0.9, 0.36 if i == 0 else 0.3)
        for i in range(4):
            sc.hat(t0 + i * beat, 0.10 if i % 2 else 0.06)
            sc.hat(t0 + i * beat + swing, 0.05, 0.03)
        if b % 4 == 0:
            sc.kick(t0, 0.35)
        for off in (1 + 2 / 3, 3 + 2 / 3) if b % 2 else (2 / 3, 2 + 2 / 3):
            for m in ch[1:]:
                sc.add(EPIANO, m + 12, t0 + off * beat, beat * 0.6, 0.09, pan=-0.35)
    for rnd in range(rounds):
        base = rnd * len(prog) * 4 * beat
        for t, m, d in tune:
            sc.add(vib, m + (12 if rnd == 1 and d < 1 else 0), base + sw(t), d * beat * 0.95, 0.2, pan=0.2)
    return sc


TRACKS = [('track_1_felt_morning', track_felt), ('track_2_night_crossing', track_night),
          ('track_3_salon_swing', track_salon)]
