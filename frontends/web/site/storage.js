// What the page keeps in the browser: the record files in IndexedDB, read back at
// start-up and each changed one saved after the form has written it; the journal, where
// a page that is going away keeps what its last saves may not have stored; the lock
// that lets one tab play; and the settings, one INI text in localStorage read and
// written by the game's own codec. All of it under names of the site's own path.
'use strict';

(() => {
  const RECORD_FILES = ['/game/dat/my.dat', '/game/dat/ex.dat', '/game/結果.txt', '/game/dat/history.dat'];
  // The kept replays: the session keeps the last runs as small files of this folder and
  // lets the oldest go; the store mirrors the folder, file by file.
  const REPLAY_DIR = '/game/dat/replays';
  const isReplay = (path) => path.startsWith(`${REPLAY_DIR}/`) && !path.slice(REPLAY_DIR.length + 1).includes('/');
  const isKept = (path) => RECORD_FILES.includes(path) || isReplay(path);
  // The files the store keeps now: the record files and the replays the folder holds.
  function keptFiles() {
    const FS = Module.FS;
    const out = RECORD_FILES.slice();
    if (FS.analyzePath(REPLAY_DIR).exists) {
      for (const name of FS.readdir(REPLAY_DIR)) {
        const path = `${REPLAY_DIR}/${name}`;
        if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) out.push(path);
      }
    }
    return out;
  }
  // Writes a kept file into the game's file system (the replays' folder made first).
  function restoreFile(path, bytes) {
    const FS = Module.FS;
    if (isReplay(path) && !FS.analyzePath(REPLAY_DIR).exists) FS.mkdirTree(REPLAY_DIR);
    FS.writeFile(path, bytes);
  }

  // --- the site's own names --------------------------------------------------------
  // Two builds on one host (/games/zabel/ and /games/zabel-beta/) share the browser's
  // storage of that host: each keeps its records under a name of its own path. The
  // build at the root of a host keeps the names every build used before.
  const SCOPE = new URL('.', location.href).pathname;
  const AT_ROOT = SCOPE === '/';
  const LEGACY_DB = 'zabel2';
  const DB_NAME = AT_ROOT ? LEGACY_DB : `zabel2:${SCOPE}`;
  const scopedKey = (k) => (AT_ROOT ? `zabel2.${k}` : `zabel2:${SCOPE}.${k}`);
  const JOURNAL_KEY = scopedKey('journal');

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
    async open() {
      const { db, created } = await openDb(DB_NAME);
      this.db = db;
      // A build under a path of its own, new here: it starts from the records that
      // every build of this host kept under the old name (which stay as they are).
      if (db && created && !AT_ROOT && await legacyExists()) {
        const { db: old } = await openDb(LEGACY_DB);
        if (old) {
          const files = await this.readAll(old);
          old.close();
          if (files.size) await this.put(files);
        }
      }
      return this.db;
    },
    readAll(db = this.db) {
      return new Promise((resolve) => {
        const out = new Map();
        if (!db) { resolve(out); return; }
        const tx = db.transaction('files', 'readonly');
        const req = tx.objectStore('files').openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (c) { out.set(c.key, new Uint8Array(c.value)); c.continue(); }
        };
        tx.oncomplete = () => resolve(out);
        tx.onerror = () => resolve(out);
      });
    },
    // Stores the `changed` files and drops the `removed` ones (a replay let go), in one
    // transaction.
    put(changed, removed = []) {
      if (!this.db || (changed.size === 0 && removed.length === 0)) return Promise.resolve();
      return new Promise((resolve) => {
        const tx = this.db.transaction('files', 'readwrite');
        const os = tx.objectStore('files');
        for (const [path, bytes] of changed) os.put(bytes, path);
        for (const path of removed) os.delete(path);
        if (this.holdNextSave) {
          this.holdNextSave = false;
          // Keeps the transaction alive (and uncommitted) until the tab goes away.
          const spin = () => { os.get('/hold').onsuccess = spin; };
          spin();
          Zabel.saveHeld = true;
        }
        tx.oncomplete = () => {
          for (const [path, bytes] of changed) this.known.set(path, bytes);
          for (const path of removed) this.known.delete(path);
          this.saves++;
          if (localStorage.getItem(JOURNAL_KEY) !== null) writeJournal();
          resolve();
        };
        tx.onerror = tx.onabort = () => resolve();
      });
    },
  };

  // Opens (or makes) a database of the records: { db, created }; db null when the
  // browser keeps none (a private window of some browsers).
  function openDb(name) {
    return new Promise((resolve) => {
      let req;
      let created = false;
      try { req = indexedDB.open(name, 1); } catch (e) { resolve({ db: null, created }); return; }
      req.onupgradeneeded = () => { created = true; req.result.createObjectStore('files'); };
      req.onsuccess = () => resolve({ db: req.result, created });
      req.onerror = () => resolve({ db: null, created });
    });
  }
  async function legacyExists() {
    if (!indexedDB.databases) return true;  // opening it is the only way to know
    try { return (await indexedDB.databases()).some((d) => d.name === LEGACY_DB); } catch (e) { return false; }
  }

  // --- the journal ---------------------------------------------------------------------
  // A page that is going away (a reload, a closed tab) cannot count on a transaction
  // it starts then: the browser may end the page before it commits. When its close has
  // stored a record that waited for its name, localStorage, which is written at once,
  // gets the files that differ from what the store holds too, and the next start
  // stores them (after its reads, before the form reads anything).
  // The journal lives only until the store holds it all: every save that completes
  // writes it again with what still differs, or removes it.
  const toBase64 = (bytes) => {
    let s = '';
    for (let k = 0; k < bytes.length; k += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
    return btoa(s);
  };
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const same = (a, b) => !!a && !!b && a.length === b.length && a.every((x, k) => x === b[k]);

  function unstoredFiles() {
    const FS = Module.FS;
    const out = new Map();
    for (const path of keptFiles()) {
      if (!FS.analyzePath(path).exists) continue;
      const bytes = FS.readFile(path);
      if (!same(bytes, store.known.get(path))) out.set(path, bytes);
    }
    return out;
  }
  function writeJournal() {
    if (!window.Module || !Module.FS) return;
    const files = unstoredFiles();
    try {
      if (!files.size) { localStorage.removeItem(JOURNAL_KEY); return; }
      const text = {};
      for (const [path, bytes] of files) text[path] = toBase64(bytes);
      localStorage.setItem(JOURNAL_KEY, JSON.stringify({ files: text }));
    } catch (e) {
      // No room or no localStorage: the transaction already started is all there is.
    }
  }
  function readJournal() {
    const out = new Map();
    try {
      const j = JSON.parse(localStorage.getItem(JOURNAL_KEY) || 'null');
      for (const [path, text] of Object.entries((j && j.files) || {})) {
        if (isKept(path)) out.set(path, fromBase64(text));
      }
    } catch (e) {
      // A journal that cannot be read holds nothing to keep.
    }
    return out;
  }
  function dropJournal() { try { localStorage.removeItem(JOURNAL_KEY); } catch (e) { /* none */ } }

  function persistRecords() {
    const FS = Module.FS;
    const changed = new Map();
    const kept = keptFiles();
    for (const path of kept) {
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
    // A replay the session let go (the oldest past the last runs kept, or one the player
    // removed) leaves the store too.
    const removed = [];
    for (const path of store.known.keys()) {
      if (isReplay(path) && !kept.includes(path)) { removed.push(path); store.seen.delete(path); }
    }
    if (changed.size || removed.length) store.pending = store.pending.then(() => store.put(changed, removed));
    return store.pending;
  }

  // --- one tab plays ---------------------------------------------------------------------
  // Two tabs each with a copy of the records would each save over the other's. So one
  // tab holds the records (a Web Lock named after the site's path, held while the page
  // lives) and plays; another says so and waits. Asked to play there, it tells the
  // holder, which closes as a page going away does, waits for the store, lets go and
  // reloads (to say the same itself); the lock comes to the tab that asked, which then
  // reads the records the first one saved.
  const LOCK = `zabel2-records:${SCOPE}`;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  let letGo = null;
  let handingOver = false;
  const holdUntilLetGo = () => new Promise((r) => { letGo = r; });

  function elsewhereLine() {
    let line = document.getElementById('elsewhere');
    if (line) return line;
    line = document.createElement('span');
    line.id = 'elsewhere';
    line.setAttribute('role', 'status');
    const text = document.createElement('span');
    text.id = 'elsewhere-text';
    const here = document.createElement('button');
    here.type = 'button';
    here.id = 'play-here';
    here.textContent = 'ここで遊ぶ';
    line.append(text, ' ', here);
    document.getElementById('notice').before(line);
    return line;
  }

  // Resolves once this tab holds the records.
  function claimRecords() {
    if (!navigator.locks) return Promise.resolve();  // no Web Locks outside a secure context
    return new Promise((resolve) => {
      // While another tab holds the records, this one has none to export or replace.
      const recordButtons = (on) => { for (const id of ['export', 'import']) document.getElementById(id).disabled = !on; };
      const take = () => { recordButtons(true); resolve(); return holdUntilLetGo(); };
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (lock) return take();
        recordButtons(false);
        const line = elsewhereLine();
        document.getElementById('elsewhere-text').textContent = 'このゲームは別のタブで遊んでいます。';
        const here = document.getElementById('play-here');
        here.addEventListener('click', () => {
          here.disabled = true;
          document.getElementById('elsewhere-text').textContent = '別のタブの記録を保存しています…';
          navigator.locks.request(LOCK, () => { line.remove(); return take(); });
          if (channel) channel.postMessage('hand-over');
        }, { once: true });
        return undefined;
      });
    });
  }

  if (channel) {
    channel.onmessage = async (e) => {
      if (e.data !== 'hand-over' || !letGo || handingOver) return;
      handingOver = true;
      await Zabel.leaveRecords();  // zabel.js: the close, then the store
      const done = letGo;
      letGo = null;
      done();
      location.reload();
    };
  }

  // --- the settings ------------------------------------------------------------------
  // The page keeps its settings as the desktop keeps settings.ini: one INI text, read
  // and written by the game's own codec (zabel_settings_read/_write), under one key of
  // the site's path. Each row of ZabelForm.settings (written from the settings rows)
  // has one control, which one function per kind keeps in step; the scripts that act
  // on a setting listen for it (Zabel.settings.on). A value the text does not hold is
  // the row's default, or the one a script asks for (the reduced flashing follows the
  // system's reduced motion until the player chooses).
  const SETTINGS_KEY = scopedKey('settings');
  const ROWS = window.ZabelForm.settings;
  const rowOf = (key) => ROWS.find((r) => r.key === key);
  const kept = {};        // key -> value, as the text holds them
  const fallbacks = {};   // key -> () => value, for a value the text does not hold
  const listeners = {};   // key -> [fn(value)]
  const pending = {};     // chosen before the game's codec was there
  let text = null;        // null until the codec has read it

  // The game's codec comes with its runtime, which may load after the page's first
  // paint (a slow network). Until then a choice (the zoom above all, which the first
  // paint lays out) is read from the same kept text by a plain look at its lines,
  // "[group]" and "name=value", taking only a value among the row's own; the codec's
  // reading replaces every one of them.
  const early = {};
  try {
    let group = '';
    for (const line of (localStorage.getItem(SETTINGS_KEY) || '').split(/\r\n|\r|\n/)) {
      const head = /^\[(.*)\]$/.exec(line.trim());
      if (head) { group = head[1]; continue; }
      const pair = /^([^=]+)=(-?\d+)$/.exec(line.trim());
      const row = pair && rowOf(`${group}/${pair[1].trim()}`);
      if (row && row.kind === 'choice' && row.choices.some((c) => c[0] === +pair[2])) early[row.key] = +pair[2];
    }
  } catch (e) { /* no storage: the defaults */ }

  const setting = (key) => {
    if (key in kept) return kept[key];
    if (text === null && key in early) return early[key];
    if (fallbacks[key]) return fallbacks[key]();
    return rowOf(key).byDefault;
  };
  // The game's codec, once its runtime is there: the text's values, and the text with
  // one value set.
  function withStrings(strings, fn) {
    const ptrs = strings.map((str) => {
      const n = Module.lengthBytesUTF8(str) + 1;
      const p = Module._malloc(n);
      Module.stringToUTF8(str, p, n);
      return p;
    });
    try { return Module.UTF8ToString(fn(...ptrs)); } finally { ptrs.forEach((p) => Module._free(p)); }
  }
  const codec = {
    read: (t) => JSON.parse(withStrings([t], (p) => Module._zabel_settings_read(p))),
    write: (t, key, value) => withStrings([t, key], (p, k) => Module._zabel_settings_write(p, k, value)),
  };

  // Reads the kept text (the first start: the old keys), once the runtime is there;
  // what was chosen before goes into it, and every control and listener learns its value.
  function readSettings() {
    let stored = null;
    try { stored = localStorage.getItem(SETTINGS_KEY); } catch (e) { /* no storage: the defaults */ }
    text = stored === null ? legacySettings() : stored;
    Object.assign(kept, codec.read(text));
    for (const [key, value] of Object.entries(pending)) putSetting(key, value);
    if (stored === null || Object.keys(pending).length) saveSettings();
    for (const row of ROWS) { showSetting(row); tell(row.key); }
  }

  // The settings of the builds before one text held them, each under a key of its own
  // (zabel2.calm, zabel2.zoom, zabel2.mute and the speed's zabel2.<row key>): read once
  // into the text. The build at the host's root owns those keys and drops them; a build
  // under a path of its own leaves them to the others, as it leaves the old records.
  function legacySettings() {
    const old = [
      ['zabel2.zoom', 'display/zoom', (v) => (v === 'auto' ? 0 : parseInt(v, 10))],
      ['zabel2.mute', 'sound/enabled', (v) => (v === '1' ? 0 : v === '0' ? 1 : NaN)],
      ['zabel2.calm', 'display/reducedFlashing', (v) => (v === '1' ? 1 : v === '0' ? 0 : NaN)],
      ['zabel2.display/messageSpeed', 'display/messageSpeed', (v) => parseInt(v, 10)],
    ];
    let t = '';
    try {
      for (const [oldKey, key, value] of old) {
        const v = localStorage.getItem(oldKey);
        if (v === null) continue;
        if (rowOf(key) && Number.isInteger(value(v))) t = codec.write(t, key, value(v));
        if (AT_ROOT) localStorage.removeItem(oldKey);
      }
    } catch (e) {
      // No storage: nothing was kept.
    }
    return t;
  }
  function saveSettings() {
    try { localStorage.setItem(SETTINGS_KEY, text); } catch (e) { /* no room: kept while the page lives */ }
  }
  function putSetting(key, value) {
    text = codec.write(text, key, value);
    Object.keys(kept).forEach((k) => delete kept[k]);
    Object.assign(kept, codec.read(text));
  }
  function tell(key) { for (const fn of listeners[key] || []) fn(setting(key)); }

  // A control's value was chosen by the player.
  function chooseSetting(key, value) {
    if (text === null) { pending[key] = value; kept[key] = value; } else { putSetting(key, value); saveSettings(); }
    showSetting(rowOf(key));
    tell(key);
  }

  // The hooks of the two kinds: a switch (a check box, or a button pressed while the
  // switch is off) and a choice (a select of the row's values).
  function showSetting(row) {
    const el = document.getElementById(row.id);
    const value = setting(row.key);
    if (row.kind === 'choice') { el.value = String(value); return; }
    if (!row.button) { el.checked = !!value; return; }
    const choice = row.choices.find((c) => c[0] === value);
    el.setAttribute('aria-pressed', value ? 'false' : 'true');
    el.textContent = `${row.button}: ${choice ? choice[1] : ''}`;
  }
  function wireSetting(row) {
    const el = document.getElementById(row.id);
    if (row.kind === 'choice') el.addEventListener('change', () => chooseSetting(row.key, parseInt(el.value, 10)));
    else if (row.button) el.addEventListener('click', () => chooseSetting(row.key, setting(row.key) ? 0 : 1));
    else el.addEventListener('change', () => chooseSetting(row.key, el.checked ? 1 : 0));
  }
  for (const row of ROWS) wireSetting(row);
  for (const key of Object.keys(early)) showSetting(rowOf(key));  // the early choices show at once too

  const settings = {
    get: setting,
    choose: chooseSetting,
    // `fn(value)` whenever the setting changes, and once the text has been read.
    on(key, fn) { (listeners[key] = listeners[key] || []).push(fn); },
    // The value of a setting the text does not hold, asked each time; returns what to
    // call when that value changed (the control shows it, the listeners hear it).
    fallback(key, fn) { fallbacks[key] = fn; showSetting(rowOf(key)); return () => { showSetting(rowOf(key)); tell(key); }; },
    read: readSettings,
    KEY: SETTINGS_KEY,
  };

  // --- a page over plain HTTP ------------------------------------------------------------
  // Without a secure context (HTTP from a host name) the browser keeps no service worker
  // and offers no install: the game plays, but only while the host answers.
  if (!window.isSecureContext && location.protocol !== 'file:') {
    const line = document.createElement('span');
    line.id = 'insecure';
    line.textContent = 'オフラインで遊ぶことと、アプリとしてのインストールには HTTPS が必要です';
    document.getElementById('notice').before(line);
  }

  Object.assign(window.Zabel = window.Zabel || {}, {
    claimRecords,
    settings,
    RECORD_FILES, REPLAY_DIR, isKept, restoreFile, store, persistRecords, writeJournal, readJournal, dropJournal, scopedKey, SCOPE, DB_NAME,
  });
})();
