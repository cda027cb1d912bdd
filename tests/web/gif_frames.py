"""The frames of an animated GIF as a viewer shows them, for comparing two files frame by frame
whatever rectangles and colour maps each chose: the screen's size, the loop count and, frame
after frame, its delay (hundredths of a second) and the whole picture then shown as RGB bytes.
Only what the page's and the desktop's encoders may write is read: no transparency, no
interlacing, frames drawn over the one before; anything else is an error."""
import itertools
import struct


class GifError(Exception):
    pass


def _blocks(data, at):
    """The sub-blocks from at joined, and the offset after their terminator."""
    out = bytearray()
    while True:
        if at >= len(data):
            raise GifError("the data ends inside a block")
        n = data[at]
        at += 1
        if n == 0:
            return bytes(out), at
        out += data[at:at + n]
        at += n


def _lzw(data, min_size, count):
    """count colour indices from GIF's variable-length LZW."""
    if not 2 <= min_size <= 8:
        raise GifError(f"an LZW code size of {min_size}")
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    size = min_size + 1
    out = bytearray()
    prev = None
    acc = bits = 0
    for byte in data:
        acc |= byte << bits
        bits += 8
        while bits >= size:
            code = acc & ((1 << size) - 1)
            acc >>= size
            bits -= size
            if code == clear:
                del table[end + 1:]
                size = min_size + 1
                prev = None
                continue
            if code == end:
                if len(out) != count:
                    raise GifError(f"{len(out)} indices for {count} pixels")
                return bytes(out)
            if prev is None:
                if code >= len(table) or code >= clear:
                    raise GifError(f"the first code {code} is no colour")
                entry = table[code]
            elif code < len(table):
                entry = table[code]
                if len(table) < 4096:
                    table.append(prev + entry[:1])
            elif code == len(table):
                entry = prev + prev[:1]
                table.append(entry)
            else:
                raise GifError(f"code {code} beyond the table ({len(table)})")
            out += entry
            prev = entry
            if len(table) == (1 << size) and size < 12:
                size += 1
    raise GifError("no end code")


def _map(data, at, packed):
    n = 2 << (packed & 7)
    return [data[at + 3 * i:at + 3 * i + 3] for i in range(n)], at + 3 * n


def frames(data):
    """(width, height, loops, generator of (delay, rgb)); loops is None without a NETSCAPE2.0
    block, 0 for forever. The generator yields a copy of the picture after each frame."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise GifError("not a GIF")
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    at = 13
    global_map = None
    if packed & 0x80:
        global_map, at = _map(data, at, packed)
    # The loop count comes before the first frame in both encoders: found here, before any
    # frame is decoded.
    loops = None
    scan = at
    while scan < len(data) and data[scan] == 0x21:
        label = data[scan + 1]
        body, after = _blocks(data, scan + 2)
        if label == 0xFF and body[:11] == b"NETSCAPE2.0" and len(body) >= 14 and body[11] == 1:
            loops = body[12] | (body[13] << 8)
        scan = after

    def pictures():
        nonlocal at
        screen = bytearray(3 * width * height)
        delay = None
        while True:
            if at >= len(data):
                raise GifError("no trailer")
            kind = data[at]
            if kind == 0x3B:
                return
            if kind == 0x21:
                label = data[at + 1]
                body, at = _blocks(data, at + 2)
                if label == 0xF9:
                    flags, delay, _ = struct.unpack_from("<BHB", body, 0)
                    if flags & 1:
                        raise GifError("a transparent colour")
                    if (flags >> 2) & 7 not in (0, 1):
                        raise GifError(f"disposal {(flags >> 2) & 7}")
                continue
            if kind != 0x2C:
                raise GifError(f"block 0x{kind:02x} at {at}")
            x, y, w, h, flags = struct.unpack_from("<HHHHB", data, at + 1)
            at += 10
            if flags & 0x40:
                raise GifError("interlaced")
            colours = global_map
            if flags & 0x80:
                colours, at = _map(data, at, flags)
            if colours is None:
                raise GifError("a frame without a colour map")
            if x + w > width or y + h > height:
                raise GifError(f"a frame {w}x{h}+{x}+{y} beyond the screen")
            min_size = data[at]
            body, at = _blocks(data, at + 1)
            indices = _lzw(body, min_size, w * h)
            if max(indices, default=0) >= len(colours):
                raise GifError("an index beyond the colour map")
            rgb = b"".join(colours)
            for row in range(h):
                line = bytearray(3 * w)
                for i, index in enumerate(indices[row * w:(row + 1) * w]):
                    line[3 * i:3 * i + 3] = rgb[3 * index:3 * index + 3]
                start = 3 * ((y + row) * width + x)
                screen[start:start + 3 * w] = line
            yield delay, bytes(screen)
            delay = None

    return width, height, loops, pictures()


def compare(got, want):
    """Where two GIFs differ as shown, in words; None when every frame, its delay, the size and
    the loop count are the same."""
    gw, gh, gl, gf = frames(got)
    ww, wh, wl, wf = frames(want)
    if (gw, gh) != (ww, wh):
        return f"{gw}x{gh}, not {ww}x{wh}"
    if gl != wl:
        return f"loop count {gl}, not {wl}"
    n = 0
    for g, w in itertools.zip_longest(gf, wf):
        if g is None or w is None:
            rest_g, rest_w = sum(1 for _ in gf), sum(1 for _ in wf)
            return f"{n + rest_g + (g is not None)} frames, not {n + rest_w + (w is not None)}"
        if g[0] != w[0]:
            return f"frame {n}: delay {g[0]}, not {w[0]}"
        if g[1] != w[1]:
            diff = sum(1 for i in range(0, len(g[1]), 3) if g[1][i:i + 3] != w[1][i:i + 3])
            return f"frame {n}: {diff} pixels differ"
        n += 1
    return None


def count(data):
    """How many frames a GIF has."""
    return sum(1 for _ in frames(data)[3])
