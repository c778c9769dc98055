// The page side of the browser edition: the form's controls, its event queue and the
// waits, the name edit and the new-record box, the message log's live region and the
// start-up. The form in C++ (frontends/web/src/WebForm.cpp) drives it through the functions of
// window.Zabel; the page hands clicks back through its event queue. The page's other
// jobs are scripts of their own, loaded before this one (index.html): labels.js (the
// labels, their wrap and the code page), pictures.js, sound.js, boxes.js and
// storage.js (the records in IndexedDB, the one tab that plays, the settings); after
// it, thumbs.js, screen.js, extras.js, records-io.js.
'use strict';

(() => {
  // The controls, in the order of the form's control list (GameWindow's Ctl).
  // (form.js, written from the control table when the page is built).
  const CTL = window.ZabelForm.controls;
  const CLOSE_EVENT = 1000;
  const IMPORT_EVENT = 1002;

  const $ = (id) => document.getElementById(id);
  // What the scripts before this one give the form (see their files).
  const { el, answerBox, boxHasAnswer, pumpInFrame, cancelPumpInFrame, titleDrawnInTurn, store, RECORD_FILES,
    persistRecords, setUpAudio, setUpCanvas, buttonPictures, decodePictures } = window.Zabel;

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
  // A turn due within a screen refresh waits for a refresh, and that turn runs every
  // tick due by then, in order (the title's 5 ms ticks: three or four a refresh): the
  // page wakes once a refresh, not once a tick. A hidden tab gets no animation frames:
  // its turns wait in timeouts.
  const FRAME_MS = 1000 / 60;
  let pumpIdle = false;
  let pumpTimer = 0;
  let pumpFrame = 0;
  let pumpKicked = false;
  function cancelPumpWait() {
    if (pumpTimer) { clearTimeout(pumpTimer); pumpTimer = 0; }
    if (pumpFrame) { cancelPumpInFrame(); pumpFrame = 0; }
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
    if (ms < FRAME_MS) {
      // The title draws a frame a tick: its turns go with the screen's frames. Other
      // ticks due sooner than a refresh (the game's 10 ms refresh, whose captions are
      // painted ten times a second) wait for a refresh interval in a timeout, which
      // wakes the page without making it render a frame.
      const title = titleDrawnInTurn();
      if (title && !document.hidden) { pumpFrame = 1; pumpInFrame(); return; }
      ms = FRAME_MS;
    }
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
    if (forBox ? boxHasAnswer() : queue.length > 0) return yieldNow();
    return new Promise((r) => {
      // Timers count whole milliseconds: rounding up spares a wakeup before the due time.
      const t = setTimeout(() => { waker = null; r(); }, Math.ceil(ms));
      waker = () => { clearTimeout(t); waker = null; r(); };
      wakerForBox = !!forBox;
    });
  }

  // --- the name edit: at most 10 bytes of the code page ------------------------------
  // The bytes of one character in the name; -1 for one a name cannot hold (one the code
  // page lacks or drops, a control character, a line break): the game's own rule.
  function nameBytes(ch) {
    const n = Module.lengthBytesUTF8(ch) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(ch, p, n);
    const r = Module._zabel_name_bytes(p);
    Module._free(p);
    return r;
  }
  function limitEntry(input) {
    // Drops what a name cannot hold; over the limit, takes back the characters just
    // before the cursor (the ones typed or pasted last).
    let chars = Array.from(input.value);
    let cursor = Array.from(input.value.slice(0, input.selectionStart ?? input.value.length)).length;
    const kept = [];
    let keptCursor = cursor;
    chars.forEach((ch, k) => {
      const b = nameBytes(ch);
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

  // --- the live region ----------------------------------------------------------------
  // A message shown whole is announced once. The message log is the session's: an open
  // log panel draws its new entries now (extras.js). Zabel.trace, Zabel.log and
  // Zabel.rawLog (the texts with their own line breaks) are the tests' own records, kept
  // only while a test has set them to an array.
  function messageShown(text) {
    const shown = text.replace(/\r\n?/g, '\n');
    $('live').textContent = shown;
    if (Zabel.trace) Zabel.trace.push({ t: performance.now(), shown });
    if (Zabel.log) Zabel.log.push(shown);
    if (Zabel.rawLog) Zabel.rawLog.push(text);
    if (Zabel.follow) Zabel.follow();
  }

  // The scale and the bar's layout: screen.js. The log and records windows: extras.js.

  // --- the message speed: a settings row (storage.js keeps it and its select) -------
  const SPEED = 'display/messageSpeed';
  function applySpeed() {
    if (Module.calledRun) Module._zabel_set_message_speed(Zabel.settings.get(SPEED));
  }
  Zabel.settings.on(SPEED, applySpeed);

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
  // A record stored by the close of a page on its way out also goes to the journal
  // (storage.js), which such a page can still write: the transaction it starts may
  // never commit. (Any other save cut short keeps the record before it, whole.)
  function pageHidden(leaving) {
    if (reloading || !Module.calledRun || !started) return;
    const recordWaiting = leaving && !$('entry_box').hidden;
    // Not closed (a handler runs, or the close failed): the loop runs it again as an
    // event, once the handler is over or the page is back.
    if (Module._zabel_close_now(leaving ? 1 : 0) !== 0) queueEvent(CLOSE_EVENT);
    if (recordWaiting && $('entry_box').hidden) Zabel.writeJournal();
  }
  // The records go to another tab: the close as a page going away (once no action
  // runs: an open question waits for its answer), every save stored, and nothing
  // written after.
  async function leaveRecords() {
    if (Module.calledRun && started) {
      while (Module._zabel_close_now(1) !== 0) await new Promise((r) => setTimeout(r, 50));
    }
    reloading = true;
    await persistRecords();
    await store.pending;
  }

  // --- start-up -------------------------------------------------------------------
  let started = false;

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
    // A line break pasted or typed goes in as it is, to be dropped with the other
    // control characters: the browser's own insertion would turn it into a blank, which
    // the desktop's field does not make.
    const insertAsIs = (e, text) => {
      if (!text || !/[\r\n]/.test(text)) return;
      e.preventDefault();
      const input = $('entry_l');
      input.setRangeText(text, input.selectionStart, input.selectionEnd, 'end');
      selectOnClick = false;
      limitEntry(input);
    };
    $('entry_l').addEventListener('paste', (e) => insertAsIs(e, e.clipboardData && e.clipboardData.getData('text/plain')));
    $('entry_l').addEventListener('beforeinput', (e) => {
      if (e.cancelable && (e.inputType === 'insertText' || e.inputType === 'insertReplacementText')) insertAsIs(e, e.data);
    });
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
    for (const d of document.querySelectorAll('dialog.extra')) {
      d.querySelector('.close').addEventListener('click', () => d.close());
    }
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') pageHidden(false); });
    window.addEventListener('pagehide', (e) => pageHidden(!e.persisted));
  }

  // The game keys of the menu rows (form.js), as on the desktop: a key alone clicks its
  // button while a click can reach it and queues like a click; a held key plays once.
  // Typing in the name box and the question box keep their keys; the panels take the
  // game's keys, as the desktop's windows of the menu do. The help's key opens the help.
  // Whether a click can reach a button is the session's to say, from the form's state
  // (shown, enabled, not covered: the shop lies under the training button), as for the
  // desktop's menu. The page adds what only it can see: the button is laid out, and
  // nothing the page put over the game area (a panel, the menu) takes the click at its
  // centre.
  function reachable(b) {
    const i = b ? CTL.indexOf(b.id) : -1;
    if (i < 0 || !Module.calledRun || Zabel.playingBack || Module._zabel_reachable(i) !== 1) return false;
    if (b.hidden || b.disabled || !b.getClientRects().length) return false;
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

  async function start() {
    const FS = Module.FS;
    Zabel.settings.read();  // the game's codec reads them: its runtime is there now
    await Zabel.claimRecords();
    await store.open();
    const saved = await store.readAll();
    for (const [path, bytes] of saved) {
      if (!Zabel.isKept(path)) continue;
      Zabel.restoreFile(path, bytes);
      store.known.set(path, bytes);
    }
    for (const path of RECORD_FILES) {
      if (!store.known.has(path) && FS.analyzePath(path).exists) store.known.set(path, FS.readFile(path));
    }
    // What the last page wrote on its way out and the store may not have kept: the
    // game reads it, and the store keeps it now.
    const journal = Zabel.readJournal();
    for (const [path, bytes] of journal) Zabel.restoreFile(path, bytes);
    if (journal.size) persistRecords();
    setUpCanvas();
    const fonts = document.fonts ? Promise.all(['16px "Zabel PMincho"', 'bold 16px "Zabel Gothic"', 'bold 13px "Zabel PGothic"']
      .map((f) => document.fonts.load(f).catch(() => null))) : Promise.resolve();
    setUpAudio(FS);
    buttonPictures();
    await Promise.all([decodePictures(FS), fonts]);
    Zabel.layout();
    started = true;
    $('re').focus();
    Module.callMain([]);
    applySpeed();  // the form is made first thing in main, before its first wait
  }

  Object.assign(window.Zabel, {
    CTL, shareState: (p) => { shared = p >> 2; },
    setEnabled, setVisible,
    placeEntryBox: () => { const b = $('entry_box'); b.style.left = '0px'; b.style.top = '0px'; },
    entryText, messageShown, nextEvent, queueEvent, sleep, wait, pumpDone, wake, runPump, reachable, leaveRecords,
    notice, IMPORT_EVENT, setReloading: (on) => { reloading = on; }, isBusy: () => sharedWord(0, 1) !== 0, queueLength: () => queue.length, importDone,
    trace: null, scale: 1, ticks: { get 2() { return sharedWord(1, 0); }, get 3() { return sharedWord(2, 0); } },
    // The reveal's waits as the form asked them (count and milliseconds), whatever time passed.
    waitsAsked: { get count() { return sharedWord(3, 0); }, get ms() { return sharedWord(4, 0); } },
    timeScale: 1,
  });
  // The clicks that reached their handler: one turn each, whatever days it took.
  Object.defineProperty(window.Zabel, 'clicksHandled', { get: () => sharedWord(5, 0) });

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

