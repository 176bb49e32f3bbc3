"""The geometry of a level's cards that the level generator and the solver's check share: a
card's size, the card area of the 1024 by 768 frame (clear of the top bar and of the stock row),
the places of the level's HUD inside it, the corners of a turned card and whether two turned cards
overlap."""
import glob
import math
import os
import xml.etree.ElementTree as ET

HALF_W, HALF_H = 42.0, 58.0
FRAME_LEFT, FRAME_RIGHT = 8.0, 1016.0
FRAME_TOP, FRAME_BOTTOM = 82.0, 576.0
# Rectangles (left, top, right, bottom) of the card area that the HUD covers, in every edition:
# the tool buttons on the left with their counts, the bonus meter on the right and, below it, the
# bowling edition's frame panel. Each is the widgets' box with room for their texts.
HUD_ZONES = ((0.0, 148.0, 146.0, 380.0), (798.0, 0.0, 1016.0, 178.0), (830.0, 178.0, 1016.0, 265.0))


def corners(card):
    x, y, a = card['x'], card['y'], math.radians(card['angle'])
    c, s = math.cos(a), math.sin(a)
    out = []
    for dx, dy in ((-HALF_W, -HALF_H), (HALF_W, -HALF_H), (HALF_W, HALF_H), (-HALF_W, HALF_H)):
        out.append((x + dx * c - dy * s, y + dx * s + dy * c))
    return out


def overlap(a, b, margin=1.0):
    """True when the two turned card rectangles share more than a hairline (separating axes)."""
    return polygons_overlap(corners(a), corners(b), margin)


def under_hud(card):
    """True when the upright box around the turned card reaches into a place of the HUD (the box,
    not the card itself, so that a turned card keeps its corners well clear)."""
    xs, ys = zip(*corners(card))
    for left, top, right, bottom in HUD_ZONES:
        if min(xs) < right and left < max(xs) and min(ys) < bottom and top < max(ys):
            return True
    return False


def polygons_overlap(pa, pb, margin):
    """True when two rectangles given by their corners in order share more than margin."""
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


# The tutorial's steps from this index on are played in its level.
TUTORIAL_LEVEL_STEP = 3
# Half the size of a panel's round close button.
CLOSE_HALF = 32.0


def tutorial_panels(res):
    """Rectangles (left, top, right, bottom) of the panels, close buttons included, that the
    tutorial files of the data tree show in the tutorial's level."""
    rects = []
    for path in sorted(glob.glob(os.path.join(res, 'data', 'share', 'main', 'other', 'tutorial_*.xml'))):
        steps = [s for s in ET.parse(path).getroot() if isinstance(s.tag, str)]
        for step in steps[TUTORIAL_LEVEL_STEP:]:
            panel = step.find("GUI/IMAGE[@ID='1']")
            if panel is None:
                continue
            x, y = (float(v) for v in panel.findtext('POSITION', '0 0').split())
            w, h = (float(v) for v in panel.findtext('SIZE', '0 0').split())
            rects.append((x - w / 2, y - h / 2, x + w / 2, y + h / 2))
            close = panel.find("CONTEXT/BUTTON5[@ID='3']")
            if close is not None:
                cx, cy = (float(v) for v in close.findtext('POSITION', '0 0').split())
                rects.append((x + cx - CLOSE_HALF, y + cy - CLOSE_HALF, x + cx + CLOSE_HALF, y + cy + CLOSE_HALF))
    return rects


def under_rects(card, rects):
    """True when the upright box around the turned card reaches into one of the rectangles."""
    xs, ys = zip(*corners(card))
    return any(min(xs) < right and left < max(xs) and min(ys) < bottom and top < max(ys)
               for left, top, right, bottom in rects)
