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
  // A chosen file is read only as far as it is needed: a zip's directory first (from
  // its end), then only the entries of the three record files, each only when the
  // directory says it is no larger than a record file can be (the records layer's
  // limit); an entry that inflates past what the directory said is refused too. So a
  // zip of any size, or one that lies, costs a few reads and never the tab's memory.
  const bytesOf = async (blob, from, to) => new Uint8Array(await blob.slice(from, to).arrayBuffer());
  const u16 = (b, k) => b[k] | (b[k + 1] << 8);
  const u32 = (b, k) => (b[k] | (b[k + 1] << 8) | (b[k + 2] << 16) | (b[k + 3] << 24)) >>> 0;
  const isZip = (b) => b.length >= 4 && b[0] === 0x50 && b[1] === 0x4b && b[2] === 3 && b[3] === 4;
  const EOCD_MAX = 22 + 0xffff;       // the end record and the longest comment
  const DIRECTORY_MAX = 4 << 20;      // the directory of a zip of some 40 000 entries

  // What the records layer says of a file of `size` bytes ('' when it may be read).
  function sizeFault(name, size) {
    return Module.UTF8ToString(Module._zabel_check_record_size(KINDS[name], size));
  }

  // Inflates raw deflate data, refusing it as soon as it yields more than `size` bytes.
  function inflateAtMost(data, size) {
    const out = new Uint8Array(size);
    let got = 0;
    let over = false;
    const inflater = new fflate.Inflate((chunk) => {
      if (over) return;
      if (got + chunk.length > size) { over = true; return; }
      out.set(chunk, got);
      got += chunk.length;
    });
    if (!data.length) return null;  // no deflate data
    const STEP = 4096;  // deflate yields at most about 1000 bytes a byte: 4 MB a step at worst
    try {
      for (let k = 0; k < data.length && !over; k += STEP) {
        inflater.push(data.subarray(k, Math.min(data.length, k + STEP)), k + STEP >= data.length);
      }
    } catch (e) {
      return null;  // no deflate data
    }
    return over || got !== size ? null : out;
  }

  // The record files of a zip: [{name, path, bytes}] and the faults of the ones refused.
  // Throws a message when the zip cannot be read at all.
  async function readZip(file) {
    const unreadable = () => new Error(`${file.name} は zip として読めません。`);
    const tail = await bytesOf(file, Math.max(0, file.size - EOCD_MAX), file.size);
    let end = -1;
    for (let k = tail.length - 22; k >= 0; k--) {
      if (u32(tail, k) === 0x06054b50) { end = k; break; }
    }
    if (end < 0) throw unreadable();
    const count = u16(tail, end + 10), dirSize = u32(tail, end + 12), dirAt = u32(tail, end + 16);
    if (dirSize > DIRECTORY_MAX || dirAt + dirSize > file.size) throw unreadable();
    const dir = await bytesOf(file, dirAt, dirAt + dirSize);
    const found = [];
    const faults = [];
    let k = 0;
    for (let n = 0; n < count; n++) {
      if (k + 46 > dir.length || u32(dir, k) !== 0x02014b50) throw unreadable();
      const flags = u16(dir, k + 8), method = u16(dir, k + 10);
      const packed = u32(dir, k + 20), size = u32(dir, k + 24);
      const nameLength = u16(dir, k + 28), extra = u16(dir, k + 30), comment = u16(dir, k + 32);
      const at = u32(dir, k + 42);
      const path = new TextDecoder().decode(dir.subarray(k + 46, k + 46 + nameLength));
      k += 46 + nameLength + extra + comment;
      const name = baseName(path).toLowerCase();
      if (!(name in KINDS) || path.endsWith('/')) continue;  // anything else is never inflated
      // 0xffffffff: the size is in a ZIP64 field, which only a file of 4 GB or more
      // needs (the export never writes one).
      const fault = sizeFault(name, size === 0xffffffff ? 2 ** 32 : size);
      if (fault) { faults.push(fault); found.push({ name, path, bytes: null }); continue; }
      if ((flags & 1) || (method !== 0 && method !== 8) || packed > size + 1024 + size / 100) throw unreadable();
      const local = await bytesOf(file, at, at + 30);
      if (local.length < 30 || u32(local, 0) !== 0x04034b50) throw unreadable();
      const from = at + 30 + u16(local, 26) + u16(local, 28);
      const data = await bytesOf(file, from, from + packed);
      if (data.length !== packed) throw unreadable();
      const bytes = method === 0 ? (packed === size ? data : null) : inflateAtMost(data, size);
      if (!bytes) throw unreadable();
      found.push({ name, path, bytes });
    }
    return { found, faults };
  }

  // The record files among the chosen files: name -> bytes, and what is wrong with the
  // ones refused. Throws a message for a zip that cannot be read.
  async function gather(fileList) {
    const found = [];
    const faults = [];
    for (const f of fileList) {
      const name = f.name.toLowerCase();
      if (name.endsWith('.zip') || isZip(await bytesOf(f, 0, 4))) {
        const z = await readZip(f);
        found.push(...z.found);
        faults.push(...z.faults);
      } else if (name in KINDS) {
        const fault = sizeFault(name, f.size);
        if (fault) faults.push(fault);
        found.push({ name, path: f.name, bytes: fault ? null : new Uint8Array(await f.arrayBuffer()) });
      }
    }
    // Two files of one name (two folders in a zip): which one is the record is not
    // for the page to guess.
    const wanted = new Map();
    for (const name of Object.keys(KINDS)) {
      const same = found.filter((e) => e.name === name);
      if (same.length > 1) faults.push(`${name} が${same.length}つあります（${same.map((e) => e.path).join('、')}）。どれを読み込むか決められません。`);
      else if (same.length === 1 && same[0].bytes) wanted.set(name, same[0].bytes);
    }
    return { wanted, faults, any: found.length > 0 };
  }

  // What is wrong with a file, in the records layer's words; '' for a whole record.
  function check(name, bytes) {
    const p = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, p);
    const m = Module.UTF8ToString(Module._zabel_check_record(KINDS[name], p, bytes.length));
    Module._free(p);
    return m;
  }

  // The name and high score of my.dat's bytes as the game reads them.
  function readSave(bytes) {
    const p = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, p);
    const r = JSON.parse(Module.UTF8ToString(Module._zabel_read_save(p, bytes.length)));
    Module._free(p);
    return r;
  }

  function describe(myBytes) {
    if (!myBytes) return null;
    const r = readSave(myBytes);
    return r.error !== undefined ? r.error : `${r.name}（ハイスコア ${r.hiscore}点）`;
  }

  let pendingUndo = null;  // the records an import in progress replaces

  async function importFiles(fileList) {
    let wanted, faults, any;
    try {
      ({ wanted, faults, any } = await gather(fileList));
    } catch (e) {
      await ask('記録を読み込む', `読み込みませんでした。\n${e.message}\n今の記録はそのままです。`, [['OK', 'ok']]);
      return;
    }
    if (!any) {
      Zabel.notice('my.dat、ex.dat、history.dat か、書き出した zip を選んでください');
      return;
    }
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
    // A record waiting for its name is stored first, under the name in the box (as a
    // close stores it): the records the import replaces, and its undo, hold it.
    const storedFirst = !$('entry_box').hidden && Module._zabel_store_open_record() === 1;
    if (storedFirst) await Zabel.store.pending;
    const now = FS.analyzePath('/game/dat/my.dat').exists ? FS.readFile('/game/dat/my.dat') : null;
    const lines = [`${Array.from(wanted.keys()).join('、')} で、このブラウザの記録を置き換えますか？`];
    if (storedFirst && now) lines.push(`名前を入力中だった新記録は「${readSave(now).name}」で保存しました。`);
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
    Zabel.dropJournal();        // nor does what an earlier close left for the next start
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

  Zabel.ask = ask;
  Zabel.exportZip = exportZip;
  Zabel.checkRecord = check;
  Zabel.readSave = readSave;
})();
