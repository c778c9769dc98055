// The seeds and the replays on the page: a run started from a typed seed or from the
// day's seed (the bar's two buttons, written from the menu rows), the seed of each
// finished run in the records window with a run of the same seed and a copy, and the
// kept replays: played in the window (the game's controls locked, at the chosen message
// speed, stopped by 「停止」), removed, exported as a file, and a replay file imported
// to play or to keep. What a seed is, what a replay holds and which are kept is the
// session's (zabel_* in frontends/web/src/main.cpp); the page only draws it and calls.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // --- calls into the form with texts and bytes ------------------------------------------
  function withText(text, fn) {
    const n = Module.lengthBytesUTF8(text) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    try { return fn(p); } finally { Module._free(p); }
  }
  function withBytes(bytes, fn) {
    const p = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, p);
    try { return fn(p, bytes.length); } finally { Module._free(p); }
  }
  const ready = () => !!(window.Module && Module.calledRun);

  // --- a run from a seed ---------------------------------------------------------------------
  // The form takes the text in its turn, after the clicks before it: a seed restarts as
  // ＲｅＳＴＡＲＴ does (its question as ever), anything else gets the game's message.
  function startSeed(text) {
    if (!ready() || playing) return;
    withText(String(text), (p) => Module._zabel_start_seed(p));
  }
  // The day's seed, from the local date: the same for every player that day.
  function dailySeedText(date = new Date()) {
    return Module.UTF8ToString(Module._zabel_daily_seed(date.getFullYear(), date.getMonth() + 1, date.getDate()));
  }

  const seedBox = document.createElement('dialog');
  seedBox.id = 'seed-box';
  seedBox.setAttribute('aria-labelledby', 'seed-caption');
  seedBox.innerHTML = '<form method="dialog"><div class="titlebar"><span id="seed-caption"></span></div>'
    + '<div class="body"><label for="seed-text">種（数字）</label> '
    + '<input id="seed-text" type="text" inputmode="numeric" autocomplete="off" spellcheck="false"></div>'
    + '<div class="buttons"><button id="seed-go" type="submit" value="go">始める</button>'
    + '<button id="seed-cancel" type="submit" value="cancel">やめる</button></div></form>';
  document.body.appendChild(seedBox);
  // The seed goes to the form as the box is submitted, in the same task as the click
  // or the Enter (the box's close event comes a task later, when another click may
  // already have been queued before it).
  seedBox.querySelector('form').addEventListener('submit', (e) => {
    if (e.submitter && e.submitter.value === 'go') startSeed($('seed-text').value);
  });

  // The bar's buttons (formgen writes them from the menu rows, with their texts).
  const seededButton = $('seeded-start');
  const dailyButton = $('daily-start');
  seededButton.addEventListener('click', () => {
    $('seed-caption').textContent = seededButton.textContent.replace(/…$/, '');
    seedBox.returnValue = '';
    seedBox.showModal();
    $('seed-text').select();
  });
  dailyButton.addEventListener('click', () => { if (ready()) startSeed(dailySeedText()); });

  // --- playback ------------------------------------------------------------------------------
  // While a replay plays, the game area takes no input (the session refuses the clicks
  // as well) and nothing starts another run; the bar says so and offers 「停止」.
  let playing = false;
  const status = document.createElement('span');
  status.id = 'replay-status';
  status.setAttribute('role', 'status');
  status.hidden = true;
  status.innerHTML = '<span id="replay-status-text">再生中</span> <button id="replay-stop" type="button">停止</button>';
  $('notice').before(status);
  function stopPlayback() { if (ready()) Module._zabel_stop_playback(); }
  $('replay-stop').addEventListener('click', stopPlayback);

  // The form says when a playback begins and ends.
  function playbackChanged(on) {
    if (playing && !on) Zabel.playbacksEnded = (Zabel.playbacksEnded || 0) + 1;
    playing = !!on;
    status.hidden = !playing;
    $('form').inert = playing;
    document.body.classList.toggle('playing', playing);
    for (const b of [seededButton, dailyButton]) b.disabled = playing;
    if (playing && seedBox.open) seedBox.close();
    if ($('records').open) Zabel.renderRecords();
  }

  // What is wrong with a replay's bytes ('' for one that plays), in the session's words.
  const replayFault = (bytes) => withBytes(bytes, (p, n) => Module.UTF8ToString(Module._zabel_check_replay(p, n)));
  // Plays a kept replay or a replay's bytes: '' when it starts, else why not.
  const playKept = (file) => withText(file, (p) => Module.UTF8ToString(Module._zabel_play_kept(p)));
  const playBytes = (bytes) => withBytes(bytes, (p, n) => Module.UTF8ToString(Module._zabel_play_bytes(p, n)));

  // --- the kept replays ------------------------------------------------------------------------
  const keptReplays = () => (ready() ? JSON.parse(Module.UTF8ToString(Module._zabel_kept_replays_json())) : []);
  function removeReplay(file) {
    if (!ready()) return false;
    const done = withText(file, (p) => Module._zabel_remove_replay(p)) === 1;
    if (done) Zabel.persistRecords();
    return done;
  }
  // A download of the replay's bytes, under its own file name.
  function download(name, bytes) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    return name;
  }
  function exportReplay(file) {
    const path = `${Zabel.REPLAY_DIR}/${file}`;
    if (!Module.FS.analyzePath(path).exists) return null;
    return download(file, Module.FS.readFile(path));
  }

  // A replay file from the player's disk: a damaged one is refused with its one line;
  // a whole one is played at once or kept among the replays.
  async function importReplay(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const fault = replayFault(bytes);
    Zabel.lastReplayFault = fault;
    if (fault) {
      await Zabel.ask('再生ファイルを読み込む', `${file.name} は読み込めませんでした。\n${fault}`, [['OK', 'ok']]);
      return;
    }
    const choice = await Zabel.ask('再生ファイルを読み込む', `${file.name} を再生しますか？`,
      [['再生する', 'play'], ['記録に残す', 'keep'], ['やめる', 'no']]);
    if (choice === 'play') {
      const why = playBytes(bytes);
      if (why) await Zabel.ask('再生', why, [['OK', 'ok']]);
    } else if (choice === 'keep') {
      const kept = withBytes(bytes, (p, n) => Module.UTF8ToString(Module._zabel_keep_replay(p, n)));
      if (kept) { Zabel.persistRecords(); Zabel.notice('再生ファイルを記録に残しました'); }
      if ($('records').open) Zabel.renderRecords();
    }
  }
  const importInput = document.createElement('input');
  importInput.type = 'file';
  importInput.id = 'replay-file';
  importInput.accept = '.replay,.txt,text/plain';
  importInput.hidden = true;
  document.body.appendChild(importInput);
  importInput.addEventListener('change', (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (f) importReplay(f);
  });

  // --- the records window's part ---------------------------------------------------------------
  function button(text, cls, onClick, disabled = false) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = cls;
    b.textContent = text;
    b.disabled = disabled;
    b.addEventListener('click', onClick);
    return b;
  }
  async function copySeed(text) {
    try {
      await navigator.clipboard.writeText(text);
      Zabel.notice(`種 ${text} をコピーしました`);
    } catch (e) {
      Zabel.notice('コピーできませんでした');
    }
  }
  // The seed cell of a run of the history: the seed, a run of the same seed, its copy.
  // Runs before seeds were kept show their cell's text and no buttons.
  function seedCell(td, run) {
    td.className = 'seed';
    td.textContent = run.seedText;
    if (run.seed === null || run.seed === undefined) return;
    td.append(' ', button('この種でもう一度', 'seed-again', () => startSeed(run.seed), playing),
      ' ', button('コピー', 'seed-copy', () => copySeed(run.seed)));
  }

  // 「再生」: the kept replays, newest first, each to play, export or remove; the import.
  function renderReplays(content) {
    const h = document.createElement('h3');
    h.id = 'replays-title';
    h.textContent = '再生';
    content.appendChild(h);
    const line = document.createElement('p');
    line.append(button('再生ファイルを読み込む', 'replay-import', () => importInput.click(), playing));
    if (playing) line.append(' ', button('停止', 'replay-stop', stopPlayback));
    content.appendChild(line);
    const list = keptReplays();
    if (!list.length) {
      const p = document.createElement('p');
      p.id = 'replays-none';
      p.textContent = '残っている再生はまだありません';
      content.appendChild(p);
      return;
    }
    const t = document.createElement('table');
    t.id = 'replays';
    const head = t.createTHead().insertRow();
    for (const c of ['日時', '得点', '種', '']) {
      const th = document.createElement('th');
      th.textContent = c;
      head.appendChild(th);
    }
    const body = t.createTBody();
    for (const r of list) {
      const tr = body.insertRow();
      tr.dataset.file = r.file;
      tr.insertCell().textContent = r.date;
      tr.insertCell().textContent = r.scoreText;
      tr.insertCell().textContent = r.seedText;
      tr.insertCell().append(
        button('再生', 'replay-play', async () => {
          // The playback starts its own run: one in play is asked for first, as on the desktop.
          if (ready() && Module._zabel_played() === 1) {
            const choice = await Zabel.ask('再生', '再生すると、いまのゲームは消えます。再生しますか？',
              [['はい', 'yes'], ['いいえ', 'no']]);
            if (choice !== 'yes') return;
          }
          const why = playKept(r.file);
          if (why) await Zabel.ask('再生', why, [['OK', 'ok']]);
        }, playing),
        ' ', button('書き出す', 'replay-export', () => { Zabel.lastReplayExport = exportReplay(r.file); }),
        ' ', button('削除', 'replay-remove', () => { removeReplay(r.file); Zabel.renderRecords(); }, playing));
    }
    content.appendChild(t);
  }

  Object.assign(window.Zabel, {
    playbackChanged, renderReplays, seedCell, startSeed, dailySeedText, keptReplays, playKept, playBytes,
    removeReplay, exportReplay, importReplay, stopPlayback,
  });
  Object.defineProperty(window.Zabel, 'playingBack', { get: () => playing });
})();
