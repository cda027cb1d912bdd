// The page's animation encoders. GIF as the desktop's export writes it (export/gif_encoder.cpp):
// exact colours in order of first appearance, those of the first frame in the global map and any
// later ones in a local map from then on, each frame only the rectangle that changed, drawn over
// the one before, looping forever. The frames have few colours; one with more than 256 fails
// rather than being quantised. WebM: the same frames through the browser's own VP9 VideoEncoder,
// put into the file by webm-muxer (web/npm/, carried in ahead of this file by web_pack.py), the
// desktop's 50 frames a second each shown as long as the pace asks.
//
// Run as the page's worker (animation_worker.js beside page.js), it takes the page's messages:
// start {format ('gif', 'webm'), width, height, delay, config} (delay in hundredths of a
// second a frame; config the VideoEncoder's), frame {x, y, width, height, rgba}, finish; it
// answers encoded (frames done), done (the file's bytes) or failed. Put inline in the page in
// one file, which may start no worker, it hands the page the same encoders.
'use strict';
(function () {
  const kMaxColours = 256;

  // Bytes gathered in large chunks, handed out as one buffer at the end.
  function Output() {
    const chunks = [];
    let chunk = new Uint8Array(1 << 16);
    let used = 0;
    let total = 0;
    const byte = (b) => {
      if (used === chunk.length) {
        chunks.push(chunk);
        chunk = new Uint8Array(chunk.length);
        used = 0;
      }
      chunk[used++] = b;
      ++total;
    };
    return {
      byte,
      word: (w) => { byte(w & 0xFF); byte((w >> 8) & 0xFF); },
      bytes: (list) => { for (const b of list) byte(b); },
      take: () => {
        const all = new Uint8Array(total);
        let at = 0;
        for (const c of chunks) { all.set(c, at); at += c.length; }
        all.set(chunk.subarray(0, used), at);
        return all;
      },
    };
  }

  // Bits of a map holding count colours: a power of two, at least 2 entries.
  function mapBits(count) {
    let bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
  }

  // The variable-length LZW of GIF, its codes packed into sub-blocks of at most 255 bytes.
  // The dictionary is a table of (prefix, index) marked with the generation it was filled in,
  // so that a clear costs nothing.
  const kMaxCode = 4095;
  const codes = new Int16Array(4096 * 256);
  const stamps = new Uint32Array(4096 * 256);
  let generation = 0;

  function writeLzw(out, indices, minSize) {
    const clear = 1 << minSize;
    const end = clear + 1;
    let size = minSize + 1;
    let next = end + 1;
    let block = new Uint8Array(255);
    let blockUsed = 0;
    let acc = 0;
    let accBits = 0;
    const put = (code) => {
      acc |= code << accBits;
      accBits += size;
      while (accBits >= 8) {
        block[blockUsed++] = acc & 0xFF;
        if (blockUsed === 255) {
          out.byte(255);
          out.bytes(block);
          blockUsed = 0;
        }
        acc >>>= 8;
        accBits -= 8;
      }
    };
    const restart = () => {
      ++generation;
      size = minSize + 1;
      next = end + 1;
    };
    out.byte(minSize);
    restart();
    put(clear);
    let prefix = indices[0];
    for (let i = 1; i < indices.length; ++i) {
      const k = indices[i];
      const key = prefix * 256 + k;
      if (stamps[key] === generation) {
        prefix = codes[key];
        continue;
      }
      put(prefix);
      if (next <= kMaxCode) {
        stamps[key] = generation;
        codes[key] = next;
        // The decoder widens its codes when it adds the first code that needs the width.
        if (next === (1 << size) && size < 12) ++size;
        ++next;
      } else {
        put(clear);
        restart();
      }
      prefix = k;
    }
    put(prefix);
    put(end);
    if (accBits > 0) {
      block[blockUsed++] = acc & 0xFF;
      if (blockUsed === 255) {
        out.byte(255);
        out.bytes(block);
        blockUsed = 0;
      }
    }
    if (blockUsed > 0) {
      out.byte(blockUsed);
      out.bytes(block.subarray(0, blockUsed));
    }
    out.byte(0);
  }

  function Encoder(width, height, delay) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
      throw new Error(`a GIF cannot be ${width}x${height} pixels`);
    }
    const out = Output();
    const colours = [];          // 0xRRGGBB in order of first appearance
    const indexOf = new Map();   // and back
    let globalSize = 0;
    let frames = 0;

    const map = (count) => {
      const bits = mapBits(count);
      for (let i = 0; i < (1 << bits); ++i) {
        const c = i < count ? colours[i] : 0;
        out.byte((c >> 16) & 0xFF);
        out.byte((c >> 8) & 0xFF);
        out.byte(c & 0xFF);
      }
      return bits;
    };

    out.bytes([0x47, 0x49, 0x46, 0x38, 0x39, 0x61]);  // GIF89a
    return {
      add(x, y, w, h, rgba) {
        // Every index of the rectangle first: a colour first seen anywhere in the first frame
        // still joins the global map.
        const indices = new Uint8Array(w * h);
        let lastRgb = -1;
        let lastIndex = 0;
        for (let i = 0, p = 0; i < indices.length; ++i, p += 4) {
          const rgb = (rgba[p] << 16) | (rgba[p + 1] << 8) | rgba[p + 2];
          if (rgb !== lastRgb) {
            let index = indexOf.get(rgb);
            if (index === undefined) {
              if (colours.length === kMaxColours) {
                throw new Error('a GIF frame has more than 256 colours');
              }
              index = colours.length;
              colours.push(rgb);
              indexOf.set(rgb, index);
            }
            lastRgb = rgb;
            lastIndex = index;
          }
          indices[i] = lastIndex;
        }
        if (frames === 0) {
          globalSize = colours.length;
          out.word(width);
          out.word(height);
          const bits = mapBits(globalSize);
          out.byte(0x80 | ((bits - 1) << 4) | (bits - 1));
          out.byte(0);  // background
          out.byte(0);  // aspect
          map(globalSize);
          // NETSCAPE2.0, loop count 0: play forever.
          out.bytes([0x21, 0xFF, 11, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E,
            0x30, 3, 1, 0, 0, 0]);
        }
        // A graphic control: drawn over the frame before (do not dispose), the delay.
        out.bytes([0x21, 0xF9, 4, 1 << 2]);
        out.word(delay);
        out.bytes([0, 0]);
        out.byte(0x2C);
        out.word(x);
        out.word(y);
        out.word(w);
        out.word(h);
        let bits = mapBits(globalSize);
        if (colours.length > globalSize) {
          bits = mapBits(colours.length);
          out.byte(0x80 | (bits - 1));
          map(colours.length);
        } else {
          out.byte(0);
        }
        writeLzw(out, indices, Math.max(2, bits));
        ++frames;
      },
      finish() {
        if (frames === 0) throw new Error('a GIF needs at least one frame');
        out.byte(0x3B);
        return out.take();
      },
    };
  }

  // config: the VideoEncoder's, which the page has asked VideoEncoder.isConfigSupported about.
  function WebmEncoder(width, height, delay, config) {
    if (typeof VideoEncoder !== 'function' || typeof WebMMuxer !== 'object') {
      throw new Error('no video encoder here');
    }
    // Each frame whole: the recorder hands only what changed.
    const screen = new Uint8Array(width * height * 4);
    const target = new WebMMuxer.ArrayBufferTarget();
    // Its frame rate the pace's: a frame's default duration in the file is its delay.
    const muxer = new WebMMuxer.Muxer({ target, video: { codec: 'V_VP9', width, height,
      frameRate: 100 / delay } });
    let failure = null;
    const encoder = new VideoEncoder({
      output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
      error: (e) => { failure = e; },
    });
    encoder.configure(config);
    const us = delay * 10000;  // a frame's time in microseconds
    let frames = 0;
    const check = () => { if (failure) throw failure; };
    return {
      async add(x, y, w, h, rgba) {
        check();
        for (let row = 0; row < h; ++row) {
          screen.set(rgba.subarray(row * w * 4, (row + 1) * w * 4), ((y + row) * width + x) * 4);
        }
        const frame = new VideoFrame(screen, { format: 'RGBA', codedWidth: width,
          codedHeight: height, timestamp: frames * us, duration: us });
        // A key frame every ten seconds of the normal pace, for seeking.
        encoder.encode(frame, { keyFrame: frames % 500 === 0 });
        frame.close();
        ++frames;
        // Few frames wait in the encoder, so that memory does not grow with the roll.
        while (encoder.encodeQueueSize > 2 && !failure) {
          await new Promise((resolve) => encoder.addEventListener('dequeue', resolve,
            { once: true }));
        }
        check();
      },
      async finish() {
        if (frames === 0) throw new Error('a video needs at least one frame');
        await encoder.flush();
        check();
        encoder.close();
        muxer.finalize();
        return new Uint8Array(target.buffer);
      },
    };
  }

  // The page's messages one after the other (a video's encoding waits), each answered through
  // reply(message, transfer).
  function Session(reply) {
    let encoder = null;
    let done = 0;
    let queue = Promise.resolve();
    const one = async (m) => {
      if (m.start) {
        const s = m.start;
        encoder = s.format === 'webm' ? WebmEncoder(s.width, s.height, s.delay, s.config)
          : Encoder(s.width, s.height, s.delay);
      } else if (m.frame) {
        if (!encoder) return;
        const f = m.frame;
        await encoder.add(f.x, f.y, f.width, f.height, new Uint8Array(f.rgba));
        reply({ encoded: ++done });
      } else if (m.finish) {
        if (!encoder) return;
        const bytes = await encoder.finish();
        encoder = null;
        reply({ done: bytes.buffer }, [bytes.buffer]);
      }
    };
    return (m) => {
      queue = queue.then(() => one(m)).catch((e) => {
        encoder = null;
        reply({ failed: String(e && e.message ? e.message : e) });
      });
    };
  }

  if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
    const handle = Session((m, transfer) => self.postMessage(m, transfer || []));
    self.onmessage = (e) => handle(e.data);
  } else {
    // In the page itself: an object that answers as the worker would, a message at a time
    // between the page's own tasks.
    window.kurvolantAnimationWorker = function () {
      const worker = { onmessage: null, ended: false };
      const queue = [];
      const handle = Session((m) => {
        setTimeout(() => { if (!worker.ended && worker.onmessage) worker.onmessage({ data: m }); });
      });
      const run = () => {
        if (worker.ended || queue.length === 0) return;
        handle(queue.shift());
        if (queue.length) setTimeout(run);
      };
      worker.postMessage = (m) => {
        queue.push(m);
        if (queue.length === 1) setTimeout(run);
      };
      worker.terminate = () => { worker.ended = true; queue.length = 0; };
      return worker;
    };
  }
})();
