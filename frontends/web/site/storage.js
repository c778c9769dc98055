// The records in the browser's IndexedDB: the record files read back at start-up and
// each changed one saved after the form has written it.
'use strict';

(() => {
  const RECORD_FILES = ['/game/dat/my.dat', '/game/dat/ex.dat', '/game/結果.txt', '/game/dat/history.dat'];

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

  Object.assign(window.Zabel = window.Zabel || {}, {
    RECORD_FILES, store, persistRecords,
  });
})();
