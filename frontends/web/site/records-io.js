// The records between the browser and files: export as one zip (made with fflate,
// vendored from the npm registry), import of that zip or of the files themselves.
// Before anything is replaced, each imported file is checked to be a whole record by
// the records layer's own check (zabel_check_record); a damaged file is refused with
// what is wrong and nothing changes. The page then asks, and keeps the records it
// replaces for one undo (in the browser's store, so the undo outlives the reload that
// an import makes).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const KINDS = { 'my.dat': 0, 'ex.dat': 1, 'history.dat': 2 };
  const UNDO_KEY = '/undo';
  const IMPORTED_FLAG = 'zabel2.imported';

  // --- a modal box of the page's own (the form's box belongs to the game) --------------
  const dlg = document.createElement('dialog');
  dlg.id = 'io-box';
  dlg.setAttribute('aria-labelledby', 'io-caption');
  dlg.setAttribute('aria-describedby', 'io-text');
  dlg.innerHTML = '<div class="titlebar"><span id="io-caption">記録</span></div>'
    + '<div class="body"><p id="io-text"></p></div><div class="buttons"></div>';
  document.body.appendChild(dlg);
  let settle = null;
  // Shows `text` with `buttons` ([label, value] pairs, the first the default); resolves
  // with the value of the button pressed (Escape: the last one's).
  function ask(caption, text, buttons) {
    $('io-caption').textContent = caption;
    $('io-text').textContent = text;
    const row = dlg.querySelector('.buttons');
    row.textContent = '';
    return new Promise((resolve) => {
      settle = (v) => { settle = null; dlg.close(); resolve(v); };
      for (const [label, value] of buttons) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.dataset.value = value;
        b.addEventListener('click', () => settle && settle(value));
        row.appendChild(b);
      }
      dlg.showModal();
      row.firstElementChild.focus();
    });
  }
  dlg.addEventListener('cancel', (e) => {
    e.preventDefault();
    const buttons = dlg.querySelectorAll('.buttons button');
    if (settle) settle(buttons[buttons.length - 1].dataset.value);
  });

  // --- export ------------------------------------------------------------------------
  const baseName = (p) => p.slice(p.lastIndexOf('/') + 1);
  const stamp = () => {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}`;
  };

  // Each entry says it was made on Unix, as a plain file readable by all (rw-r--r--):
  // the names are flagged UTF-8, and an entry from MS-DOS has Info-ZIP's unzip read its
  // name in the DOS code page whatever the flag says (結果.txt came out garbled).
  const ENTRY_ORIGIN = { os: 3, attrs: 0o100644 << 16 };

  function exportZip() {
    const FS = Module.FS;
    const files = {};
    for (const path of Zabel.RECORD_FILES) {
      if (FS.analyzePath(path).exists) files[baseName(path)] = [FS.readFile(path), { mtime: new Date(), ...ENTRY_ORIGIN }];
    }
    if (!Object.keys(files).length) { Zabel.notice('書き出す記録がまだありません'); return null; }
    const zip = fflate.zipSync(files, { level: 6 });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    a.download = `zabel2-records-${stamp()}.zip`;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    return a.download;
  }

  // --- import --------------------------------------------------------------------------
  const isZip = (bytes) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 && bytes[3] === 4;

  // The record files among the chosen files: name -> bytes. Throws a message for a zip
  // that cannot be read.
  async function gather(fileList) {
    const wanted = new Map();
    for (const f of fileList) {
      const bytes = new Uint8Array(await f.arrayBuffer());
      const name = f.name.toLowerCase();
      if (name.endsWith('.zip') || isZip(bytes)) {
        let entries;
        try {
          entries = fflate.unzipSync(bytes);
        } catch (e) {
          throw new Error(`${f.name} は zip として読めません。`);
        }
        for (const [path, data] of Object.entries(entries)) {
          const n = baseName(path).toLowerCase();
          if (n in KINDS) wanted.set(n, data);
        }
      } else if (name in KINDS) {
        wanted.set(name, bytes);
      }
    }
    return wanted;
  }

  // What is wrong with a file, in the records layer's words; '' for a whole record.
  function check(name, bytes) {
    const p = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, p);
    const m = Module.UTF8ToString(Module._zabel_check_record(KINDS[name], p, bytes.length));
    Module._free(p);
    return m;
  }

  function describe(myBytes) {
    if (!myBytes) return null;
    const lines = Zabel.cp932Decode(myBytes).split('\r\n');
    return `${lines[0]}（ハイスコア ${Number(lines[17] || 0)}点）`;
  }

  let pendingUndo = null;  // the records an import in progress replaces

  async function importFiles(fileList) {
    let wanted;
    try {
      wanted = await gather(fileList);
    } catch (e) {
      await ask('記録を読み込む', `読み込みませんでした。\n${e.message}\n今の記録はそのままです。`, [['OK', 'ok']]);
      return;
    }
    if (!wanted.size) {
      Zabel.notice('my.dat、ex.dat、history.dat か、書き出した zip を選んでください');
      return;
    }
    const faults = [];
    for (const [name, bytes] of wanted) {
      const m = check(name, bytes);
      if (m) faults.push(m);
    }
    Zabel.lastImportFaults = faults;
    if (faults.length) {
      await ask('記録を読み込む', `読み込みませんでした。\n${faults.join('\n')}\n今の記録はそのままです。`, [['OK', 'ok']]);
      return;
    }
    const FS = Module.FS;
    const now = FS.analyzePath('/game/dat/my.dat').exists ? FS.readFile('/game/dat/my.dat') : null;
    const lines = [`${Array.from(wanted.keys()).join('、')} で、このブラウザの記録を置き換えますか？`];
    if (now) lines.push(`今の記録: ${describe(now)}`);
    if (wanted.has('my.dat')) lines.push(`読み込む記録: ${describe(wanted.get('my.dat'))}`);
    lines.push('置き換えた記録は「読み込みを元に戻す」で一度だけ戻せます。ゲームは最初から始まります。');
    if (await ask('記録を読み込む', lines.join('\n'), [['置き換える', 'yes'], ['やめる', 'no']]) !== 'yes') return;
    // What the store holds now is what the undo brings back (a file it does not hold,
    // the game's starting file, stays out of it).
    await Zabel.store.pending;
    const stored = await Zabel.store.readAll();
    const old = {};
    for (const path of Zabel.RECORD_FILES) old[path] = stored.has(path) ? stored.get(path) : null;
    pendingUndo = old;
    try { FS.mkdir('/import'); } catch (e) { /* already there */ }
    for (const [name, bytes] of wanted) FS.writeFile(`/import/${name}`, bytes);
    Zabel.queueEvent(Zabel.IMPORT_EVENT);
  }

  // --- the store's undo slot -----------------------------------------------------------
  function tx(mode, body) {
    const db = Zabel.store.db;
    if (!db) return Promise.resolve(null);
    return new Promise((resolve) => {
      const t = db.transaction('files', mode);
      let out = null;
      body(t.objectStore('files'), (v) => { out = v; });
      t.oncomplete = () => resolve(out);
      t.onerror = t.onabort = () => resolve(null);
    });
  }
  const readUndo = () => tx('readonly', (os, set) => { os.get(UNDO_KEY).onsuccess = (e) => set(e.target.result || null); });

  // The form has written the imported files and the store holds them: keep what they
  // replaced, then start afresh.
  Zabel.afterImport = async () => {
    if (pendingUndo) {
      const keep = pendingUndo;
      pendingUndo = null;
      await tx('readwrite', (os) => os.put({ files: keep, at: Date.now() }, UNDO_KEY));
    }
    sessionStorage.setItem(IMPORTED_FLAG, '1');
    location.reload();
  };

  async function undo() {
    const kept = await readUndo();
    if (!kept) return;
    const text = '読み込む前の記録に戻しますか？\n読み込んだあとの記録（その後のゲームを含む）は消えます。ゲームは最初から始まります。';
    if (await ask('読み込みを元に戻す', text, [['元に戻す', 'yes'], ['やめる', 'no']]) !== 'yes') return;
    Zabel.setReloading(true);   // the page's close writes nothing over the restored records
    await Zabel.store.pending;
    await tx('readwrite', (os) => {
      for (const [path, bytes] of Object.entries(kept.files)) {
        if (bytes) os.put(bytes, path); else os.delete(path);
      }
      os.delete(UNDO_KEY);
    });
    sessionStorage.setItem(IMPORTED_FLAG, 'undone');
    location.reload();
  }

  // --- the bar ---------------------------------------------------------------------------
  const undoButton = document.createElement('button');
  undoButton.id = 'import-undo';
  undoButton.type = 'button';
  undoButton.textContent = '読み込みを元に戻す';
  undoButton.hidden = true;
  $('import').after(undoButton);
  undoButton.addEventListener('click', undo);

  $('import-file').setAttribute('accept', '.dat,.zip,application/zip');
  $('export').addEventListener('click', () => { Zabel.lastExport = exportZip(); });
  $('import').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', (e) => {
    const files = Array.from(e.target.files);
    e.target.value = '';
    importFiles(files);
  });

  // After the reload: what the import or the undo did, and whether an undo is kept.
  async function afterStart() {
    const flag = sessionStorage.getItem(IMPORTED_FLAG);
    sessionStorage.removeItem(IMPORTED_FLAG);
    if (flag === '1') Zabel.notice('記録を読み込みました');
    if (flag === 'undone') Zabel.notice('読み込む前の記録に戻しました');
    undoButton.hidden = !(await readUndo());
    Zabel.ioReady = true;
  }
  const wait = setInterval(() => {
    if (Zabel.store.db || Zabel.firstTitleFrame !== undefined) { clearInterval(wait); afterStart(); }
  }, 50);

  Zabel.exportZip = exportZip;
  Zabel.checkRecord = check;
})();
