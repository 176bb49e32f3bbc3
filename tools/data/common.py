"""Shared helpers of the data-tree generators: output paths, palette, deterministic PNG writing,
supersampled drawing and the DejaVu font files."""
import os
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RES = os.path.join(ROOT, 'Resources')

# Folders of the tree (relative to Resources/), kept in one place so the generators and the
# hand-written XML agree.
DIR_GUI = 'data/share/image/gui'
DIR_TITLE = 'data/share/image/title'
DIR_TROPHY = 'data/share/image/trophy'
DIR_CARDS = 'data/share/image/cards'
DIR_FONT = 'data/share/font'
DIR_FX = 'data/share/fx'
DIR_SOUND = 'data/share/sound'
DIR_MUSIC = 'data/share/music'

DEJAVU = '/usr/share/fonts/truetype/dejavu'
SANS = os.path.join(DEJAVU, 'DejaVuSans.ttf')
SANS_BOLD = os.path.join(DEJAVU, 'DejaVuSans-Bold.ttf')
SERIF_BOLD = os.path.join(DEJAVU, 'DejaVuSerif-Bold.ttf')
COND_BOLD = os.path.join(DEJAVU, 'DejaVuSansCondensed-Bold.ttf')

# One palette for the whole game: deep teal felt, warm cream panels, gold trim, orange actions.
FELT_LIGHT = (22, 104, 92)
FELT_DARK = (8, 46, 44)
NAVY = (24, 38, 66)
CREAM = (252, 247, 234)
CREAM_DARK = (236, 226, 200)
GOLD = (214, 168, 58)
GOLD_LIGHT = (247, 214, 120)
GOLD_DARK = (150, 108, 28)
ORANGE = (245, 150, 35)
ORANGE_DARK = (205, 100, 10)
TEAL = (40, 150, 160)
TEAL_DARK = (22, 100, 115)
INK = (33, 33, 40)
RED = (200, 30, 45)
WHITE = (255, 255, 255)

SS = 4  # supersampling factor for antialiased shapes

written = []  # every file a generator wrote, for the contact sheet


def out_path(folder, name):
    assert ' ' not in name and ' ' not in folder
    path = os.path.join(RES, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, folder, name):
    """Writes a PNG with no time stamp or other varying metadata, so reruns are byte-identical."""
    path = out_path(folder, name)
    img.save(path, 'PNG', optimize=True, compress_level=9)
    written.append(path)
    return path


def canvas(w, h, color=(0, 0, 0, 0)):
    """A transparent RGBA image drawn at SS times the size; finish with down()."""
    return Image.new('RGBA', (w * SS, h * SS), color)


def down(img):
    return img.resize((img.width // SS, img.height // SS), Image.LANCZOS)


def s(v):
    """Scales a coordinate, box or tuple to supersampled space."""
    if isinstance(v, (tuple, list)):
        return type(v)(x * SS if not isinstance(x, (tuple, list)) else s(x) for x in v)
    return int(round(v * SS))


def font(path, size):
    return ImageFont.truetype(path, size)


def vgradient(w, h, top, bottom):
    """Vertical gradient image (RGBA) from colour top to colour bottom."""
    img = Image.new('RGBA', (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(len(top)))
        if len(c) == 3:
            c = c + (255,)
        img.putpixel((0, y), c)
    return img.resize((w, h), Image.NEAREST)


def mask_rounded(w, h, r, inset=0):
    m = Image.new('L', (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), r, fill=255)
    return m


def shadow(mask, blur, opacity, offset=(0, 0), color=(0, 0, 0)):
    """A soft drop shadow of a mask, as an RGBA layer the size of the mask."""
    a = mask.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: int(v * opacity))
    layer = Image.new('RGBA', mask.size, color + (0,))
    layer.putalpha(a)
    out = Image.new('RGBA', mask.size, (0, 0, 0, 0))
    out.paste(layer, offset)
    return out


def fill_mask(size, mask, fill):
    """An RGBA layer: fill (a colour or an image) cut out by mask."""
    if isinstance(fill, tuple):
        layer = Image.new('RGBA', size, fill if len(fill) == 4 else fill + (255,))
    else:
        layer = fill.copy()
    alpha = Image.composite(layer.getchannel('A'), Image.new('L', size, 0), mask)
    layer.putalpha(alpha)
    return layer


def over(base, layer):
    base.alpha_composite(layer)
    return base


def strip(cells):
    """Puts equal cells side by side in one row."""
    w, h = cells[0].size
    out = Image.new('RGBA', (w * len(cells), h), (0, 0, 0, 0))
    for i, c in enumerate(cells):
        assert c.size == (w, h)
        out.paste(c, (i * w, 0))
    return out


def text_center(draw, xy, text, fnt, fill, stroke=0, stroke_fill=None, anchor='mm'):
    draw.text(xy, text, font=fnt, fill=fill, anchor=anchor, stroke_width=stroke, stroke_fill=stroke_fill)
