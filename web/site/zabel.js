// The page side of the browser edition: the controls of the 454 x 349 window, the
// label wrap, the pictures, the boxes, the sound queue, the records in IndexedDB and
// the bar of extras. The form in C++ (web/src/WebForm.cpp) drives it through the
// functions of window.Zabel; the page hands clicks back through its event queue.
'use strict';

(() => {
  // The controls, in the order of the form's control list (GameWindow's Ctl).
  // (form.js, written from the control table when the page is built).
  const CTL = window.ZabelForm.controls;
  const CLOSE_EVENT = 1000;
  const IMPORT_EVENT = 1002;
  const RECORD_FILES = ['/game/dat/my.dat', '/game/dat/ex.dat', '/game/結果.txt', '/game/dat/history.dat'];
  const SCORE_PAINT_MS = 100;

  const $ = (id) => document.getElementById(id);
  const nodes = [];
  const el = (i) => nodes[i] || (nodes[i] = $(CTL[i]));

  // Toolkit colour values: red in the low byte, blue in the high byte.
  const css = (c) => `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;

  // --- the label wrap -------------------------------------------------------------
  // A line may break after a blank or between two two-byte characters; a line break
  // starts a new line; blanks hang at the end of a line and never push it over; a
  // word too long for a line is cut where the line is full.
  const measureCtx = document.createElement('canvas').getContext('2d');
  const widthCache = new Map();
  function tokenWidth(font, text) {
    let m = widthCache.get(font);
    if (!m) widthCache.set(font, (m = new Map()));
    let w = m.get(text);
    if (w === undefined) {
      measureCtx.font = font;
      w = Math.round(measureCtx.measureText(text).width);
      m.set(text, w);
    }
    return w;
  }

  function parseTokens(s) {
    if (s === '') return [];
    return s.split('\x1f').map((t) => ({ kind: t[0], text: t.slice(1) }));
  }

  function wrapTokens(toks, font, width, wordWrap) {
    const lines = [];
    const n = toks.length;
    if (n === 0) return lines;
    for (const t of toks) t.width = t.kind === 'L' ? 0 : tokenWidth(font, t.text);
    const join = (a, b) => { let s = ''; for (let i = a; i < b; i++) s += toks[i].text; return s; };
    let start = 0;
    while (start < n) {
      let i = start, used = 0, haveBreak = false, breakEnd = 0, breakNext = 0;
      for (;;) {
        if (i === n) { lines.push(join(start, i)); start = n; break; }
        const t = toks[i];
        if (t.kind === 'L') {
          lines.push(join(start, i));
          start = i + 1;
          if (start === n) lines.push('');
          break;
        }
        if (t.kind === 'B') {
          let j = i, w = 0;
          while (j < n && toks[j].kind === 'B') w += toks[j++].width;
          if (wordWrap && i > start) { haveBreak = true; breakEnd = i; breakNext = j; }
          used += w;
          i = j;
          continue;
        }
        if (wordWrap) {
          if (i > start && t.kind === 'T' && toks[i - 1].kind === 'T') { haveBreak = true; breakEnd = i; breakNext = i; }
          if (i > start && used + t.width > width) {
            if (haveBreak) { lines.push(join(start, breakEnd)); start = breakNext; }
            else { lines.push(join(start, i)); start = i; }
            break;
          }
        }
        used += t.width;
        i++;
      }
    }
    return lines;
  }

  // --- labels ---------------------------------------------------------------------
  const labels = new Map();  // control number -> {node, tokens, painted}
  let refreshRunning = false;
  let scoreTimer = 0;

  function labelFont(node) {
    const cs = getComputedStyle(node);
    return `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
  }
  // The width the style gives (a label in the hidden new-record box has no layout).
  const styleWidth = (node) => parseFloat(getComputedStyle(node).width) || 0;

  // The tokens of a label whose change the form only told of come from the form.
  function labelTokens(i, l) {
    if (l.stale) {
      l.tokens = Module.UTF8ToString(Module._zabel_caption_tokens(i));
      l.stale = false;
    }
    return l.tokens;
  }

  function paintLabel(i) {
    const l = labels.get(i);
    labelTokens(i, l);
    const node = el(i);
    if (!l.font) { l.font = labelFont(node); l.width = styleWidth(node); l.wordWrap = node.classList.contains('wrap'); }
    const lines = wrapTokens(parseTokens(l.tokens), l.font, l.width, l.wordWrap);
    l.lastPaint = performance.now();
    const box = node.firstElementChild;  // the lines live in an inner box
    const kids = box.children;
    for (let k = 0; k < lines.length; k++) {
      let line = kids[k];
      if (!line) { line = document.createElement('div'); box.appendChild(line); }
      if (line.textContent !== lines[k]) line.textContent = lines[k];
    }
    while (box.children.length > lines.length) box.lastChild.remove();
    if (Zabel.trace && i === 0) Zabel.trace.push({ t: performance.now(), text: lines.join('\n') });
  }

  function label(i) {
    let l = labels.get(i);
    if (!l) labels.set(i, (l = { tokens: '', stale: false, lastPaint: -1e9 }));
    return l;
  }
  function setCaption(i, tokens) {
    const l = label(i);
    l.tokens = tokens;
    l.stale = false;
    paceLabel(i, l);
  }
  // The form tells of a change without the text (the score while the refresh runs).
  function captionChanged(i) {
    const l = label(i);
    l.stale = true;
    paceLabel(i, l);
  }
  function paceLabel(i, l) {
    // While the refresh runs the score changes on every tick: it is painted at most
    // ten times a second, the last score at once when the refresh stops.
    if (CTL[i] === 'score_l' && refreshRunning) {
      const due = l.lastPaint + SCORE_PAINT_MS - performance.now();
      if (due > 0) {
        if (!scoreTimer) scoreTimer = setTimeout(() => { scoreTimer = 0; paintLabel(i); }, due);
        return;
      }
    }
    paintLabel(i);
  }

  // The lines a label would show for a text (UTF-8, "\r" for a line break).
  function wrapLabel(name, text) {
    const node = $(name);
    const n = lengthBytesUTF8(text) + 1;
    const p = Module._malloc(n);
    stringToUTF8(text, p, n);
    const tokens = Module.UTF8ToString(Module._zabel_tokens(p));
    Module._free(p);
    return wrapTokens(parseTokens(tokens), labelFont(node), styleWidth(node), node.classList.contains('wrap'));
  }
  // The text a label shows now (UTF-8, "\r" for a line break).
  function labelText(name) {
    const i = CTL.indexOf(name);
    const l = labels.get(i);
    return l ? parseTokens(labelTokens(i, l)).map((t) => (t.kind === 'L' ? '\r' : t.text)).join('') : '';
  }

  function setRefreshRunning(on) {
    refreshRunning = on;
    if (!on && scoreTimer) {
      clearTimeout(scoreTimer);
      scoreTimer = 0;
      paintLabel(CTL.indexOf('score_l'));
    }
  }

  // --- gauges ---------------------------------------------------------------------
  const gauges = new Map();
  function gauge(i) {
    let g = gauges.get(i);
    if (!g) gauges.set(i, (g = { bar: -1, width: styleWidth(el(i)) }));
    return g;
  }
  // The form draws a gauge only when its bar changes by a pixel of this width.
  function gaugeWidth(i) { return gauge(i).width; }
  function setGauge(i, max, progress) {
    const node = el(i);
    const g = gauge(i);
    const w = max > 0 ? Math.floor((g.width * progress) / max) : 0;
    if (w !== g.bar) {
      g.bar = w;
      node.firstElementChild.style.width = `${w}px`;
      node.setAttribute('aria-valuemax', String(max));
      node.setAttribute('aria-valuenow', String(progress));
    }
  }
  function setGaugeColours(i, bar, back) {
    const node = el(i);
    node.style.backgroundColor = css(back);
    node.firstElementChild.style.backgroundColor = css(bar);
  }

  // --- pictures -------------------------------------------------------------------
  const pictures = new Map();  // path -> ImageBitmap
  const cg = { picture: null, stretch: false, surface: null, title: null };
  let cgCtx = null;

  function surface() {
    // The image's drawing surface: a picture of the image's size when none is loaded.
    if (!cg.surface) {
      const c = document.createElement('canvas');
      c.width = cg.picture ? cg.picture.width : 273;
      c.height = cg.picture ? cg.picture.height : 200;
      const x = c.getContext('2d');
      x.imageSmoothingEnabled = false;
      if (cg.picture) x.drawImage(cg.picture, 0, 0);
      else { x.fillStyle = '#fff'; x.fillRect(0, 0, c.width, c.height); }
      cg.surface = c;
      cg.picture = c;
    }
    return cg.surface.getContext('2d');
  }

  // The kept frame the canvas shows now (null: whatever else it shows).
  let shownKept = null, shownStretch = false;
  function paintCg() {
    shownKept = null;
    const x = cgCtx;
    x.clearRect(0, 0, 273, 200);
    if (!cg.picture) return;
    if (cg.stretch) x.drawImage(cg.picture, 0, 0, 273, 200);
    else x.drawImage(cg.picture, 0, 0);
  }

  function loadPicture(target, path) {
    const bmp = pictures.get(path);
    if (!bmp) return false;
    if (target === 1) { cg.title = bmp; return true; }
    cg.picture = bmp;
    cg.surface = null;
    paintCg();
    return true;
  }

  const TITLE_RECTS = [[0, 0, 273, 200], [-5, 0, 283, 200], [0, -5, 273, 215]];
  let titlePiece = null;
  function titleFrame(r) {
    if (!titlePiece) {
      // The copied rectangle as a picture of its own: beyond the title it is black.
      titlePiece = document.createElement('canvas');
      titlePiece.width = 318;
      titlePiece.height = 253;
      const p = titlePiece.getContext('2d');
      p.fillStyle = '#000';
      p.fillRect(0, 0, 318, 253);
      if (cg.title) p.drawImage(cg.title, 0, 0, 318, 253, 0, 0, 318, 253);
    }
    const [l, t, w, h] = TITLE_RECTS[r];
    if (!keptFrame(`title${r}`, (x) => x.drawImage(titlePiece, l, t, w, h))) surface().drawImage(titlePiece, l, t, w, h);
    showTitleFrame(true);
  }
  function blackFrame() {
    const fill = (x) => { x.fillStyle = '#000'; x.fillRect(0, 0, x.canvas.width, x.canvas.height); };
    if (!keptFrame('black', fill)) fill(surface());
    showTitleFrame(false);
  }
  // Every frame of the title covers the whole 273 x 200 surface, so it owes nothing to
  // what the surface held: each is drawn once, kept, and shown again from what was
  // kept. The surface becomes that frame (a draw after it copies it first).
  const kept = new Map();
  let keptTitle = null;
  function keptFrame(key, draw) {
    const size = cg.picture ? [cg.picture.width, cg.picture.height] : [273, 200];
    if (size[0] !== 273 || size[1] !== 200) return false;
    if (keptTitle !== cg.title) { kept.clear(); keptTitle = cg.title; }
    let c = kept.get(key);
    if (!c) {
      c = document.createElement('canvas');
      c.width = 273;
      c.height = 200;
      const x = c.getContext('2d');
      x.imageSmoothingEnabled = false;
      draw(x);
      c.kept = true;
      kept.set(key, c);
    }
    cg.picture = c;
    cg.surface = null;
    return true;
  }
  // Every tick draws its frame on the surface; the screen shows the latest one at its
  // next refresh, once per refresh, however many ticks came in between.
  let titleShowing = 0, titleDrawn = false;
  // A tick run by a turn inside an animation frame (the form's loop, below) is shown
  // in that same frame, when the turn is over.
  let framePump = false, titleAtFrameEnd = false;
  let titleShownAt = -1;
  function showTitleFrame(title) {
    titleDrawn = titleDrawn || title;
    Zabel.titleFramesDrawn = (Zabel.titleFramesDrawn || 0) + 1;
    if (framePump) { titleAtFrameEnd = true; return; }
    if (titleShowing) return;
    titleShowing = requestAnimationFrame(showTitleNow);
  }
  function showTitleNow(frameTime) {
    if (titleShowing) { cancelAnimationFrame(titleShowing); titleShowing = 0; }
    // The canvas is left alone when the frame to show is the kept one it shows.
    if (!(cg.picture && cg.picture === shownKept && cg.stretch === shownStretch)) {
      paintCg();
      if (cg.picture && cg.picture.kept) { shownKept = cg.picture; shownStretch = cg.stretch; }
    }
    // Two shows in one frame reach the screen as one.
    if (frameTime !== titleShownAt) Zabel.titleFramesShown = (Zabel.titleFramesShown || 0) + 1;
    titleShownAt = frameTime;
    if (titleDrawn && Zabel.firstTitleFrame === undefined) Zabel.firstTitleFrame = performance.now();
  }
  // Runs a turn of the form's loop inside an animation frame.
  function pumpInFrame(frameTime) {
    framePump = true;
    try { runPump(); } finally { framePump = false; }
    if (titleAtFrameEnd) { titleAtFrameEnd = false; showTitleNow(frameTime); }
  }

  async function decodePictures(FS) {
    const jobs = [];
    for (const name of FS.readdir('/game/cg')) {
      if (name === '.' || name === '..') continue;
      const path = `/game/cg/${name}`;
      const blob = new Blob([FS.readFile(path)], { type: 'image/bmp' });
      jobs.push(createImageBitmap(blob).then((b) => pictures.set(path, b), () => {}));
    }
    await Promise.all(jobs);
  }

  // --- sound: one queue, each sound starts when the one before it has ended --------
  class SoundQueue {
    constructor(ctx, destination) {
      this.ctx = ctx;
      this.out = destination;
      this.end = 0;
      this.chain = Promise.resolve();
      this.buffers = new Map();  // path -> Promise<AudioBuffer|null>
      this.log = [];
    }
    decode(path, bytes) {
      const p = this.ctx.decodeAudioData(bytes.slice().buffer).catch(() => null);
      this.buffers.set(path, p);
      return p;
    }
    play(path) {
      const buffer = this.buffers.get(path);
      if (!buffer) return false;
      this.chain = this.chain.then(() => buffer).then((b) => {
        if (!b) return;
        const src = this.ctx.createBufferSource();
        src.buffer = b;
        src.connect(this.out);
        const at = Math.max(this.ctx.currentTime, this.end);
        src.start(at);
        this.end = at + b.duration;
        this.log.push({ path, at, duration: b.duration });
        if (this.log.length > 100) this.log.shift();
      });
      return true;
    }
  }

  let audio = null;   // {ctx, gain, queue}
  let waveCount = 0;
  function setUpAudio(FS) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    const ctx = new Ctx();
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    gain.gain.value = muted() ? 0 : 1;
    const queue = new SoundQueue(ctx, gain);
    for (const name of FS.readdir('/game/dat')) {
      if (!/\.wav$/i.test(name)) continue;
      const path = `/game/dat/${name}`;
      queue.decode(path, FS.readFile(path));
    }
    audio = { ctx, gain, queue };
    // Browsers let sound start only after the player's first gesture.
    const resume = () => { if (ctx.state === 'suspended') ctx.resume(); };
    for (const t of ['pointerdown', 'keydown', 'click']) document.addEventListener(t, resume, true);
  }
  function playWave(path) {
    if (!audio || !audio.queue.play(path)) return 0;
    return ++waveCount;
  }
  function muted() { return localStorage.getItem('zabel2.mute') === '1'; }
  function setMuted(on) {
    localStorage.setItem('zabel2.mute', on ? '1' : '0');
    if (audio) audio.gain.gain.value = on ? 0 : 1;
    const b = $('mute');
    b.setAttribute('aria-pressed', on ? 'true' : 'false');
    b.textContent = on ? '音: 切' : '音: 入';
  }

  // --- boxes ----------------------------------------------------------------------
  let answer = -1;
  function openBox(kind, text) {
    const box = $('box');
    answer = -1;
    $('box-caption').textContent = kind === 0 ? '確認' : 'ザベル２';
    $('box-icon').className = ['icon-question', '', 'icon-error'][kind];
    $('box-text').textContent = text.replace(/\r\n?/g, '\n');
    $('box-yes').hidden = kind !== 0;
    $('box-no').hidden = kind !== 0;
    $('box-ok').hidden = kind === 0;
    box.dataset.kind = String(kind);
    box.showModal();
    (kind === 0 ? $('box-yes') : $('box-ok')).focus();
  }
  function answerBox(a) {
    if (answer !== -1 || !$('box').open) return;
    answer = a;
    $('box').close();
    wake();
  }
  function boxAnswered() {
    const a = answer;
    if (a !== -1) answer = -1;  // the form has taken it
    return a;
  }

  // --- the event queue and the waits ----------------------------------------------
  const queue = [];
  let waker = null;
  let wakerForBox = false;
  // Words of the form's memory that the page reads without a call: the form is busy,
  // the ticks of timer 2 and of timer 3 (see Bridge.cpp).
  let shared = 0;
  const sharedWord = (k, before) => (shared ? Module.HEAP32[shared + k] : before);
  function wake() { if (waker) waker(); }
  function queueEvent(ev) {
    queue.push(ev);
    if (pumpIdle) kickPump();
    else if (!wakerForBox) wake();
  }
  function nextEvent() { return queue.length ? queue.shift() : -1; }
  // The reveal's waits. Tests may run them faster (?timescale=0.05); the page's own
  // players never do.
  function sleep(ms) { return new Promise((r) => setTimeout(r, ms * Zabel.timeScale)); }
  // The form's loop: the page calls each turn (zabel_pump) when the form said the next
  // is due, or at once when an event comes. No turn starts while one runs (a turn
  // whose handler waits through Asyncify has not ended).
  // A turn due within a screen refresh waits for the next animation frame, and that
  // turn runs every tick due by then (the title's 5 ms ticks: three or four a frame,
  // in order): the page wakes once a refresh, not once a tick. A hidden tab gets no
  // animation frames: there, and for longer waits, a timeout.
  const FRAME_MS = 1000 / 60;
  let pumpIdle = false;
  let pumpTimer = 0;
  let pumpFrame = 0;
  let pumpKicked = false;
  function cancelPumpWait() {
    if (pumpTimer) { clearTimeout(pumpTimer); pumpTimer = 0; }
    if (pumpFrame) { cancelAnimationFrame(pumpFrame); pumpFrame = 0; }
  }
  function runPump() {
    if (!pumpIdle) return;
    pumpIdle = false;
    pumpKicked = false;
    cancelPumpWait();
    Zabel.turns = (Zabel.turns || 0) + 1;
    Module._zabel_pump();
  }
  function kickPump() {
    if (pumpKicked) return;
    pumpKicked = true;
    cancelPumpWait();
    queueMicrotask(runPump);
  }
  document.addEventListener('visibilitychange', () => {
    // Hidden with a frame awaited: the turn goes to a timeout instead.
    if (document.hidden && pumpFrame) { cancelPumpWait(); pumpTimer = setTimeout(runPump, 0); }
  });
  function pumpDone(ms) {
    pumpIdle = true;
    // Events queued meanwhile: the next turn after the page has had its turn.
    if (queue.length > 0) { pumpKicked = true; yieldNow().then(runPump); return; }
    if (ms < FRAME_MS && !document.hidden) { pumpFrame = requestAnimationFrame((t) => { pumpFrame = 0; pumpInFrame(t); }); return; }
    // Timers count whole milliseconds: rounding up spares a wakeup before the due time.
    pumpTimer = setTimeout(runPump, Math.ceil(ms));
  }
  // A box's wait (forBox) ends early only when the box is answered: the clicks queued
  // meanwhile are the form's, for later.
  const yieldChannel = new MessageChannel();
  const yielded = [];
  yieldChannel.port1.onmessage = () => { const r = yielded.shift(); if (r) r(); };
  function yieldNow() { return new Promise((r) => { yielded.push(r); yieldChannel.port2.postMessage(0); }); }
  function wait(ms, forBox) {
    if (forBox ? answer !== -1 : queue.length > 0) return yieldNow();
    return new Promise((r) => {
      // Timers count whole milliseconds: rounding up spares a wakeup before the due time.
      const t = setTimeout(() => { waker = null; r(); }, Math.ceil(ms));
      waker = () => { clearTimeout(t); waker = null; r(); };
      wakerForBox = !!forBox;
    });
  }

  // --- the records in IndexedDB ----------------------------------------------------
  // Each file is kept as its exact bytes under its path. A save puts every changed
  // file in one transaction: the browser commits all of it or none, so a tab closed
  // in the middle of a save keeps the old record.
  const store = {
    db: null,
    known: new Map(),  // path -> Uint8Array as stored
    seen: new Map(),   // path -> the file node and its time when last compared
    pending: Promise.resolve(),
    holdNextSave: false,  // tests: keep the next save's transaction open
    saves: 0,
    open() {
      return new Promise((resolve) => {
        let req;
        try { req = indexedDB.open('zabel2', 1); } catch (e) { resolve(null); return; }
        req.onupgradeneeded = () => req.result.createObjectStore('files');
        req.onsuccess = () => { this.db = req.result; resolve(this.db); };
        req.onerror = () => resolve(null);
      });
    },
    readAll() {
      return new Promise((resolve) => {
        const out = new Map();
        if (!this.db) { resolve(out); return; }
        const tx = this.db.transaction('files', 'readonly');
        const req = tx.objectStore('files').openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (c) { out.set(c.key, new Uint8Array(c.value)); c.continue(); }
        };
        tx.oncomplete = () => resolve(out);
        tx.onerror = () => resolve(out);
      });
    },
    put(changed) {
      if (!this.db || changed.size === 0) return Promise.resolve();
      return new Promise((resolve) => {
        const tx = this.db.transaction('files', 'readwrite');
        const os = tx.objectStore('files');
        for (const [path, bytes] of changed) os.put(bytes, path);
        if (this.holdNextSave) {
          this.holdNextSave = false;
          // Keeps the transaction alive (and uncommitted) until the tab goes away.
          const spin = () => { os.get('/hold').onsuccess = spin; };
          spin();
          Zabel.saveHeld = true;
        }
        tx.oncomplete = () => {
          for (const [path, bytes] of changed) this.known.set(path, bytes);
          this.saves++;
          resolve();
        };
        tx.onerror = tx.onabort = () => resolve();
      });
    },
  };

  function persistRecords() {
    const FS = Module.FS;
    const changed = new Map();
    for (const path of RECORD_FILES) {
      const info = FS.analyzePath(path);
      if (!info.exists) continue;
      const node = info.object;
      const seen = store.seen.get(path);
      if (seen && seen.node === node && seen.time === node.timestamp && seen.size === node.usedBytes) continue;
      store.seen.set(path, { node, time: node.timestamp, size: node.usedBytes });
      const bytes = FS.readFile(path);
      const old = store.known.get(path);
      if (old && old.length === bytes.length && old.every((b, k) => b === bytes[k])) continue;
      changed.set(path, bytes);
    }
    if (changed.size) store.pending = store.pending.then(() => store.put(changed));
    return store.pending;
  }

  // --- the name edit: at most 10 bytes of the code page ------------------------------
  function cp932Bytes(s) {
    const n = lengthBytesUTF8(s) + 1;
    const p = Module._malloc(n);
    stringToUTF8(s, p, n);
    const r = Module._zabel_cp932_bytes(p);
    Module._free(p);
    return r;
  }
  function limitEntry(input) {
    // Drops what the code page cannot hold; over the limit, takes back the characters
    // just before the cursor (the ones typed or pasted last).
    let chars = Array.from(input.value);
    let cursor = Array.from(input.value.slice(0, input.selectionStart ?? input.value.length)).length;
    const kept = [];
    let keptCursor = cursor;
    chars.forEach((ch, k) => {
      const b = cp932Bytes(ch);
      if (b < 0) { if (k < cursor) keptCursor--; } else kept.push({ ch, b });
    });
    let bytes = kept.reduce((a, c) => a + c.b, 0);
    while (bytes > 10 && kept.length) {
      const at = keptCursor > 0 ? keptCursor : kept.length;
      bytes -= kept[at - 1].b;
      kept.splice(at - 1, 1);
      if (keptCursor >= at) keptCursor--;
    }
    const text = kept.map((c) => c.ch).join('');
    if (text !== input.value) {
      input.value = text;
      const pos = Array.from(text).slice(0, keptCursor).join('').length;
      input.setSelectionRange(pos, pos);
    }
  }
  function entryText() { return $('entry_l').value; }

  // --- the new-record box ----------------------------------------------------------
  // When it comes up the name field has the focus with its text selected, and the
  // first click into the untouched default name selects it all. When OK !!! hides it,
  // the focus goes to ＲｅＳＴＡＲＴ (which OK enables just after), not on to the next
  // control in the page.
  let selectOnClick = false;
  let focusToRestart = false;
  function setEnabled(i, on) {
    const n = el(i);
    if ('disabled' in n && n.tagName !== 'DIV') n.disabled = !on; else n.classList.toggle('disabled', !on);
    if (CTL[i] === 're' && on && focusToRestart) { focusToRestart = false; n.focus(); }
  }
  function setVisible(i, on) {
    const n = el(i);
    const hadFocus = CTL[i] === 'entry_box' && !on && n.contains(document.activeElement);
    n.hidden = !on;
    if (CTL[i] === 'entry_box' && on) {
      const input = $('entry_l');
      selectOnClick = true;
      input.focus();
      input.select();
    }
    if (hadFocus) { if ($('re').disabled) focusToRestart = true; else $('re').focus(); }
  }

  // --- the message log and the live region -----------------------------------------
  const log = [];
  function messageShown(text) {
    const shown = text.replace(/\r\n?/g, '\n');
    $('live').textContent = shown;
    if (Zabel.trace) Zabel.trace.push({ t: performance.now(), shown });
    log.push(shown);
    if (log.length > 1000) log.shift();
  }

  // The scale and the bar's layout: screen.js. The log and records windows: extras.js.

  // --- the message speed: the extras' choice, kept in the browser -------------------
  // The choices, the default and the stored value's key come from the settings rows
  // (the page's markup is written from them).
  function speedKey() { return `zabel2.${$('speed').dataset.key}`; }
  function applySpeed() {
    const select = $('speed');
    const kept = localStorage.getItem(speedKey());
    if (kept !== null && Array.from(select.options).some((o) => o.value === kept)) select.value = kept;
    if (Module.calledRun) Module._zabel_set_message_speed(parseInt(select.value, 10));
  }

  // --- import (records-io.js checks and asks first) -------------------------------
  let reloading = false;
  function importDone() {
    reloading = true;
    persistRecords().then(() => (Zabel.afterImport ? Zabel.afterImport() : location.reload()));
  }
  function notice(text) {
    $('notice').textContent = text;
    setTimeout(() => { if ($('notice').textContent === text) $('notice').textContent = ''; }, 5000);
  }

  // --- the window closes: the achievements are written when the page is hidden ------
  // When the page is unloaded for good (not kept in the back/forward cache), a record
  // whose new-record box is still open is stored first, under the name in the box.
  function pageHidden(leaving) {
    if (reloading || !Module.calledRun || !started) return;
    if (Module._zabel_close_now(leaving ? 1 : 0) !== 0) queueEvent(CLOSE_EVENT);
  }

  // --- the code page, for the page's own displays ------------------------------------
  let decoder = null;
  function cp932Decode(bytes) {
    if (!decoder) decoder = new TextDecoder('shift_jis');
    return decoder.decode(bytes);
  }

  // --- start-up -------------------------------------------------------------------
  let started = false;
  function lengthBytesUTF8(s) { return Module.lengthBytesUTF8(s); }
  function stringToUTF8(s, p, n) { return Module.stringToUTF8(s, p, n); }

  function wireControls() {
    for (const name of window.ZabelForm.clickable) {
      const i = CTL.indexOf(name);
      $(name).addEventListener('click', () => queueEvent(i));
    }
    document.addEventListener('keydown', gameKey);
    $('entry_l').addEventListener('input', (e) => { selectOnClick = false; if (!e.isComposing) limitEntry(e.target); });
    // The browser places the caret after the click's own handlers: the press that
    // would place it selects instead.
    $('entry_l').addEventListener('mousedown', (e) => {
      if (!selectOnClick || e.button !== 0) return;
      e.preventDefault();
      e.target.focus();
      e.target.select();
    });
    // Enter anywhere in the new-record box presses OK !!! while it can be clicked.
    $('entry_box').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.isComposing || e.ctrlKey || e.altKey || e.metaKey) return;
      e.preventDefault();
      if (!e.repeat && !$('Button2').disabled) $('Button2').click();
    });
    // A key held down presses a button once: its repeats press nothing.
    $('form').addEventListener('keydown', (e) => { if (e.repeat && (e.key === 'Enter' || e.key === ' ')) e.preventDefault(); }, true);
    $('entry_l').addEventListener('compositionend', (e) => limitEntry(e.target));
    $('box-yes').addEventListener('click', () => answerBox(0));
    $('box-no').addEventListener('click', () => answerBox(1));
    $('box-ok').addEventListener('click', () => answerBox(3));
    $('box-close').addEventListener('click', () => answerBox(+$('box').dataset.kind === 0 ? 2 : 3));
    $('box').addEventListener('cancel', (e) => {
      e.preventDefault();  // Escape answers No (or OK), the box's own way
      answerBox(+$('box').dataset.kind === 0 ? 1 : 3);
    });
    $('box').addEventListener('keydown', (e) => {
      if (+$('box').dataset.kind !== 0 || e.ctrlKey || e.metaKey) return;
      if (e.key === 'y' || e.key === 'Y') { e.preventDefault(); answerBox(0); }
      if (e.key === 'n' || e.key === 'N') { e.preventDefault(); answerBox(1); }
    });
    $('mute').addEventListener('click', () => setMuted(!muted()));
    $('zoom').addEventListener('change', () => { localStorage.setItem('zabel2.zoom', $('zoom').value); Zabel.layout(); });
    $('speed').addEventListener('change', () => { localStorage.setItem(speedKey(), $('speed').value); applySpeed(); });
    for (const d of document.querySelectorAll('dialog.extra')) {
      d.querySelector('.close').addEventListener('click', () => d.close());
    }
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') pageHidden(false); });
    window.addEventListener('pagehide', (e) => pageHidden(!e.persisted));
  }

  // The game keys of the menu rows (form.js), as on the desktop: a key alone clicks its
  // button while a click can reach it (shown, enabled, not covered: the shop lies under
  // the training button) and queues like a click; a held key plays once. Typing in the
  // name box and the question box keep their keys; the panels take the game's keys, as
  // the desktop's windows of the menu do. The help's key opens the help.
  function reachable(b) {
    if (!b || b.hidden || b.disabled || !b.getClientRects().length) return false;
    const r = b.getBoundingClientRect();
    const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return !!top && b.contains(top);
  }
  function gameKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
    if ($('box').open) return;
    if (e.target.closest && e.target.closest('input, textarea, select')) return;
    if (e.key === window.ZabelForm.helpKey) {
      e.preventDefault();
      if (!e.repeat) $('help-open').click();
      return;
    }
    const i = window.ZabelForm.gameKeys[e.key.length === 1 ? e.key.toUpperCase() : e.key];
    if (i === undefined) return;
    e.preventDefault();
    if (e.repeat || !reachable(el(i))) return;
    queueEvent(i);
  }

  // The buttons' 24 x 24 pictures: the bottom-left colour is see-through, the way
  // bitmap buttons have always treated their glyphs.
  async function buttonPictures() {
    await Promise.all(Array.from(document.querySelectorAll('img[data-icon]')).map(async (img) => {
      try {
        const bmp = await createImageBitmap(await (await fetch(`icons/${img.dataset.icon}.bmp`)).blob());
        const c = document.createElement('canvas');
        c.width = bmp.width;
        c.height = bmp.height;
        const x = c.getContext('2d');
        x.drawImage(bmp, 0, 0);
        const d = x.getImageData(0, 0, c.width, c.height);
        const k = (c.height - 1) * c.width * 4;
        const [r, g, b] = [d.data[k], d.data[k + 1], d.data[k + 2]];
        for (let p = 0; p < d.data.length; p += 4) {
          if (d.data[p] === r && d.data[p + 1] === g && d.data[p + 2] === b) d.data[p + 3] = 0;
        }
        x.putImageData(d, 0, 0);
        img.src = c.toDataURL();
      } catch (e) { /* the button goes without its picture */ }
    }));
  }

  async function start() {
    const FS = Module.FS;
    await store.open();
    const saved = await store.readAll();
    for (const [path, bytes] of saved) {
      if (!RECORD_FILES.includes(path)) continue;
      FS.writeFile(path, bytes);
      store.known.set(path, bytes);
    }
    for (const path of RECORD_FILES) {
      if (!store.known.has(path) && FS.analyzePath(path).exists) store.known.set(path, FS.readFile(path));
    }
    cgCtx = $('cg').getContext('2d');
    cgCtx.imageSmoothingEnabled = false;
    const fonts = document.fonts ? Promise.all(['16px "Zabel PMincho"', 'bold 16px "Zabel Gothic"', 'bold 13px "Zabel PGothic"']
      .map((f) => document.fonts.load(f).catch(() => null))) : Promise.resolve();
    setUpAudio(FS);
    buttonPictures();
    await Promise.all([decodePictures(FS), fonts]);
    setMuted(muted());
    Zabel.layout();
    started = true;
    $('re').focus();
    Module.callMain([]);
    applySpeed();  // the form is made first thing in main, before its first wait
  }

  window.Zabel = {
    CTL, setCaption, captionChanged, gaugeWidth, shareState: (p) => { shared = p >> 2; },
    setMessageColour: (c) => { el(0).style.color = css(c); },
    setGauge, setGaugeColours,
    setEnabled, setVisible,
    placeEntryBox: () => { const b = $('entry_box'); b.style.left = '0px'; b.style.top = '0px'; },
    loadPicture, setStretch: (on) => { cg.stretch = on; paintCg(); }, titleFrame, blackFrame,
    playWave, openBox, boxAnswered, entryText, messageShown, nextEvent, queueEvent, sleep, wait, pumpDone,
    pictures, persistRecords, notice, RECORD_FILES, IMPORT_EVENT, setReloading: (on) => { reloading = on; }, isBusy: () => sharedWord(0, 1) !== 0, queueLength: () => queue.length, importDone, setRefreshRunning,
    cp932Decode, cp932Bytes, wrapTokens, wrapLabel, labelText, parseTokens, SoundQueue, store, log,
    sound: () => audio, trace: null, scale: 1, setMuted, ticks: { get 2() { return sharedWord(1, 0); }, get 3() { return sharedWord(2, 0); } },
    // The reveal's waits as the form asked them (count and milliseconds), whatever time passed.
    waitsAsked: { get count() { return sharedWord(3, 0); }, get ms() { return sharedWord(4, 0); } },
    // The clicks that reached their handler: one turn each, whatever days it took.
    get clicksHandled() { return sharedWord(5, 0); },
    timeScale: 1,
  };

  const scale = parseFloat(new URLSearchParams(location.search).get('timescale'));
  if (scale > 0 && scale <= 1) Zabel.timeScale = scale;

  window.Module = {
    noInitialRun: true,
    onRuntimeInitialized: () => { start(); },
    print: (s) => console.log(s),
    printErr: (s) => console.warn(s),
  };

  wireControls();  // the script comes after the page's controls
})();
