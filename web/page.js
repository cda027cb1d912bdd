// The window in the page: scales the scene (the window's designed drawing area) into its box,
// plans the strip when the page's style sheet cannot (texts wider than it was made for), turns
// every event into the session's (in the WebAssembly module, which says what to announce) and
// puts the changed pixels on the canvas. Query parameters, as the command line: a, b, d (the
// fields' start values), no-curve, no-ellipse; ticks=N runs N timer ticks after the first frame
// (the moment a copied link keeps, and the tests'); lang=en (or de, or qps for tests) the
// language, as index.html's first script set it. The address follows the setting in use, and the
// moment stopped at, so that it is a link to it.
'use strict';

(function () {
  // A finger or pen held this long on the drawing, moving no farther, opens the picture menu.
  const kLongPressMs = 500;
  const kLongPressSlop = 10;
  const kMenuButtonInset = 4;  // from the drawing's top-right corner

  const byId = (id) => document.getElementById(id);
  const scene = byId('Scene');
  const canvas = byId('PaintBox1');
  const ring = byId('Ring');
  const toneItem = byId('Tone');
  const menuButton = byId('MenuButton');
  const fullScreenItem = byId('FullScreen');
  const panel = byId('Panel1');
  const labels = [byId('Label1'), byId('Label2'), byId('Label3')];
  const edits = [byId('Edit1'), byId('Edit2'), byId('Edit3')];
  const updowns = [byId('UpDown1'), byId('UpDown2'), byId('UpDown3')];
  const inUseTexts = [byId('InUse1'), byId('InUse2'), byId('InUse3')];
  const ranges = [byId('Range1'), byId('Range2'), byId('Range3')];
  const boxes = [byId('CheckBox1'), byId('CheckBox3')];
  const checks = boxes.map((b) => b.querySelector('input'));
  const buttons = [byId('Button1'), byId('Button2')];
  const menu = byId('FrameMenu');
  const keys = byId('Keys');
  const sceneText = byId('SceneText');
  const status = byId('Status');
  const fieldStatus = byId('FieldStatus');
  const linkBox = byId('LinkBox');
  const linkField = byId('LinkField');
  const momentBox = byId('MomentBox');
  const momentField = byId('MomentField');
  const paceItems = Array.from(document.querySelectorAll('[data-pace]'));
  const context = canvas.getContext('2d', { alpha: false });
  // The texts in the chosen language (index.html's inline script); German without one.
  const language = window.kurvolantLanguage ||
      { tr: (c, t) => t, apply: () => {}, current: () => 'de' };
  const tr = language.tr;

  let wasm = null;  // the module: its memory and, in kv, its functions by name
  let kv = null;
  let face = 0;     // the module's window object
  let sceneSize = { width: 0, height: 0 };  // logical pixels, the module's
  let scale = 0;  // device pixels per logical pixel of the shown frame
  let looping = false;
  // For the tests' scripts: a clock they set (milliseconds) in place of the page's, and no
  // wake-ups of the page's own while it is set.
  let testClock = null;
  const stats = { ticks: 0, frames: 0, uploaded: 0, busyMs: 0, firstFrameMs: -1 };

  // ---- the module ----

  // The module's functions the page calls, by name; strings in and out as UTF-8.
  function bind(module) {
    const f = (name, result, args) => module.cwrap('kv_' + name, result, args);
    const n = 'number', s = 'string';
    return {
      create: f('create', n, [n, n, n, n, n]),
      fieldMin: f('field_min', n, [n]),
      fieldMax: f('field_max', n, [n]),
      setSize: f('set_size', null, [n, n, n, n]),
      formCreate: f('form_create', null, [n]),
      sceneWidth: f('scene_width', n, []),
      sceneHeight: f('scene_height', n, []),
      sceneScale: f('scene_scale', n, [n, n, n]),
      edit: f('edit', n, [n, n, s]),
      spin: f('spin', n, [n, n, n]),
      toggle: f('toggle', n, [n, n, n]),
      repaint: f('repaint', n, [n]),
      reset: f('reset', n, [n]),
      setRunning: f('set_running', n, [n, n, n]),
      runDue: f('run_due', n, [n, n]),
      resume: f('resume', null, [n, n]),
      tick: f('tick', n, [n]),
      stepForward: f('step_forward', n, [n]),
      stepBack: f('step_back', n, [n]),
      goToMoment: f('go_to_moment', n, [n, n]),
      setPace: f('set_pace', n, [n, n, n]),
      pace: f('pace', n, [n]),
      moment: f('moment', n, [n]),
      linkTicks: f('link_ticks', n, [n]),
      linkLosesFrame: f('link_loses_frame', n, [n]),
      rollMoments: f('roll_moments', n, [n]),
      nextAxisEnd: f('next_axis_end', n, [n]),
      previousAxisEnd: f('previous_axis_end', n, [n]),
      linkMomentLimit: f('link_moment_limit', n, []),
      failed: f('failed', n, [n]),
      announcement: f('announcement', s, [n]),
      stopped: f('stopped', n, [n]),
      announcedNumber: f('announced_number', n, [n]),
      sentence: f('sentence', s, [s]),
      errorText: f('error_text', s, [n]),
      running: f('running', n, [n]),
      text: f('text', s, [n, n]),
      shownValue: f('shown_value', n, [n, n]),
      inUse: f('in_use', s, [n, n]),
      suggestedName: f('suggested_name', s, [n, s]),
      spinRepeatDelayMs: f('spin_repeat_delay_ms', n, []),
      spinRepeatIntervalMs: f('spin_repeat_interval_ms', n, []),
      damageX: f('damage_x', n, [n]),
      damageY: f('damage_y', n, [n]),
      damageWidth: f('damage_width', n, [n]),
      damageHeight: f('damage_height', n, [n]),
      takeDamage: f('take_damage', n, [n]),
      frameWidth: f('frame_width', n, [n]),
      frameHeight: f('frame_height', n, [n]),
      svg: f('svg', s, [n]),
      description: f('description', s, [n]),
      sceneWordCount: f('scene_word_count', n, []),
      sceneWordSource: f('scene_word_source', s, [n]),
      setSceneWord: f('set_scene_word', null, [n, n, s]),
      describeCurve: f('describe_curve', s, [n]),
      curveWordCount: f('curve_word_count', n, []),
      curveWordSource: f('curve_word_source', s, [n]),
      setCurveWord: f('set_curve_word', null, [n, n, s]),
      explore: f('explore', n, [n, n]),
      explored: f('explored', n, [n]),
      exploredWords: f('explored_words', s, [n]),
      exploredX: f('explored_x', n, [n]),
      exploredY: f('explored_y', n, [n]),
      setTone: f('set_tone', null, [n, n]),
      tone: f('tone', n, [n]),
      toneHertz: f('tone_hertz', n, [n]),
      passes: f('passes', n, [n]),
      traceCount: f('trace_count', n, [n]),
      layOutStrip: f('lay_out_strip', null, [n, n, n, n, n, n, n, n, n]),
      stripX: f('strip_x', n, [n, s]),
      stripY: f('strip_y', n, [n, s]),
      stripWidth: f('strip_width', n, [n, s]),
      stripHeight: f('strip_height', n, [n, s]),
      stripOwnHeight: f('strip_own_height', n, [n]),
      stripRows: f('strip_rows', n, [n]),
      recordOpen: f('record_open', n, [n]),
      recordFrames: f('record_frames', n, [n]),
      recordDelay: f('record_delay', n, [n]),
      recordNext: f('record_next', n, [n]),
      recordX: f('record_x', n, [n]),
      recordY: f('record_y', n, [n]),
      recordWidth: f('record_width', n, [n]),
      recordHeight: f('record_height', n, [n]),
      recordPixels: f('record_pixels', n, [n]),
      recordFrameWidth: f('record_frame_width', n, [n]),
      recordFrameHeight: f('record_frame_height', n, [n]),
      recordClose: f('record_close', null, [n]),
    };
  }

  // The page's clock for the session's, in milliseconds.
  function clockNow() { return testClock === null ? performance.now() : testClock; }

  // What an event did, shown: the changed pixels, the description, the sentence the module
  // chose, the button's caption; a failed pass's error as the window's error box shows it.
  function after(outcome) {
    show();
    showRunning();
    const said = kv.announcement(outcome);
    // A sentence with a number (a moment reached) has it as %1.
    if (said) {
      const number = kv.announcedNumber(face);
      const text = tr('Announce', said);
      // Stopped, the curve in words follows in the same breath: a second text in the status
      // line would cut the first short.
      const curve = kv.stopped(outcome) ? kv.describeCurve(face) : '';
      const sentence = number < 0 ? text : text.replace('%1', String(number));
      announce(curve ? sentence + ' ' + curve : sentence);
    }
    if (kv.failed(outcome)) alert(kv.errorText(face));
    return outcome;
  }

  // The changed device pixels since the last call onto the canvas.
  function show() {
    const w = kv.frameWidth(face), h = kv.frameHeight(face);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (!menu.hidden) offerVideo();
    }
    showFacts();
    showExplored();
    followTone();
    const x = kv.damageX(face), y = kv.damageY(face);
    const dw = kv.damageWidth(face), dh = kv.damageHeight(face);
    const ptr = kv.takeDamage(face);
    if (!ptr) return;
    const pixels = new Uint8ClampedArray(wasm.HEAPU8.buffer, ptr, dw * dh * 4);
    context.putImageData(new ImageData(pixels, dw, dh), x, y);
    ++stats.frames;
    stats.uploaded += dw * dh;
    if (stats.firstFrameMs < 0) stats.firstFrameMs = performance.now();
  }

  // ---- what a screen reader hears ----

  // A polite status line: read out after what the reader says now, the focus stays. The same
  // text again soon after (a spinner held down) is said once. Orca drops a live region's text
  // that is inserted as it was last time ("duplicate message"): the same sentence again, later,
  // carries a no-break space more or less at its end, which the reader strips before speaking.
  let saidAt = 0;
  let lastSaid = '';  // for the tests' scripts
  function announce(text, again) {
    lastSaid = text;
    const now = performance.now();
    const shown = status.textContent;
    if (shown.trim() === text) {
      if (now - saidAt < 2000 && !again) return;
      status.textContent = shown === text ? text + String.fromCharCode(0xa0) : text;
    } else {
      status.textContent = text;
    }
    saidAt = now;
  }

  // The canvas's description and the fields' values as the shown frame has them; only what
  // changed is written, so a running roll (whose text stays) touches nothing.
  function showFacts() {
    for (let i = 0; i < 3; ++i) {
      const now = String(kv.shownValue(face, i));
      if (edits[i].getAttribute('aria-valuenow') !== now) edits[i].setAttribute('aria-valuenow', now);
    }
    showInUse();
    const text = kv.description(face);
    if (sceneText.textContent !== text) {
      // Orca reads the focused drawing's description whenever it changes, all of it: a step
      // would be heard as the whole description again. While it has the focus, what changed is
      // said by its own sentence and the slider's value, and the description stands apart until
      // the focus leaves; the next focus reads it once.
      if (document.activeElement === canvas) canvas.removeAttribute('aria-describedby');
      sceneText.textContent = text;
    }
    showMoment();
  }

  // A field whose typed text is not the value in use says so, as the window's: "200, verwendet
  // 160" is said when it comes or names another value (typing 2, 20, 200 says the first and the
  // last), and leads the field's description while it holds. Orca reads a focused field's whole
  // description again whenever it changes, so the description follows once the focus leaves;
  // what changed meanwhile is said in the status line.
  const inUse = [{ words: '', value: 0 }, { words: '', value: 0 }, { words: '', value: 0 }];
  function showInUse() {
    for (let i = 0; i < 3; ++i) {
      const words = kv.inUse(face, i);
      const value = kv.shownValue(face, i);
      const was = inUse[i];
      if (words !== was.words) {
        if (words && (!was.words || value !== was.value)) sayInUse(words);
        inUse[i] = { words, value };
      }
      if (document.activeElement !== edits[i]) describeInUse(i);
    }
  }
  // The status line is read whole as it is when the reader comes to it, so two sentences in a
  // breath would both be heard as the second; this region is read as each text was inserted.
  // The same text again carries a no-break space, as in announce.
  function sayInUse(words) {
    fieldStatus.textContent = fieldStatus.textContent === words
      ? words + String.fromCharCode(0xa0) : words;
  }
  function describeInUse(i) {
    const words = inUse[i].words;
    const span = inUseTexts[i];
    const text = words ? words + '.' : '';
    if (span.textContent !== text) span.textContent = text;
    const by = (words ? span.id + ' ' : '') + ranges[i].id;
    if (edits[i].getAttribute('aria-describedby') !== by) {
      edits[i].setAttribute('aria-describedby', by);
    }
  }

  // The drawing as a slider: its value the moment of the roll, its maximum the roll's last.
  // While it runs the value stands (a reader would read out every tick), its words say so.
  function showMoment() {
    const set = (name, value) => {
      if (canvas.getAttribute(name) !== value) canvas.setAttribute(name, value);
    };
    if (kv.running(face)) {
      set('aria-valuetext', tr('Page', 'Die Ellipse rollt.'));
      return;
    }
    const last = lastMoment();
    const k = kv.moment(face);
    set('aria-valuemax', String(last));
    if (k >= 0) {
      set('aria-valuenow', String(k));
      set('aria-valuetext', tr('Page', 'Moment %1 von 0 bis %2').replace('%1', String(k))
          .replace('%2', String(last)));
    } else {
      set('aria-valuetext', tr('Page', 'Kein Moment dieses Rollens. Der nächste Schritt zählt von hier.'));
    }
    momentField.max = String(last);
  }
  // ---- the curve explored by keys and by ear ----

  // The explored point as a small ring over the drawing, on a canvas of its own: never in the
  // frame, so that nothing saved, copied or compared has it. Gone once a pass cleared the trace
  // below it.
  let ringAt = null;  // [x, y] in device pixels, or null
  function showExplored() {
    const at = kv.explored(face) >= 0 ? [kv.exploredX(face) * scale, kv.exploredY(face) * scale]
                                      : null;
    if (ring.width !== canvas.width || ring.height !== canvas.height) {
      ring.width = canvas.width;
      ring.height = canvas.height;
      ringAt = null;
    } else if (String(at) === String(ringAt)) {
      return;
    }
    const c = ring.getContext('2d');
    c.clearRect(0, 0, ring.width, ring.height);
    ringAt = at;
    if (!at) return;
    // Dark on a light halo, seen on the white ground and on the curve's colour alike.
    const r = 6 * scale;
    c.beginPath();
    c.arc(at[0], at[1], r, 0, 2 * Math.PI);
    c.lineWidth = 4 * scale;
    c.strokeStyle = '#ffffff';
    c.stroke();
    c.lineWidth = 2 * scale;
    c.strokeStyle = '#c00000';
    c.stroke();
  }

  // Shift+Right, Shift+Left one drawn point, Shift+Page Down, Shift+Page Up ten; the point
  // said in words. With nothing drawn there is nothing to explore, and that is said.
  function explore(steps) {
    const index = kv.explore(face, steps);
    showExplored();
    followTone();
    announce(index >= 0 ? kv.exploredWords(face) : tr('Curve', 'Noch ist nichts gezeichnet.'),
             true);
  }

  // D, "Kurve beschreiben": the curve of the frame shown in words, on request.
  function describeCurve() {
    announce(kv.describeCurve(face), true);
  }

  // The tone: a sine whose pitch follows P's height (the explored point's while one is
  // explored), off at first. Web Audio is started on the first T or menu choice, a user's
  // gesture, as browsers require; where there is no sound device the context stays silent and
  // nothing is reported.
  const kToneLevel = 0.12;
  const kToneGlideS = 0.015;  // the time constant of a pitch or level change: no clicks
  let audio = null;  // { context, oscillator, gain } once made
  let toneTarget = { hertz: 0, level: 0 };  // as last set on the graph, for the tests

  // The tone's graph in a context (the page's, or a test's offline one): a sine through a gain.
  function toneGraph(context) {
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = 'sine';
    gain.gain.value = 0;
    oscillator.connect(gain).connect(context.destination);
    oscillator.start();
    return { context, oscillator, gain };
  }
  // The graph to the pitch and level given, gliding from where it is.
  function setTone(graph, hertz, level) {
    const t = graph.context.currentTime;
    if (hertz > 0) graph.oscillator.frequency.setTargetAtTime(hertz, t, kToneGlideS);
    graph.gain.gain.setTargetAtTime(level, t, kToneGlideS);
  }
  function followTone() {
    const hertz = kv.toneHertz(face);
    const target = { hertz: hertz > 0 ? hertz : toneTarget.hertz, level: hertz > 0 ? kToneLevel : 0 };
    if (target.hertz === toneTarget.hertz && target.level === toneTarget.level) return;
    toneTarget = target;
    if (audio) setTone(audio, target.hertz, target.level);
  }
  function switchTone() {
    const on = !kv.tone(face);
    if (on && !audio) {
      try {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (Context) audio = toneGraph(new Context());
      } catch (e) {
        audio = null;  // no sound here: the tone stays silent
      }
    }
    if (audio && audio.context.state === 'suspended') audio.context.resume().catch(() => {});
    kv.setTone(face, on ? 1 : 0);
    toneTarget = { hertz: 0, level: -1 };  // set the graph afresh
    followTone();
    toneItem.setAttribute('aria-checked', on ? 'true' : 'false');
    announce(on ? tr('Page', 'Ton an.') : tr('Page', 'Ton aus.'), true);
  }

  // The roll's last moment (its moments are 0 to this).
  function lastMoment() { return Math.max(0, kv.rollMoments(face) - 1); }

  // ---- layout ----

  // The page's style sheet lays out the strip for every width before the module has loaded: made
  // at build time from the shared rules for the room the designed texts take (--kv-needs). Texts
  // that need more (another font, user text spacing) make the page plan the strip itself, through
  // the module; once they fit again, the style sheet's layout is back.
  const coarse = matchMedia('(pointer: coarse)');
  const controls = [...labels, ...edits, ...updowns, ...boxes, ...buttons];
  let planned = false;  // the page's own plan stands

  function builtNeeds() {
    return getComputedStyle(document.documentElement).getPropertyValue('--kv-needs').trim()
        .split(/\s+/).map(Number);
  }

  // What the controls' texts need, as the desktop's size hints: their width at their content's.
  function needs() {
    const natural = (el) => {
      const kept = el.style.width;
      el.style.width = 'max-content';
      const width = Math.ceil(el.getBoundingClientRect().width);
      el.style.width = kept;
      return width;
    };
    return [...labels.map(natural), Math.max(...boxes.map(natural)), ...buttons.map(natural)];
  }

  function place(el, box, sized) {
    el.style.left = box[0] + 'px';
    el.style.top = box[1] + 'px';
    if (!sized) return;
    el.style.width = box[2] + 'px';
    el.style.height = box[3] + 'px';
  }

  function layOutStrip() {
    const built = builtNeeds();
    const need = needs();
    if (need.every((n, i) => n <= built[i])) {
      if (!planned) return;
      for (const el of [...controls, panel]) el.removeAttribute('style');
      scene.style.removeProperty('--strip-h');
      planned = false;
      return;
    }
    // The style sheet's room where it is enough, so that only what must move moves.
    const most = need.map((n, i) => Math.max(n, built[i]));
    const width = Math.floor(panel.getBoundingClientRect().width);
    kv.layOutStrip(face, width, ...most, coarse.matches ? 1 : 0);
    const box = (el) => [kv.stripX(face, el.id), kv.stripY(face, el.id),
                         kv.stripWidth(face, el.id), kv.stripHeight(face, el.id)];
    for (let i = 0; i < 3; ++i) {
      place(labels[i], box(labels[i]), false);
      place(edits[i], box(edits[i]), true);
      const b = box(updowns[i]);
      place(updowns[i], b, true);
      // Wider than tall: the two buttons side by side, down on the left.
      updowns[i].style.flexDirection = b[2] > b[3] ? 'row-reverse' : 'column';
    }
    for (const el of [...boxes, ...buttons]) place(el, box(el), true);
    const height = kv.stripOwnHeight(face);
    panel.style.height = height + 'px';
    scene.style.setProperty('--strip-h', height + 'px');  // the scene box takes the rest
    planned = true;
  }

  // The scene at the largest scale whose device pixels fit the device pixels its box covers
  // whole (the module's rule, the desktop's too), centred in the box; the canvas's CSS size is the
  // frame's device pixels over the ratio, so they meet the screen's one to one. Only a new scale
  // is a pass, as a resized window's repaint: the logical scene, and the trace in it, stay.
  function fitScene(pass) {
    const ratio = window.devicePixelRatio || 1;
    const box = scene.getBoundingClientRect();
    const left = box.left + window.scrollX, top = box.top + window.scrollY;
    // Layout positions are multiples of 1/64 device pixel in Chromium and of 1/60 CSS pixel in
    // Firefox (a box of 1006 pixels there may measure 1005.983): nearer than that is on the
    // pixel's edge.
    const slack = Math.max(1 / 64, ratio / 60 + 1 / 1024);
    const x0 = Math.ceil(left * ratio - slack), x1 = Math.floor((left + box.width) * ratio + slack);
    const y0 = Math.ceil(top * ratio - slack), y1 = Math.floor((top + box.height) * ratio + slack);
    // The module takes CSS pixels and floors their device pixels: half a pixel more gives back
    // exactly these.
    const s = kv.sceneScale((x1 - x0 + 0.5) / ratio, (y1 - y0 + 0.5) / ratio, ratio);
    const frameW = Math.ceil(sceneSize.width * s), frameH = Math.ceil(sceneSize.height * s);
    const cssW = frameW / ratio, cssH = frameH / ratio;
    // The device pixel nearest to centred, inside the covered ones.
    const onPixel = (start, extent, lo, hi, size) =>
        Math.max(lo, Math.min(hi - size, Math.round(start * ratio + (extent * ratio - size) / 2)));
    const x = onPixel(left, box.width, x0, x1, frameW) / ratio - left;
    const y = onPixel(top, box.height, y0, y1, frameH) / ratio - top;
    for (const c of [canvas, ring]) {
      c.style.left = x + 'px';
      c.style.top = y + 'px';
      c.style.width = cssW + 'px';
      c.style.height = cssH + 'px';
    }
    menuButton.style.right = box.width - (x + cssW) + kMenuButtonInset + 'px';
    menuButton.style.top = y + kMenuButtonInset + 'px';
    keys.style.left = x + kMenuButtonInset + 'px';
    keys.style.top = y + kMenuButtonInset + 'px';
    if (s === scale) return;
    scale = s;
    kv.setSize(face, sceneSize.width, sceneSize.height, s);
    if (pass) after(kv.repaint(face));
  }

  function relayout() {
    if (!face) return;
    layOutStrip();
    fitScene(true);
  }

  // The ratio changes with the browser's zoom and between screens; a media query for the
  // current one tells when it no longer holds.
  function watchRatio() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      relayout();
      watchRatio();
    }, { once: true });
  }

  // ---- the controls ----

  function editChange(field) {
    after(kv.edit(face, field, edits[field].value));
    followSetting();
  }

  // The spinner's step is the module's; the field shows the text it leaves.
  function stepBy(field, steps) {
    const outcome = kv.spin(face, field, steps);
    const text = kv.text(face, field);
    const changed = edits[field].value !== text;
    if (changed) edits[field].value = text;
    const value = edits[field].getAttribute('aria-valuenow');
    after(outcome);
    // A reader says a spinner's new text when its value changes; a typed 200 stepped to the 160
    // in use changes the text alone, which it takes for the spinner's noise.
    if (changed && edits[field].getAttribute('aria-valuenow') === value) announce(text);
    followSetting();
  }

  function wireSpinner(field) {
    const [up, down] = updowns[field].querySelectorAll('button');
    for (const [button, steps] of [[up, 1], [down, -1]]) {
      let timer = 0;
      const stop = () => {
        clearTimeout(timer);
        clearInterval(timer);
        timer = 0;
      };
      button.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        e.preventDefault();  // the focus stays where it is, as with the desktop's spinner
        button.setPointerCapture(e.pointerId);
        stepBy(field, steps);
        stop();
        timer = setTimeout(() => {
          timer = setInterval(() => stepBy(field, steps), kv.spinRepeatIntervalMs());
        }, kv.spinRepeatDelayMs());
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        button.addEventListener(type, stop);
      }
      // A click without a press (assistive technology, element.click(), a key): one step. A
      // pointer's own click (detail: its click count) has stepped on its press already.
      button.addEventListener('click', (e) => {
        if (e.detail === 0) stepBy(field, steps);
      });
    }
    edits[field].addEventListener('blur', () => describeInUse(field));
    edits[field].addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      stepBy(field, e.key === 'ArrowUp' ? 1 : -1);
    });
  }

  // ---- the timer ----

  // Each display frame runs the ticks the module says are due by now; a hidden page stands
  // still (the browser sends it no frames).
  function frameTick(now) {
    if (!kv.running(face) || document.hidden || testClock !== null) {
      looping = false;
      return;
    }
    const begin = performance.now();
    wake(now);
    stats.busyMs += performance.now() - begin;
    if (kv.running(face)) requestAnimationFrame(frameTick);
    else looping = false;
  }

  // The ticks due at now, run and shown.
  function wake(now) {
    const passes = kv.passes(face);
    const outcome = kv.runDue(face, now);
    stats.ticks += kv.passes(face) - passes;
    if (outcome !== 0) after(outcome);  // 0: nothing happened, no tick was due
  }

  function loop() {
    if (!looping && kv.running(face) && !document.hidden && testClock === null) {
      looping = true;
      requestAnimationFrame(frameTick);
    }
  }

  function setRunning(on) {
    after(kv.setRunning(face, on ? 1 : 0, clockNow()));
    loop();
    if (!on) followSetting();  // the moment stopped at, in the address
  }

  function toggleRunning() { setRunning(!kv.running(face)); }

  // ---- time in the user's hands: steps, moments, the pace ----

  // The events that stop at a moment of the roll; the address follows it.
  function atMoment(outcome) {
    after(outcome);
    followSetting();
  }
  function stepForward() { atMoment(kv.stepForward(face)); }
  function stepBack() { atMoment(kv.stepBack(face)); }
  function goToMoment(k) { atMoment(kv.goToMoment(face, k)); }
  // The next or previous pose on an end of an axis; none there: nothing happens.
  function axisEnd(next) {
    const k = next ? kv.nextAxisEnd(face) : kv.previousAxisEnd(face);
    if (k >= 0) goToMoment(k);
  }

  function setPace(pace) {
    after(kv.setPace(face, pace, clockNow()));
    showPace();
  }
  function showPace() {
    const pace = String(kv.pace(face));
    for (const item of paceItems) {
      item.setAttribute('aria-checked', item.dataset.pace === pace ? 'true' : 'false');
    }
  }

  // "Zu Moment …": a number field; Enter or its button shows that moment, Escape closes it.
  function openMomentBox(back) {
    const k = kv.moment(face);
    momentField.value = String(k >= 0 ? k : 0);
    momentBox.hidden = false;
    momentField.focus();
    momentField.select();
    momentBox.kvBack = back;
  }
  function closeMomentBox(refocus) {
    if (momentBox.hidden) return;
    momentBox.hidden = true;
    const back = momentBox.kvBack;
    if (refocus && back && back.focus) back.focus();
  }
  function wireMomentBox() {
    const go = () => {
      const k = Number(momentField.value);
      if (!Number.isInteger(k) || k < 0) return;
      goToMoment(Math.min(k, lastMoment()));
      closeMomentBox(true);
    };
    byId('MomentGo').addEventListener('click', go);
    momentBox.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') go();
      else if (e.key === 'Escape') closeMomentBox(true);
      else return;
      e.preventDefault();
    });
    momentBox.addEventListener('focusout', (e) => {
      if (!momentBox.contains(e.relatedTarget)) closeMomentBox(false);
    });
  }

  // The keys: F8 starts and stops wherever the focus is; on the drawing Space does, Right and
  // Left (and a presenter remote's Page Down and Page Up) step, Home goes to moment 0.
  function wireKeys() {
    canvas.addEventListener('blur', () => canvas.setAttribute('aria-describedby', 'SceneText'));
    const plain = (e) => !e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey;
    document.addEventListener('keydown', (e) => {
      const keyed = { F8: toggleRunning }[e.key];
      if (!keyed || !plain(e)) return;
      e.preventDefault();
      keyed();
    });
    canvas.addEventListener('keydown', (e) => {
      // Along the drawn curve: Shift with the step keys.
      if (e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
        const steps = { ArrowRight: 1, ArrowLeft: -1, PageDown: 10, PageUp: -10 }[e.key];
        if (steps === undefined) return;
        e.preventDefault();
        explore(steps);
        return;
      }
      if (!plain(e)) return;
      const letter = { d: describeCurve, t: switchTone }[e.key.toLowerCase()];
      if (letter && e.key.length === 1) {
        e.preventDefault();
        letter();
        return;
      }
      const keyed = {
        ' ': toggleRunning,
        ArrowRight: stepForward,
        PageDown: stepForward,
        ArrowLeft: stepBack,
        PageUp: stepBack,
        Home: () => goToMoment(0),
      }[e.key];
      if (!keyed) return;
      e.preventDefault();  // no scrolling, no click
      keyed();
    });
  }

  function showRunning() {
    const caption = kv.running(face) ? tr('Strip', 'Abbruch') : tr('Strip', 'Simulation');
    if (buttons[0].textContent !== caption) buttons[0].textContent = caption;
  }

  // Being shown again is one pass, as a restored window's repaint; the roll goes on where it
  // stopped, without catching up.
  function visibilityChange() {
    // A hidden page stands still, and so does its tone.
    if (audio) {
      const sound = document.hidden ? audio.context.suspend() : audio.context.resume();
      sound.catch(() => {});
    }
    if (document.hidden) return;
    after(kv.repaint(face));
    kv.resume(face, clockNow());
    loop();
  }

  // ---- links to a setting ----

  // The parameters the address carries for the setting; others (a language) stay as they are.
  const kSettingParams = ['a', 'b', 'd', 'no-curve', 'no-ellipse', 'ticks'];

  // The moment the address keeps (the module's rule); null for none, and for moment 0, which
  // needs no ticks=.
  function keptMoment() {
    const k = kv.linkTicks(face);
    return k > 0 ? k : null;
  }
  // Whether the link would open another frame than the one shown (the module's rule).
  function momentLost() {
    return kv.linkLosesFrame(face) !== 0;
  }

  // This page's address with the values the shown pass read (clamped, as the fields are read),
  // the check boxes, as the command line takes them, and the moment stopped at (keptMoment). The
  // parameters are read decoded (URLSearchParams, as startValues reads them), so a name written
  // another way (%61 for a) is replaced too, not left to win when the link is opened.
  function settingLink() {
    const [a, b, d] = [0, 1, 2].map((i) => kv.shownValue(face, i));
    const query = new URLSearchParams(location.search);
    for (const name of kSettingParams) query.delete(name);
    query.set('a', a);
    query.set('b', b);
    query.set('d', d);
    const k = keptMoment();
    if (k !== null) query.set('ticks', k);
    // The check boxes as bare names, as the command line writes them.
    const off = [];
    if (!checks[0].checked) off.push('no-curve');
    if (!checks[1].checked) off.push('no-ellipse');
    const address = new URL(location.href);
    address.search = [query.toString(), ...off].join('&');
    return address.href;
  }

  // The address in the bar, no new history entry. Inside another page's frame this is the
  // frame's own address: the host's stays.
  function followSetting() {
    const link = settingLink();
    if (link === location.href) return;
    try {
      history.replaceState(history.state, '', link);
    } catch (e) {
      // A sandboxed or srcdoc frame may refuse; "Link kopieren" still has the values.
    }
  }

  function copyLink() {
    const link = settingLink();
    const back = document.activeElement;
    const refused = () => showLink(link, back);
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      refused();
      return;
    }
    const copied = momentLost() ? 'linkWithoutMoment' : 'linkCopied';
    navigator.clipboard.writeText(link).then(() => say(copied), refused);
  }

  // Where the clipboard is refused (a frame without the permission, an old browser): the link
  // selected in a small field for the user's own copy; Escape or leaving it closes it.
  function showLink(link, back) {
    linkField.value = link;
    linkBox.hidden = false;
    linkField.focus();
    linkField.select();
    say('linkShown');
    const close = (e) => {
      if (e.type === 'keydown' && e.key !== 'Escape') return;
      linkField.removeEventListener('keydown', close);
      linkField.removeEventListener('blur', close);
      linkBox.hidden = true;
      if (e.type === 'keydown' && back && back.focus) back.focus();
    };
    linkField.addEventListener('keydown', close);
    linkField.addEventListener('blur', close);
  }

  // ---- pictures out ----

  // One of the page's own sentences (the module's), %1 the file's name.
  function say(name, file) {
    announce(tr('Announce', kv.sentence(name)).replace('%1', file));
  }

  // The last file handed out, for the tests of engines whose drivers give no downloads.
  let lastDownload = null;

  function download(blob, name) {
    lastDownload = { name, blob };
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function saveImage() {
    const name = kv.suggestedName(face, 'png');
    canvas.toBlob((blob) => {
      if (blob) {
        download(blob, name);
        say('saved', name);
      } else {
        alert(tr('Page', 'Das Bild ließ sich nicht kodieren.'));
      }
    }, 'image/png');
  }

  function saveSvg() {
    const name = kv.suggestedName(face, 'svg');
    download(new Blob([kv.svg(face)], { type: 'image/svg+xml' }), name);
    say('saved', name);
  }

  // "Animation speichern …": the whole roll of the values shown, at the shown scale and pace,
  // recorded on the module's own session apart from the shown one and encoded in a worker
  // (animation_worker.js; in the page in one file, which may start none, in the page between its
  // tasks). The frames are drawn a few at a time between the page's own, and only a few wait
  // for the encoder, so that the roll shown goes on and memory stays small.
  const animationBox = byId('AnimationBox');
  const animationProgress = byId('AnimationProgress');
  const kWaitingFrames = 4;
  const kDrawMs = 8;
  let recording = null;

  function startWorker() {
    if (typeof window.kurvolantAnimationWorker === 'function') {
      return window.kurvolantAnimationWorker();
    }
    return new Worker('animation_worker.js');
  }

  // WebM, where the browser's VideoEncoder writes VP9 at the shown frame's size. Asked when the
  // menu opens, never at load, and each size's answer kept for the page's life. The media
  // element is asked first: a WebM this browser cannot play is not offered, and its question
  // readies the media stack, without which WebKitGTK's encoder question aborts the page's web
  // process (2.50: its encoder element is made before GStreamer is initialised).
  const videoItem = byId('SaveVideo');
  const kVideoType = 'video/webm; codecs="vp09.00.10.08"';
  function videoConfig(width, height) {
    return { codec: 'vp09.00.10.08', width, height, framerate: 50, bitrate: 8000000 };
  }
  const videoAnswers = new Map();  // 'WxH': true or false once answered
  const videoAsked = new Set();
  function offerVideo() {
    const w = canvas.width, h = canvas.height, size = w + 'x' + h;
    videoItem.parentElement.hidden = videoAnswers.get(size) !== true;
    if (videoAsked.has(size)) return;
    videoAsked.add(size);
    const answered = (yes) => {
      videoAnswers.set(size, yes);
      if (menu.hidden || canvas.width + 'x' + canvas.height !== size) return;
      videoItem.parentElement.hidden = !yes;
      if (yes) placeMenu();
    };
    if (typeof VideoEncoder !== 'function' || typeof VideoFrame !== 'function' ||
        document.createElement('video').canPlayType(kVideoType) === '') {
      answered(false);
      return;
    }
    VideoEncoder.isConfigSupported(videoConfig(w, h)).then(
        (a) => answered(a.supported === true), () => answered(false));
  }

  function saveAnimation(back, format) {
    if (recording) {
      byId('AnimationCancel').focus();
      return;
    }
    const rec = kv.recordOpen(face);
    if (!rec) {
      alert(tr('Page', 'Die Animation ließ sich nicht kodieren.'));
      return;
    }
    const name = kv.suggestedName(face, format);
    const total = kv.recordFrames(rec);
    let worker;
    try {
      worker = startWorker();
    } catch (e) {
      kv.recordClose(rec);
      alert(tr('Page', 'Die Animation ließ sich nicht kodieren.'));
      return;
    }
    const r = { rec, worker, name, total, sent: 0, encoded: 0, timer: 0, back, started: false };
    recording = r;
    animationProgress.max = total;
    animationProgress.value = 0;
    animationBox.hidden = false;
    byId('AnimationCancel').focus();
    worker.onmessage = (e) => {
      if (recording !== r) return;
      const m = e.data;
      if (m.encoded !== undefined) {
        r.encoded = m.encoded;
        animationProgress.value = r.encoded;
        if (r.encoded === total) worker.postMessage({ finish: true });
        else draw();
      } else if (m.done) {
        endAnimation(r);
        download(new Blob([m.done], { type: format === 'webm' ? 'video/webm' : 'image/gif' }),
                 name);
        say('animationSaved', name);
      } else if (m.failed !== undefined) {
        endAnimation(r);
        alert(tr('Page', 'Die Animation ließ sich nicht kodieren.'));
        say('animationNotSaved', name);
      }
    };
    worker.onerror = () => {
      if (recording !== r) return;
      endAnimation(r);
      alert(tr('Page', 'Die Animation ließ sich nicht kodieren.'));
      say('animationNotSaved', name);
    };
    const draw = () => {
      clearTimeout(r.timer);
      r.timer = 0;
      if (recording !== r) return;
      const until = performance.now() + kDrawMs;
      while (r.sent < total && r.sent - r.encoded < kWaitingFrames) {
        const got = kv.recordNext(rec);
        if (got < 0) {
          endAnimation(r);
          alert(tr('Page', 'Die Animation ließ sich nicht kodieren.'));
          say('animationNotSaved', name);
          return;
        }
        if (got === 0) break;
        if (!r.started) {
          const width = kv.recordFrameWidth(rec), height = kv.recordFrameHeight(rec);
          worker.postMessage({ start: { format, width, height, delay: kv.recordDelay(rec),
            config: videoConfig(width, height) } });
          r.started = true;
        }
        const w = kv.recordWidth(rec), h = kv.recordHeight(rec);
        const ptr = kv.recordPixels(rec);
        const rgba = wasm.HEAPU8.slice(ptr, ptr + w * h * 4).buffer;
        worker.postMessage({ frame: { x: kv.recordX(rec), y: kv.recordY(rec), width: w, height: h,
          rgba } }, [rgba]);
        ++r.sent;
        if (performance.now() >= until) {
          // The page's own frame first; the rest on a later task.
          r.timer = setTimeout(draw);
          return;
        }
      }
    };
    draw();
  }

  function endAnimation(r) {
    if (recording !== r) return;
    recording = null;
    clearTimeout(r.timer);
    r.worker.terminate();
    kv.recordClose(r.rec);
    const hadFocus = animationBox.contains(document.activeElement);
    animationBox.hidden = true;
    if (hadFocus && r.back && r.back.focus) r.back.focus();
  }

  function cancelAnimation() {
    const r = recording;
    if (!r) return;
    endAnimation(r);
    say('animationNotSaved', r.name);
  }

  // The shown frame as PNG onto the clipboard, where the browser lets the page write pictures.
  function copyImage() {
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem !== 'function') {
      say('noImageCopy');
      return;
    }
    const png = new Promise((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('png'))), 'image/png');
    });
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).then(
        () => say('imageCopied'), () => say('imageNotCopied'));
  }

  function menuItems() {
    return Array.from(menu.querySelectorAll('button')).filter((b) => !b.parentElement.hidden);
  }

  // At (x, y), its left edge there, or its right edge with alignRight; inside the page.
  function openMenu(x, y, alignRight) {
    if (menu.hidden) menuReturn = document.activeElement;
    menu.hidden = false;
    menuButton.setAttribute('aria-expanded', 'true');
    menuAt = { x, y, alignRight };
    offerVideo();
    placeMenu();
    menuItems()[0].focus();
  }

  // Again when an entry comes in late (WebM, once answered), so that the menu stays inside.
  let menuAt = null;
  function placeMenu() {
    const r = menu.getBoundingClientRect();
    const left = menuAt.alignRight ? menuAt.x - r.width : menuAt.x;
    menu.style.left = Math.max(0, Math.min(left, innerWidth - r.width)) + 'px';
    menu.style.top = Math.max(0, Math.min(menuAt.y, innerHeight - r.height)) + 'px';
  }

  let menuReturn = null;
  function closeMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    menuButton.setAttribute('aria-expanded', 'false');
    if (menuReturn && menuReturn.focus) menuReturn.focus();
  }

  // A touch screen has no right button: a finger (or pen) held still on the drawing opens the
  // menu where it is. A second finger (a pinch) or a move (a scroll) is not a press.
  function wireLongPress() {
    let press = null;
    const cancel = () => {
      if (!press) return;
      clearTimeout(press.timer);
      press = null;
    };
    canvas.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'touch' && e.pointerType !== 'pen') return;
      if (press) {
        cancel();
        return;
      }
      const x = e.clientX, y = e.clientY;
      press = { id: e.pointerId, x: x, y: y, timer: setTimeout(() => {
        press = null;
        openMenu(x, y);
      }, kLongPressMs) };
    });
    canvas.addEventListener('pointermove', (e) => {
      if (press && e.pointerId === press.id &&
          Math.hypot(e.clientX - press.x, e.clientY - press.y) > kLongPressSlop) {
        cancel();
      }
    });
    for (const type of ['pointerup', 'pointercancel']) {
      canvas.addEventListener(type, (e) => {
        if (press && e.pointerId === press.id) cancel();
      });
    }
  }

  // Whether the page may go full screen. Chromium answers from the permissions policy; WebKit
  // logs a console error each time document.fullscreenEnabled says no, so there, in a frame of
  // another site (whose allow attribute the page cannot read), the entry is offered and a refusal
  // is said when it is chosen. Elsewhere (Firefox, a page of its own) the flag says it quietly.
  // The frame's ancestors are told by location.ancestorOrigins (WebKit has it): reading
  // window.frameElement in another site's frame logs an error there too.
  function fullScreenAllowed() {
    if (!document.documentElement.requestFullscreen) return false;
    const policy = document.featurePolicy;
    if (policy && typeof policy.allowsFeature === 'function') {
      return policy.allowsFeature('fullscreen');
    }
    const ancestors = window.location.ancestorOrigins;
    const foreignFrame = window.self !== window.top && !!ancestors &&
        Array.from(ancestors).some((origin) => origin !== window.location.origin);
    if (foreignFrame && 'webkitFullscreenEnabled' in document) return true;
    return document.fullscreenEnabled;
  }

  // "Vollbild": the whole page on the whole screen; the scene's box grows with it and the
  // resize path draws the scene at the new scale. Escape (the browser's) leaves it as well.
  function wireFullScreen() {
    const root = document.documentElement;
    fullScreenItem.parentElement.hidden = !fullScreenAllowed();
    const showState = () => {
      fullScreenItem.setAttribute('aria-checked', document.fullscreenElement ? 'true' : 'false');
    };
    showState();
    document.addEventListener('fullscreenchange', () => {
      showState();
      relayout();
      announce(document.fullscreenElement ? tr('Page', 'Vollbild.')
                                          : tr('Page', 'Vollbild beendet.'));
    });
    fullScreenItem.addEventListener('click', () => {
      closeMenu();
      const done = document.fullscreenElement ? document.exitFullscreen()
                                              : root.requestFullscreen({ navigationUI: 'hide' });
      done.catch(() => alert(tr('Page', 'Der Browser hat das Vollbild abgelehnt.')));
    });
  }

  function wireMenu() {
    // A click on the drawing gives it the keyboard, as Tab does; its ring shows for the
    // keyboard's focus only (:focus-visible).
    canvas.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      openMenu(e.clientX, e.clientY);
    });
    byId('SaveImage').addEventListener('click', () => { closeMenu(); saveImage(); });
    byId('SaveSvg').addEventListener('click', () => { closeMenu(); saveSvg(); });
    byId('SaveAnimation').addEventListener('click', () => {
      const back = menuReturn;
      closeMenu();
      saveAnimation(back, 'gif');
    });
    videoItem.addEventListener('click', () => {
      const back = menuReturn;
      closeMenu();
      saveAnimation(back, 'webm');
    });
    byId('AnimationCancel').addEventListener('click', cancelAnimation);
    animationBox.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      cancelAnimation();
    });
    byId('CopyLink').addEventListener('click', () => { closeMenu(); copyLink(); });
    byId('StepForward').addEventListener('click', () => { closeMenu(); stepForward(); });
    byId('StepBack').addEventListener('click', () => { closeMenu(); stepBack(); });
    byId('NextAxisEnd').addEventListener('click', () => { closeMenu(); axisEnd(true); });
    byId('PreviousAxisEnd').addEventListener('click', () => { closeMenu(); axisEnd(false); });
    byId('DescribeCurve').addEventListener('click', () => { closeMenu(); describeCurve(); });
    toneItem.addEventListener('click', () => { closeMenu(); switchTone(); });
    byId('GoToMoment').addEventListener('click', () => {
      const back = menuReturn;
      closeMenu();
      openMomentBox(back);
    });
    for (const item of paceItems) {
      item.addEventListener('click', () => { closeMenu(); setPace(Number(item.dataset.pace)); });
    }
    menuButton.addEventListener('click', () => {
      if (!menu.hidden) {
        closeMenu();
        return;
      }
      const r = menuButton.getBoundingClientRect();
      openMenu(r.right, r.bottom, true);
    });
    wireLongPress();
    wireFullScreen();
    menu.addEventListener('keydown', (e) => {
      const items = menuItems();
      const i = items.indexOf(document.activeElement);
      if (e.key === 'Escape') closeMenu();
      else if (e.key === 'ArrowDown') items[(i + 1) % items.length].focus();
      else if (e.key === 'ArrowUp') items[(i + items.length - 1) % items.length].focus();
      else return;
      e.preventDefault();
    });
    document.addEventListener('pointerdown', (e) => {
      // The menu's own button toggles it by its click.
      if (!menu.contains(e.target) && !menuButton.contains(e.target)) closeMenu();
    });
    window.addEventListener('blur', closeMenu);
    document.addEventListener('keydown', (e) => {
      // The menu key and Shift+F10 open it too, over the drawing area, unless a field has the
      // focus (its own menu then).
      if ((e.key === 'ContextMenu' || (e.shiftKey && e.key === 'F10')) &&
          !(document.activeElement instanceof HTMLInputElement &&
            document.activeElement.type === 'text')) {
        e.preventDefault();
        const r = canvas.getBoundingClientRect();
        openMenu(r.left + r.width / 2, r.top + r.height / 2);
        return;
      }
      // On the drawing, Ctrl+C copies the picture (elsewhere it stays the browser's copy).
      if (e.ctrlKey && !e.altKey && !e.shiftKey && e.key.toLowerCase() === 'c' &&
          document.activeElement === canvas) {
        e.preventDefault();
        copyImage();
        return;
      }
      // The desktop's shortcuts for the two entries.
      if (!e.ctrlKey || e.altKey || e.key.toLowerCase() !== 's') return;
      e.preventDefault();
      if (e.shiftKey) saveSvg();
      else saveImage();
    });
  }

  // ---- language ----

  // The description's sentences in the chosen language, the curve's words among them.
  function setSceneWords() {
    const count = kv.sceneWordCount();
    for (let i = 0; i < count; ++i) {
      kv.setSceneWord(face, i, tr('Scene', kv.sceneWordSource(i)));
    }
    const curve = kv.curveWordCount();
    for (let i = 0; i < curve; ++i) kv.setCurveWord(face, i, tr('Curve', kv.curveWordSource(i)));
  }

  // Another language at once: every text, the address's lang=, the strip where the texts need
  // other room; the roll, its trace and the frame stay.
  function setLanguage(id) {
    language.apply(id);
    setSceneWords();
    showRunning();
    showFacts();
    const address = new URL(location.href);
    address.searchParams.set('lang', language.current());
    history.replaceState(history.state, '', address);
    relayout();
  }

  function wireLanguage() {
    for (const item of menu.querySelectorAll('[data-lang]')) {
      item.addEventListener('click', () => {
        // The texts first, the focus back two frames later: the browser tells the reader of the
        // new description while the menu has the focus, and the drawing is then read once, in
        // the new language (with both at once Orca reads the description again after it).
        setLanguage(item.dataset.lang);
        requestAnimationFrame(() => requestAnimationFrame(closeMenu));
      });
    }
  }

  // ---- start ----

  // Values from the address as the command line takes them: integers in the fields' ranges.
  // The fields' ranges (for screen readers, and for the address's values) are the module's.
  function startValues(query) {
    const values = [0, 1, 2].map((i) => Number(edits[i].value));
    for (let i = 0; i < 3; ++i) {
      const min = kv.fieldMin(i), max = kv.fieldMax(i);
      edits[i].setAttribute('aria-valuemin', String(min));
      edits[i].setAttribute('aria-valuemax', String(max));
      const name = 'abd'[i];
      const text = query.get(name);
      if (text === null) continue;
      const v = Number(text);
      if (/^[0-9]+$/.test(text) && v >= min && v <= max) {
        values[i] = v;
      } else {
        console.warn('Kurvolant: ' + name + '=' + text + ' ignored (' + min + ' to ' + max + ')');
      }
    }
    if (query.has('no-curve')) checks[0].checked = false;
    if (query.has('no-ellipse')) checks[1].checked = false;
    return values;
  }

  // Shown over the drawing area when the module cannot run: why, and what to do about it.
  function cannotStart(error) {
    // The loader's words without its wrapping ("Aborted(...). Build with ...").
    const reason = String(error && error.message ? error.message : error)
                       .replace(/\. Build with .*$/, '')
                       .replace(/^Aborted\((.*)\)$/, '$1');
    let text;
    if (typeof WebAssembly !== 'object') {
      text = tr('Page', 'Kurvolant kann nicht starten: Dieser Browser hat kein WebAssembly, ' +
          'oder es ist abgeschaltet. Verwenden Sie einen aktuellen Browser (Firefox, Chrome, ' +
          'Edge, Safari) oder schalten Sie WebAssembly ein.');
    } else if (location.protocol === 'file:') {
      text = tr('Page', 'Kurvolant kann so nicht starten: Die Seite ist als Datei geöffnet, und ' +
          'daraus lädt der Browser ihr Rechenmodul (kurvolant.wasm) nicht. Öffnen Sie ' +
          'kurvolant.html, die ganze Seite in einer Datei, oder stellen Sie diesen Ordner über ' +
          'einen Webserver bereit (scripts/web.sh --serve).');
    } else if (window.origin === 'null' && error !== null) {
      // A frame sandboxed without allow-same-origin has an origin of its own, to which the
      // server's files are another site's: the module is refused, though it is there.
      text = tr('Page', 'Kurvolant kann in diesem Rahmen nicht starten: Die einbettende Seite ' +
          'hat ihn abgeschottet (sandbox ohne allow-same-origin), und so darf die Seite ihr ' +
          'Rechenmodul (kurvolant.wasm) nicht laden. Die einbettende Seite kann ' +
          'allow-same-origin zum sandbox-Attribut hinzufügen oder kurvolant.html einbetten.');
    } else if (error === null || /fetch|load/i.test(reason)) {
      const file = error === null ? 'kurvolant.js' : 'kurvolant.wasm';
      text = tr('Page', 'Kurvolant kann nicht starten: Die Datei %1 fehlt auf dem Server oder ' +
          'ließ sich nicht laden. Laden Sie die Seite neu; fehlt sie weiter, legen Sie alle ' +
          'Dateien des Ordners auf den Server oder öffnen Sie kurvolant.html.').replace('%1', file);
    } else {
      text = tr('Page', 'Kurvolant kann nicht starten: Das Rechenmodul ließ sich nicht ' +
          'ausführen (%1). Laden Sie die Seite neu oder verwenden Sie einen aktuellen ' +
          'Browser.').replace('%1', reason);
    }
    const note = document.createElement('p');
    note.id = 'StartError';
    note.dataset.tr = 'Page';
    note.setAttribute('role', 'alert');
    note.textContent = text;
    scene.appendChild(note);
  }

  async function start() {
    // The fields' texts as the user may have typed them while the module loaded.
    const typed = edits.map((e) => (e.value !== e.defaultValue ? e.value : null));
    for (const e of edits) e.value = e.defaultValue;
    try {
      wasm = await createKurvolant();
    } catch (e) {
      cannotStart(e);
      return;
    }
    kv = bind(wasm);
    const query = new URLSearchParams(location.search);
    const values = startValues(query);
    face = kv.create(...values, checks[0].checked ? 1 : 0, checks[1].checked ? 1 : 0);
    for (let i = 0; i < 3; ++i) edits[i].value = kv.text(face, i);
    setSceneWords();
    sceneSize = { width: kv.sceneWidth(), height: kv.sceneHeight() };
    layOutStrip();
    fitScene(false);
    kv.formCreate(face);  // the trace store sized from the scene's width
    // Handlers are bound after the texts and states are set, as the desktop's form does.
    for (let i = 0; i < 3; ++i) {
      edits[i].addEventListener('input', () => editChange(i));
      wireSpinner(i);
    }
    for (let i = 0; i < 2; ++i) {
      checks[i].addEventListener('click', () => {
        after(kv.toggle(face, i, checks[i].checked ? 1 : 0));
        followSetting();
      });
    }
    buttons[0].addEventListener('click', () => setRunning(!kv.running(face)));
    buttons[1].addEventListener('click', () => after(kv.reset(face)));
    wireMenu();
    wireMomentBox();
    wireKeys();
    wireLanguage();
    window.addEventListener('resize', relayout);
    coarse.addEventListener('change', relayout);
    // Texts that change their size (fonts, user text spacing) change the captions' first.
    const texts = new ResizeObserver(relayout);
    for (const label of labels) texts.observe(label);
    document.fonts.addEventListener('loadingdone', relayout);
    watchRatio();
    // The box also changes with the layout around it (the strip's rows, full screen).
    new ResizeObserver(() => fitScene(true)).observe(scene);
    document.addEventListener('visibilitychange', visibilityChange);

    // The first frame, as the window's first exposure; then the test's ticks, as the window
    // runs them after "Simulation", without waiting for them. Neither is announced.
    const failed = (outcome) => {
      if (kv.failed(outcome)) alert(kv.errorText(face));
    };
    failed(kv.repaint(face));
    const ticks = Number(query.get('ticks') || 0);
    if (Number.isInteger(ticks) && ticks > 0 && ticks <= kv.linkMomentLimit()) {
      kv.setRunning(face, 1, clockNow());
      for (let i = 0; i < ticks; ++i) failed(kv.tick(face));
      kv.setRunning(face, 0, clockNow());
    }
    show();
    canvas.style.visibility = 'visible';
    ring.style.visibility = 'visible';
    menuButton.style.visibility = 'visible';
    // What was typed into a field before the module ran is that field's first edit.
    for (let i = 0; i < 3; ++i) {
      if (typed[i] !== null && typed[i] !== edits[i].value) {
        edits[i].value = typed[i];
        editChange(i);
      }
    }
    document.documentElement.dataset.ready = '1';
  }

  // For the tests and the benchmark: what ran, read-only; and for the event scripts a clock of
  // their own (the page's wake-ups stop once it is set), the wake-up, the clock's resume, a
  // repaint and ticks by hand, each shown and said as the page's own events are, and the
  // sentence said last.
  window.kurvolantProbe = {
    passes: () => kv.passes(face),
    traceCount: () => kv.traceCount(face),
    scale: () => scale,
    stats: () => Object.assign({}, stats),
    setClock: (ms) => { testClock = ms; },
    wake: () => wake(clockNow()),
    resume: () => kv.resume(face, clockNow()),
    repaint: () => { after(kv.repaint(face)); },
    tick: (count) => {
      for (let i = 0; i < count; ++i) after(kv.tick(face));
    },
    moment: () => kv.moment(face),
    lastDownload: () => lastDownload,
    rollMoments: () => kv.rollMoments(face),
    // The animation being saved: frames encoded of all; null when none is.
    animation: () => (recording ? { encoded: recording.encoded, total: recording.total } : null),
    // The page's answer on WebM at the shown size: true or false, undefined while not answered.
    video: () => videoAnswers.get(canvas.width + 'x' + canvas.height),
    // The tone: on or off, the pitch the session gives, what the page's graph was last set to
    // (level 0 while silent), and the state of its audio context (null before the first T).
    tone: () => ({ on: kv.tone(face) === 1, hertz: kv.toneHertz(face), target: toneTarget.hertz,
                   level: toneTarget.level, context: audio ? audio.context.state : null }),
    // The page's tone graph rendered offline for seconds, gliding from 110 Hz and silence to
    // the pitch and level set now, as the page's own graph does: the samples, for a test to
    // measure (a promise).
    renderTone: (seconds) => {
      const rate = 48000;
      const offline = new OfflineAudioContext(1, Math.round(seconds * rate), rate);
      const graph = toneGraph(offline);
      graph.oscillator.frequency.value = 110;
      setTone(graph, toneTarget.hertz, toneTarget.level);
      return offline.startRendering().then((b) => Array.from(b.getChannelData(0)));
    },
    explored: () => kv.explored(face),
    ring: () => ringAt,
    takeSaid: () => {
      const text = lastSaid;
      lastSaid = '';
      return text;
    },
  };

  // The focus in "Halbachse a" before the page has loaded, as the window does: a screen reader
  // then starts in the field, in its focus mode, and does not begin reading the page aloud (Orca
  // reads a page from its top when it has loaded with nothing focused, and a focus that comes
  // while it reads leaves it reading, the keys going to its reading). Inside another page's
  // frame the host keeps its focus and its scroll position until the user acts here.
  if (window.self === window.top) {
    edits[0].focus();
    edits[0].select();
  }
  if (typeof createKurvolant === 'function') start();
  else cannotStart(null);  // kurvolant.js did not load
})();
