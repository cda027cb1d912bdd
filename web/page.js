// The window in the page: scales the scene (the window's designed drawing area) into its box,
// plans the strip when the page's style sheet cannot (texts wider than it was made for), turns
// every event into the pass the desktop window runs for it (in the WebAssembly module) and puts
// the changed pixels on the canvas. Query parameters, as the command line: a, b, d (the fields'
// start values), no-curve, no-ellipse; ticks=N runs N timer ticks after the first frame (for
// tests); lang=en (or de, or qps for tests) the language, as index.html's first script set it.
// The address follows the setting in use, so that it is a link to it.
'use strict';

(function () {
  const kTickMs = 10;
  // A frame later than this after the one before (a machine asleep, a stalled tab) goes on from
  // where it was instead of running every tick it missed.
  const kMaxTicksPerFrame = 50;
  const kRepeatDelayMs = 400;  // a spinner button held down
  const kRepeatIntervalMs = 50;
  // A finger or pen held this long on the drawing, moving no farther, opens the picture menu.
  const kLongPressMs = 500;
  const kLongPressSlop = 10;
  const kMenuButtonInset = 4;  // from the drawing's top-right corner

  const byId = (id) => document.getElementById(id);
  const scene = byId('Scene');
  const canvas = byId('PaintBox1');
  const menuButton = byId('MenuButton');
  const fullScreenItem = byId('FullScreen');
  const panel = byId('Panel1');
  const labels = [byId('Label1'), byId('Label2'), byId('Label3')];
  const edits = [byId('Edit1'), byId('Edit2'), byId('Edit3')];
  const updowns = [byId('UpDown1'), byId('UpDown2'), byId('UpDown3')];
  const boxes = [byId('CheckBox1'), byId('CheckBox3')];
  const checks = boxes.map((b) => b.querySelector('input'));
  const buttons = [byId('Button1'), byId('Button2')];
  const menu = byId('FrameMenu');
  const keys = byId('Keys');
  const sceneText = byId('SceneText');
  const status = byId('Status');
  const linkBox = byId('LinkBox');
  const linkField = byId('LinkField');
  const context = canvas.getContext('2d', { alpha: false });
  // The texts in the chosen language (index.html's inline script); German without one.
  const language = window.kurvolantLanguage ||
      { tr: (c, t) => t, apply: () => {}, current: () => 'de' };
  const tr = language.tr;

  let wasm = null;  // the module's exports and memory
  let face = 0;     // the module's window object
  let sceneSize = { width: 0, height: 0 };  // logical pixels, the module's
  let scale = 0;  // device pixels per logical pixel of the shown frame
  let running = false;
  let clockStart = 0;  // when tick 0 was due
  let ticksRun = 0;    // since clockStart
  let looping = false;
  const stats = { ticks: 0, frames: 0, uploaded: 0, busyMs: 0, firstFrameMs: -1 };

  // ---- the module ----

  function heap() { return wasm.HEAPU8; }

  function report(ok) {
    if (ok) return;
    const text = readCString(wasm._kv_error(face));
    // As the desktop's error box: a full stop after a message that does not end in one.
    alert(text + (text.length && text[text.length - 1] > '.' ? '.' : ''));
  }

  function readCString(ptr) {
    const bytes = heap();
    let end = ptr;
    while (bytes[end] !== 0) ++end;
    return new TextDecoder().decode(bytes.subarray(ptr, end));
  }

  function numbers() {
    const at = wasm._kv_numbers(face) >> 2;
    return Array.from(wasm.HEAP32.subarray(at, at + 4));
  }

  // The changed device pixels since the last call onto the canvas.
  function show() {
    const w = wasm._kv_frame_width(face), h = wasm._kv_frame_height(face);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    showFacts();
    const ptr = wasm._kv_take_damage(face);
    if (!ptr) return;
    const [x, y, dw, dh] = numbers();
    const pixels = new Uint8ClampedArray(heap().buffer, ptr, dw * dh * 4);
    context.putImageData(new ImageData(pixels, dw, dh), x, y);
    ++stats.frames;
    stats.uploaded += dw * dh;
    if (stats.firstFrameMs < 0) stats.firstFrameMs = performance.now();
  }

  function writeText(field, text) {
    const bytes = new TextEncoder().encode(text);
    const ptr = wasm._kv_text_buffer(face, field, bytes.length);
    heap().set(bytes, ptr);
  }

  // ---- what a screen reader hears ----

  // A polite status line: read out after what the reader says now, the focus stays. The same
  // text again soon after (a spinner held down) is said once.
  let saidAt = 0;
  let sayLater = 0;
  function announce(text) {
    const now = performance.now();
    clearTimeout(sayLater);
    if (status.textContent === text) {
      if (now - saidAt < 2000) return;
      // A changed node is what a reader announces: empty first, the text a moment later.
      status.textContent = '';
      sayLater = setTimeout(() => { status.textContent = text; }, 50);
    } else {
      status.textContent = text;
    }
    saidAt = now;
  }

  // The canvas's description and the fields' values as the shown frame read them; only what
  // changed is written, so a running roll (whose text stays) touches nothing. They follow the
  // texts, the check boxes, the running state, the width and, when stopped, the roll's place
  // (a pass): read and decoded only when one of those has changed.
  let factsKey = '';
  function showFacts() {
    const key = edits.map((e) => e.value).join('\n') + '\n' + checks.map((c) => c.checked) +
        '\n' + running + '\n' + canvas.width + '\n' + (running ? '' : wasm._kv_passes(face));
    if (key === factsKey) return;
    factsKey = key;
    wasm._kv_shown_values(face);
    const values = numbers();
    for (let i = 0; i < 3; ++i) {
      const now = String(values[i]);
      if (edits[i].getAttribute('aria-valuenow') !== now) edits[i].setAttribute('aria-valuenow', now);
    }
    const text = readCString(wasm._kv_description(face));
    if (sceneText.textContent !== text) sceneText.textContent = text;
  }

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
    const at = wasm._kv_plan_strip(face, width, ...most, coarse.matches ? 1 : 0) >> 2;
    const plan = wasm.HEAP32.subarray(at, at + 54);
    const box = (i) => Array.from(plan.subarray(4 * i, 4 * i + 4));
    for (let i = 0; i < 3; ++i) {
      place(labels[i], box(i), false);
      place(edits[i], box(3 + i), true);
      const b = box(6 + i);
      place(updowns[i], b, true);
      // Wider than tall: the two buttons side by side, down on the left.
      updowns[i].style.flexDirection = b[2] > b[3] ? 'row-reverse' : 'column';
    }
    place(boxes[0], box(9), true);
    place(boxes[1], box(10), true);
    place(buttons[0], box(11), true);
    place(buttons[1], box(12), true);
    panel.style.height = plan[52] + 'px';
    scene.style.setProperty('--strip-h', plan[52] + 'px');  // the scene box takes the rest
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
    const s = wasm._kv_scene_scale((x1 - x0 + 0.5) / ratio, (y1 - y0 + 0.5) / ratio, ratio);
    const frameW = Math.ceil(sceneSize.width * s), frameH = Math.ceil(sceneSize.height * s);
    const cssW = frameW / ratio, cssH = frameH / ratio;
    // The device pixel nearest to centred, inside the covered ones.
    const onPixel = (start, extent, lo, hi, size) =>
        Math.max(lo, Math.min(hi - size, Math.round(start * ratio + (extent * ratio - size) / 2)));
    const x = onPixel(left, box.width, x0, x1, frameW) / ratio - left;
    const y = onPixel(top, box.height, y0, y1, frameH) / ratio - top;
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    menuButton.style.right = box.width - (x + cssW) + kMenuButtonInset + 'px';
    menuButton.style.top = y + kMenuButtonInset + 'px';
    keys.style.left = x + kMenuButtonInset + 'px';
    keys.style.top = y + kMenuButtonInset + 'px';
    if (s === scale) return;
    scale = s;
    wasm._kv_set_size(face, sceneSize.width, sceneSize.height, s);
    if (!pass) return;
    report(wasm._kv_paint(face));
    show();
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
    const had = wasm._kv_trace_count(face) > 0;
    writeText(field, edits[field].value);
    const ok = wasm._kv_edit_change(face);
    report(ok);
    show();
    followSetting();
    if (ok && had) announce(tr('Announce', 'Kurve gelöscht.'));
  }

  // The desktop spinner's step: from the field's plain decimal text (clamped) when it holds one,
  // else from its position; no wrap; the text is written only when it differs.
  function stepBy(field, steps) {
    const ud = updowns[field];
    const min = Number(ud.dataset.min), max = Number(ud.dataset.max);
    const clamp = (v) => Math.min(max, Math.max(min, v));
    const text = edits[field].value;
    let start = Number(ud.dataset.position);
    if (/^[+-]?[0-9]+$/.test(text)) start = Number(text);
    const position = clamp(clamp(start) + steps);
    ud.dataset.position = String(position);
    if (text !== String(position)) {
      edits[field].value = String(position);
      editChange(field);
    }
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
          timer = setInterval(() => stepBy(field, steps), kRepeatIntervalMs);
        }, kRepeatDelayMs);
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
    edits[field].addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      stepBy(field, e.key === 'ArrowUp' ? 1 : -1);
    });
  }

  // ---- the timer ----

  function frameTick(now) {
    if (!running || document.hidden) {
      looping = false;
      return;
    }
    const begin = performance.now();
    let due = Math.floor((now - clockStart) / kTickMs) - ticksRun;
    if (due > kMaxTicksPerFrame) {
      clockStart += (due - 1) * kTickMs;
      due = 1;
    }
    let ok = true;
    const restarts = wasm._kv_restarts(face);
    for (let i = 0; i < due && ok; ++i) {
      ok = wasm._kv_tick(face) !== 0;
      ++ticksRun;
      ++stats.ticks;
    }
    if (due > 0) show();
    if (wasm._kv_restarts(face) !== restarts) {
      announce(tr('Announce', 'Die Ellipse ist aus dem Bild gerollt und rollt von vorn.'));
    }
    stats.busyMs += performance.now() - begin;
    if (!ok) {
      // As a refused timer on the desktop: the error is shown and the roll stops.
      setRunning(false);
      report(false);
      return;
    }
    requestAnimationFrame(frameTick);
  }

  function startClock() {
    clockStart = performance.now();
    ticksRun = 0;
    if (!looping && running && !document.hidden) {
      looping = true;
      requestAnimationFrame(frameTick);
    }
  }

  function setRunning(on) {
    running = on;
    wasm._kv_set_running(face, on ? 1 : 0);
    showRunning();
    if (on) startClock();
    showFacts();
    announce(on ? tr('Announce', 'Simulation läuft; die Schaltfläche heißt jetzt Abbruch.')
                : tr('Announce', 'Simulation angehalten; die Schaltfläche heißt wieder Simulation.'));
  }

  function showRunning() {
    buttons[0].textContent = running ? tr('Strip', 'Abbruch') : tr('Strip', 'Simulation');
  }

  // A hidden tab stands still and goes on where it stopped, without catching up; being shown
  // again is one pass, as a restored window's repaint.
  function visibilityChange() {
    if (document.hidden) return;
    report(wasm._kv_paint(face));
    show();
    if (running) {
      const kept = ticksRun;
      startClock();
      clockStart -= kept * kTickMs;
      ticksRun = kept;
    }
  }

  // ---- links to a setting ----

  // The parameters the address carries for the setting; others (a language) stay as they are.
  const kSettingParams = ['a', 'b', 'd', 'no-curve', 'no-ellipse', 'ticks'];

  // This page's address with the values the shown pass read (clamped, as the fields are read)
  // and the check boxes, as the command line takes them; ticks (a test's) is dropped. The
  // parameters are read decoded (URLSearchParams, as startValues reads them), so a name written
  // another way (%61 for a) is replaced too, not left to win when the link is opened.
  function settingLink() {
    wasm._kv_shown_values(face);
    const [a, b, d] = numbers();
    const query = new URLSearchParams(location.search);
    for (const name of kSettingParams) query.delete(name);
    query.set('a', a);
    query.set('b', b);
    query.set('d', d);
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
    navigator.clipboard.writeText(link).then(
        () => announce(tr('Announce', 'Link kopiert.')), refused);
  }

  // Where the clipboard is refused (a frame without the permission, an old browser): the link
  // selected in a small field for the user's own copy; Escape or leaving it closes it.
  function showLink(link, back) {
    linkField.value = link;
    linkBox.hidden = false;
    linkField.focus();
    linkField.select();
    announce(tr('Announce', 'Der Browser lässt den Link nicht kopieren; er steht markiert im ' +
        'Feld „Link“: Strg+C kopiert ihn.'));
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

  function shownName(extension) {
    wasm._kv_shown_values(face);
    const [a, b, d] = numbers();
    return 'kurvolant-a' + a + '-b' + b + '-d' + d + '.' + extension;
  }

  function download(blob, name) {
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
    const name = shownName('png');
    canvas.toBlob((blob) => {
      if (blob) {
        download(blob, name);
        announce(tr('Announce', 'Bild gespeichert: %1').replace('%1', name));
      } else {
        alert(tr('Page', 'Das Bild ließ sich nicht kodieren.'));
      }
    }, 'image/png');
  }

  function saveSvg() {
    const ptr = wasm._kv_svg(face);
    const text = heap().slice(ptr, ptr + numbers()[0]);
    const name = shownName('svg');
    download(new Blob([text], { type: 'image/svg+xml' }), name);
    announce(tr('Announce', 'Kurve gespeichert: %1').replace('%1', name));
  }

  // The shown frame as PNG onto the clipboard, where the browser lets the page write pictures.
  function copyImage() {
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem !== 'function') {
      announce(tr('Announce', 'Dieser Browser lässt kein Bild kopieren; „Bild speichern“ im Menü geht.'));
      return;
    }
    const png = new Promise((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('png'))), 'image/png');
    });
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).then(
        () => announce(tr('Announce', 'Bild kopiert.')),
        () => announce(tr('Announce', 'Das Bild ließ sich nicht kopieren.')));
  }

  function menuItems() {
    return Array.from(menu.querySelectorAll('button')).filter((b) => !b.parentElement.hidden);
  }

  // At (x, y), its left edge there, or its right edge with alignRight; inside the page.
  function openMenu(x, y, alignRight) {
    if (menu.hidden) menuReturn = document.activeElement;
    menu.hidden = false;
    menuButton.setAttribute('aria-expanded', 'true');
    const r = menu.getBoundingClientRect();
    const left = alignRight ? x - r.width : x;
    menu.style.left = Math.max(0, Math.min(left, innerWidth - r.width)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, innerHeight - r.height)) + 'px';
    menuItems()[0].focus();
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
    });
    fullScreenItem.addEventListener('click', () => {
      closeMenu();
      const done = document.fullscreenElement ? document.exitFullscreen()
                                              : root.requestFullscreen({ navigationUI: 'hide' });
      done.catch(() => alert(tr('Page', 'Der Browser hat das Vollbild abgelehnt.')));
    });
  }

  function wireMenu() {
    // A mouse on the drawing leaves the focus where it is, as in the window; Tab reaches it.
    canvas.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse') e.preventDefault();
    });
    canvas.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      openMenu(e.clientX, e.clientY);
    });
    byId('SaveImage').addEventListener('click', () => { closeMenu(); saveImage(); });
    byId('SaveSvg').addEventListener('click', () => { closeMenu(); saveSvg(); });
    byId('CopyLink').addEventListener('click', () => { closeMenu(); copyLink(); });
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

  // The description's sentences in the chosen language, handed to the module through the first
  // field's text buffer (the field's own text is written back after).
  function setSceneWords() {
    const count = wasm._kv_scene_word_count();
    for (let i = 0; i < count; ++i) {
      const text = tr('Scene', readCString(wasm._kv_scene_word_source(i)));
      const bytes = new TextEncoder().encode(text);
      const ptr = wasm._kv_text_buffer(face, 0, bytes.length);
      heap().set(bytes, ptr);
      wasm._kv_set_scene_word(face, i, ptr);
    }
    writeText(0, edits[0].value);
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
        closeMenu();
        setLanguage(item.dataset.lang);
      });
    }
  }

  // ---- start ----

  // Values from the address as the command line takes them: integers in the fields' ranges.
  function startValues(query) {
    for (let i = 0; i < 3; ++i) {
      const name = 'abd'[i];
      const text = query.get(name);
      if (text === null) continue;
      const ud = updowns[i];
      const v = Number(text);
      if (/^[0-9]+$/.test(text) && v >= Number(ud.dataset.min) && v <= Number(ud.dataset.max)) {
        edits[i].value = String(v);
        ud.dataset.position = String(v);
      } else {
        console.warn('Kurvolant: ' + name + '=' + text + ' ignored (' + ud.dataset.min + ' to ' +
                     ud.dataset.max + ')');
      }
    }
    if (query.has('no-curve')) checks[0].checked = false;
    if (query.has('no-ellipse')) checks[1].checked = false;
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
    try {
      wasm = await createKurvolant();
    } catch (e) {
      cannotStart(e);
      return;
    }
    const query = new URLSearchParams(location.search);
    startValues(query);
    face = wasm._kv_create();
    setSceneWords();
    sceneSize = { width: wasm._kv_scene_width(), height: wasm._kv_scene_height() };
    layOutStrip();
    fitScene(false);
    wasm._kv_form_create(face);  // the trace store sized from the scene's width
    for (let i = 0; i < 3; ++i) writeText(i, edits[i].value);
    for (let i = 0; i < 2; ++i) wasm._kv_set_checked(face, i, checks[i].checked ? 1 : 0);
    // Handlers are bound after the texts and states are set, as the desktop's form does.
    for (let i = 0; i < 3; ++i) {
      edits[i].addEventListener('input', () => editChange(i));
      wireSpinner(i);
    }
    for (let i = 0; i < 2; ++i) {
      checks[i].addEventListener('click', () => {
        wasm._kv_set_checked(face, i, checks[i].checked ? 1 : 0);
        report(wasm._kv_paint(face));
        show();
        followSetting();
      });
    }
    buttons[0].addEventListener('click', () => setRunning(!running));
    buttons[1].addEventListener('click', () => {
      const ok = wasm._kv_reset(face);
      report(ok);
      show();
      if (ok) announce(tr('Announce', 'Zurückgesetzt: die Ellipse steht am Anfang, die Kurve ist gelöscht.'));
    });
    wireMenu();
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

    report(wasm._kv_paint(face));  // the first frame, as the window's first exposure
    const ticks = Number(query.get('ticks') || 0);
    if (Number.isInteger(ticks) && ticks > 0 && ticks <= 10000) {
      // The timer's ticks as the window runs them after "Simulation", without waiting for them.
      wasm._kv_set_running(face, 1);
      for (let i = 0; i < ticks; ++i) report(wasm._kv_tick(face));
      wasm._kv_set_running(face, 0);
    }
    show();
    canvas.style.visibility = 'visible';
    menuButton.style.visibility = 'visible';
    // Inside another page's frame the host keeps its focus and its scroll position (a focus
    // here scrolls the frame into view) until the user acts here.
    if (window.self === window.top) {
      edits[0].focus();
      edits[0].select();
    }
    document.documentElement.dataset.ready = '1';
  }

  // For the tests and the benchmark: what ran, read-only.
  window.kurvolantProbe = {
    passes: () => wasm._kv_passes(face),
    traceCount: () => wasm._kv_trace_count(face),
    scale: () => scale,
    stats: () => Object.assign({}, stats),
  };

  if (typeof createKurvolant === 'function') start();
  else cannotStart(null);  // kurvolant.js did not load
})();
