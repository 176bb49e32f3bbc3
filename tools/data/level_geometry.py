"""The geometry of a level's cards that the level generator and the solver's check share: a
card's size, the card area of the 1024 by 768 frame (clear of the top bar and of the stock row),
the corners of a turned card and whether two turned cards overlap."""
import math

HALF_W, HALF_H = 42.0, 58.0
FRAME_LEFT, FRAME_RIGHT = 8.0, 1016.0
FRAME_TOP, FRAME_BOTTOM = 82.0, 576.0


def corners(card):
    x, y, a = card['x'], card['y'], math.radians(card['angle'])
    c, s = math.cos(a), math.sin(a)
    out = []
    for dx, dy in ((-HALF_W, -HALF_H), (HALF_W, -HALF_H), (HALF_W, HALF_H), (-HALF_W, HALF_H)):
        out.append((x + dx * c - dy * s, y + dx * s + dy * c))
    return out


def overlap(a, b, margin=1.0):
    """True when the two turned card rectangles share more than a hairline (separating axes)."""
    pa, pb = corners(a), corners(b)
    for poly in (pa, pb):
        for i in range(2):
            ex, ey = poly[i + 1][0] - poly[i][0], poly[i + 1][1] - poly[i][1]
            length = math.hypot(ex, ey)
            nx, ny = -ey / length, ex / length
            ra = [nx * px + ny * py for px, py in pa]
            rb = [nx * px + ny * py for px, py in pb]
            if max(ra) - margin <= min(rb) or max(rb) - margin <= min(ra):
                return False
    return True
