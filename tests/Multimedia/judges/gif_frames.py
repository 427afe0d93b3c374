#!/usr/bin/env python3
# The outside judge of the GIF decoder's animation tests: Pillow composes
# every frame of an animation over the ones before it (transparency and
# disposal methods as GIF89a gives them) and this writes frame after frame
# as raw RGBA bytes, width x height x 4 each, to OUTPUT.
#
#   gif_frames.py INPUT.gif OUTPUT.rgba
import sys

from PIL import Image

with Image.open(sys.argv[1]) as im, open(sys.argv[2], "wb") as out:
    for n in range(im.n_frames):
        im.seek(n)
        out.write(im.convert("RGBA").tobytes())
