"""A WebM saved by the page against the desktop program's own WebM of the same roll, both read
by ffprobe: the page's is VP9 at the shown size, with as many frames as the program's, shown at
the same times. The engine's own answer on that VP9 is asked as the page asks it."""
import json
import os
import subprocess

import browser

# The engine's VideoEncoder on VP9 at the canvas's size (a script's body: it returns a promise
# of true or false). In WebKitGTK only after the page has asked (its encoder question aborts
# the web process while nothing has readied the media stack).
ASK = """
const c = document.getElementById('PaintBox1');
if (typeof VideoEncoder !== 'function' || typeof VideoFrame !== 'function') return false;
return VideoEncoder.isConfigSupported({ codec: 'vp09.00.10.08', width: c.width, height: c.height,
  framerate: 50, bitrate: 8000000 }).then((a) => a.supported, () => false);"""


def probe(path):
    """ffprobe's view of a WebM: codec, size, frames decoded, and the frames' times (ms)."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                          "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                          "-show_entries", "frame=pts_time", "-of", "json", path],
                         capture_output=True, text=True)
    if out.returncode != 0:
        return None
    info = json.loads(out.stdout)
    stream = info["streams"][0]
    return (stream["codec_name"], stream["width"], stream["height"],
            int(stream["nb_read_frames"]),
            [round(float(f["pts_time"]) * 1000) for f in info["frames"]])


def same_video(program, out, data, scale, speed, values, shown, what):
    """data (the page's WebM) against `program --export x.webm --scale scale [--speed speed]`
    for these values; its files are kept in out."""
    check = browser.check
    if data is None:
        return check(False, f"{what}: no file saved")
    path = os.path.join(out, what.replace(" ", "-") + ".webm")
    with open(path, "wb") as f:
        f.write(data)
    want_path = os.path.join(out, what.replace(" ", "-") + "-program.webm")
    args = [program, "--export", want_path, "--scale", repr(float(scale))]
    args += ["--speed", speed] if speed else []
    for name, value in values.items():
        args += [f"--{name}", str(value)]
    subprocess.run(args, check=True)
    got, want = probe(path), probe(want_path)
    if not check(got is not None and want is not None, f"{what}: read by ffprobe"):
        return False
    check(got[:3] == ("vp9", shown[0], shown[1]), f"{what}: {got[:3]} at the shown size {shown}")
    return check(got[3] == want[3] and got[4] == want[4],
                 f"{what}: {got[3]} frames at the program's times ({want[3]} frames, every "
                 f"{want[4][1] - want[4][0] if len(want[4]) > 1 else '?'} ms)"
                 + ("" if got[4] == want[4] else f" got {got[4][:4]}.. want {want[4][:4]}.."))
