// The extras around the window, as the desktop has them: the message log with each
// message's day, colour and picture; the records window with the chart of the last 50
// scores and each title's progress; the switch of reduced flashing of the title
// animation. The log and records panels are not modal (screen.js places them): the
// game plays on under them and they follow it. What they show is the session's: they
// draw it and keep nothing of their own.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The facts come from the session through the bridge: the log's entries with their
  // day, colour and picture (zabel_log_json), the records' rows, texts and chart
  // (zabel_records_json). The panels only draw them.
  const fromForm = (text, empty) => (Module.calledRun ? JSON.parse(Module.UTF8ToString(text())) : empty);
  const logAfter = (n) => fromForm(() => Module._zabel_log_json(n), { first: 1, entries: [] });
  const css = (c) => `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;  // a message colour, 0x00BBGGRR
  const rgb = (c) => `#${c.toString(16).padStart(6, '0')}`;                    // a chart colour, 0xRRGGBB

  // --- the message log ---------------------------------------------------------------
  const icons = new Map();  // picture path -> data URL of its 32 x 24 icon
  function icon(path) {
    if (!path) return '';
    let url = icons.get(path);
    if (url === undefined) {
      const bmp = Zabel.pictures && Zabel.pictures.get(path);
      url = '';
      if (bmp) {
        const c = document.createElement('canvas');
        c.width = 32;
        c.height = 24;
        const x = c.getContext('2d');
        x.imageSmoothingEnabled = false;
        x.drawImage(bmp, 0, 0, 32, 24);
        url = c.toDataURL();
      }
      icons.set(path, url);
    }
    return url;
  }

  function logItem(e) {
    const li = document.createElement('li');
    li.dataset.n = e.n;
    const img = document.createElement('img');
    img.className = 'log-picture';
    img.width = 32;
    img.height = 24;
    img.alt = '';
    const src = icon(e.path);
    if (src) img.src = src; else img.classList.add('none');
    const day = document.createElement('span');
    day.className = 'log-day';
    day.textContent = e.dayText;
    const text = document.createElement('span');
    text.className = 'log-text';
    text.style.color = css(e.colour);
    text.textContent = e.text;
    li.append(img, day, text);
    return li;
  }

  // The number of the last entry the list shows: an open list draws only what came after.
  let drawn = 0;
  function renderLog() {
    const list = $('log-list');
    list.textContent = '';
    const log = logAfter(0);
    for (const e of log.entries) list.appendChild(logItem(e));
    drawn = log.entries.length ? log.entries[log.entries.length - 1].n : 0;
    list.lastElementChild?.scrollIntoView({ block: 'nearest' });
  }
  function followLog() {
    const list = $('log-list');
    const log = logAfter(drawn);
    // The entries the session let go to make room leave the list too.
    while (list.firstElementChild && Number(list.firstElementChild.dataset.n) < log.first) list.firstElementChild.remove();
    for (const e of log.entries) {
      const li = logItem(e);
      list.appendChild(li);
      li.scrollIntoView({ block: 'nearest' });
      drawn = e.n;
    }
  }

  // A message was shown whole: the open panels follow the game.
  Zabel.follow = () => {
    if ($('log').open) followLog();
    if ($('records').open) renderRecords();
  };
  Zabel.runStarted = () => {
    if ($('log').open) renderLog();
  };
  Object.defineProperty(Zabel, 'logEntries', { get: () => logAfter(0).entries });

  $('log-open').addEventListener('click', () => {
    Zabel.showPanel($('log'));
    renderLog();
  });

  // --- the records window --------------------------------------------------------------
  function fileLines(path) {
    const FS = Module.FS;
    if (!FS.analyzePath(path).exists) return [];
    return Zabel.cp932Decode(FS.readFile(path)).split('\r\n');
  }

  // The bar chart of the rows' last scores, records in their own colour (as the
  // desktop's ScoreChart draws it).
  function drawChart(canvas, rows) {
    const colours = rows.colours;
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.clientWidth || 440;
    const h = canvas.clientHeight || 150;
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    const x = canvas.getContext('2d');
    x.setTransform(ratio, 0, 0, ratio, 0, 0);
    x.fillStyle = rgb(colours.ground);
    x.fillRect(0, 0, w, h);
    x.font = '11px "Zabel PGothic", sans-serif';
    const plot = { l: 64, t: 8, r: w - 8, b: h - 18 };
    x.strokeStyle = rgb(colours.axes);
    x.beginPath();
    x.moveTo(plot.l + 0.5, plot.t);
    x.lineTo(plot.l + 0.5, plot.b + 0.5);
    x.lineTo(plot.r, plot.b + 0.5);
    x.stroke();
    x.fillStyle = rgb(colours.text);
    x.textBaseline = 'middle';
    const bars = [];
    if (!rows.chart.length) {
      x.textAlign = 'center';
      x.fillText(rows.chartEmpty, (plot.l + plot.r) / 2, (plot.t + plot.b) / 2);
      return bars;
    }
    const top = rows.chartTop;
    x.textAlign = 'right';
    x.fillText(rows.chartTopText, 60, plot.t);
    x.fillText('0', 60, plot.b);
    x.textAlign = 'left';
    x.textBaseline = 'top';
    x.fillText(rows.chartCount, plot.l, plot.b + 3);
    const slot = (plot.r - plot.l) / rows.chartRuns;
    rows.chart.forEach((r, i) => {
      const bh = Math.floor(((plot.b - plot.t) * Math.max(0, r.score)) / top);
      const bx = plot.l + 1 + Math.floor(slot * i);
      const bw = Math.max(1, Math.floor(slot) - 1);
      x.fillStyle = rgb(r.record ? colours.record : colours.run);
      x.fillRect(bx, plot.b - bh, bw, bh);
      bars.push({ x: bx, w: bw, h: bh, bottom: plot.b, record: r.record });
    });
    return bars;
  }

  function cell(tr, text, head = false) {
    const c = head ? document.createElement('th') : tr.insertCell();
    c.textContent = text;
    if (head) tr.appendChild(c);
    return c;
  }

  function renderRecords() {
    const content = $('records').querySelector('.content');
    const rows = fromForm(() => Module._zabel_records_json(), null);
    content.textContent = '';
    if (!rows) return;

    const hi = document.createElement('p');
    hi.id = 'records-hiscore';
    hi.textContent = rows.hiScore > 0 ? `ハイスコア ${rows.hiScoreText}点　${rows.holder}` : 'ハイスコアはまだありません';
    content.appendChild(hi);

    const h1 = document.createElement('h3');
    h1.id = 'records-chart-title';
    h1.textContent = rows.chartHeading;
    content.appendChild(h1);
    const canvas = document.createElement('canvas');
    canvas.id = 'records-chart';
    canvas.setAttribute('role', 'img');
    const last = rows.chart;
    canvas.setAttribute('aria-label', last.length
      ? `${rows.chartCount}の得点の棒グラフ。最高 ${rows.chartBestText}点、記録になった回 ${last.filter((r) => r.record).length}回`
      : `${rows.chartHeading}の棒グラフ: ${rows.chartEmpty}`);
    content.appendChild(canvas);
    Zabel.chartBars = drawChart(canvas, rows);

    const h2 = document.createElement('h3');
    h2.textContent = rows.titlesHeading;
    content.appendChild(h2);
    const t = document.createElement('table');
    t.id = 'records-titles';
    const head = t.createTHead().insertRow();
    for (const c of rows.titleColumns) cell(head, c, true);
    const body = t.createTBody();
    for (const r of rows.titles) {
      const tr = body.insertRow();
      cell(tr, r.title);
      cell(tr, r.what);
      cell(tr, String(r.value));
      cell(tr, r.need);
      // A counter still to earn shows how far it is.
      const progress = r.counter && !r.earned ? `${r.progress}（${r.value}/${r.threshold}）` : r.progress;
      const c = cell(tr, progress);
      if (r.earned) c.className = 'earned';
    }
    content.appendChild(t);

    const h3 = document.createElement('h3');
    h3.textContent = `${rows.historyHeading} `;
    const count = document.createElement('span');
    count.id = 'records-count';
    count.textContent = `${rows.history.length} 回`;
    h3.appendChild(count);
    content.appendChild(h3);
    const h = document.createElement('table');
    h.id = 'records-history';
    h.setAttribute('aria-label', rows.historyName);
    const hh = h.createTHead().insertRow();
    for (const c of rows.historyColumns) cell(hh, c, true);
    // Each run's seed, with a run of the same seed and its copy (replays.js).
    cell(hh, rows.seedColumn, true);
    const hb = h.createTBody();
    for (const r of rows.history) {
      const tr = hb.insertRow();
      for (const v of r.cells) cell(tr, v);
      Zabel.seedCell(tr.insertCell(), r);
    }
    content.appendChild(h);
    Zabel.renderReplays(content);

    const result = fileLines('/game/結果.txt');
    if (result.length) {
      const d = document.createElement('details');
      const s = document.createElement('summary');
      s.textContent = '結果.txt';
      const pre = document.createElement('pre');
      pre.id = 'records-result';
      pre.textContent = result.join('\n');
      d.append(s, pre);
      content.appendChild(d);
    }
  }

  $('records-open').addEventListener('click', () => {
    Zabel.showPanel($('records'));
    renderRecords();
  });
  Zabel.renderRecords = renderRecords;

  // --- reduced flashing ----------------------------------------------------------------
  // The title animation's black frames show the title frame painted last instead
  // (before the first, black as ever); the timer and its frames stay as they are. On by
  // default when the system asks for reduced motion; the player's choice is kept.
  const reduceMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  // The switch is a settings row (storage.js keeps it and its check box); until the
  // player chooses, it follows the system.
  const CALM = 'display/reducedFlashing';
  const systemChanged = Zabel.settings.fallback(CALM, () => (reduceMotion && reduceMotion.matches ? 1 : 0));
  const calm = () => !!Zabel.settings.get(CALM);
  if (reduceMotion && reduceMotion.addEventListener) reduceMotion.addEventListener('change', systemChanged);

  // The session passes each black frame on as the title frame painted last while the
  // switch is on; the page draws what it is given. It hears the switch at the start
  // (WebForm asks Zabel.calm) and at each change of the setting (the box, the kept
  // text once read) or of the system's reduced motion while the player has not chosen.
  const tell = () => { if (Module.calledRun) Module._zabel_set_reduced_flashing(calm() ? 1 : 0); };
  Zabel.settings.on(CALM, tell);
  if (reduceMotion && reduceMotion.addEventListener) reduceMotion.addEventListener('change', tell);
  // The black frames the session passed on as title frames (the tests count them from
  // where they set the count).
  let calmedBase = 0;
  const calmedSoFar = () => (Module.calledRun ? Module._zabel_calmed_frames() : 0);
  Object.defineProperty(Zabel, 'calmedFrames', {
    get: () => calmedSoFar() - calmedBase,
    set: (v) => { calmedBase = calmedSoFar() - v; },
  });
  Zabel.calm = calm;
})();
