// The extras around the window, as the desktop has them: the message log with each
// message's day, colour and picture; the records window with the chart of the last 50
// scores and each title's progress; reduced flashing of the title animation. The log
// and records panels are not modal (screen.js places them): the game plays on under
// them and they follow it.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const LOG_LIMIT = 1000;
  const CHART_RUNS = 50;

  // --- the message log ---------------------------------------------------------------
  const entries = [];   // {day, text, colour, picture}
  let colour = 0xffffff;
  let picture = '';
  const css = (c) => `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;

  const setMessageColour = Zabel.setMessageColour;
  Zabel.setMessageColour = (c) => { colour = c; setMessageColour(c); };
  const loadPicture = Zabel.loadPicture;
  Zabel.loadPicture = (target, path) => {
    const ok = loadPicture(target, path);
    if (ok && target === 0) picture = path;  // a failed load keeps the picture cg still shows
    return ok;
  };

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

  const dayText = (day) => `${day}日目`;

  function logItem(e) {
    const li = document.createElement('li');
    const img = document.createElement('img');
    img.className = 'log-picture';
    img.width = 32;
    img.height = 24;
    img.alt = '';
    const src = icon(e.path);
    if (src) img.src = src; else img.classList.add('none');
    const day = document.createElement('span');
    day.className = 'log-day';
    day.textContent = dayText(e.day);
    const text = document.createElement('span');
    text.className = 'log-text';
    text.style.color = css(e.colour);
    text.textContent = e.text;
    li.append(img, day, text);
    return li;
  }

  function renderLog() {
    const list = $('log-list');
    list.textContent = '';
    for (const e of entries) list.appendChild(logItem(e));
    list.lastElementChild?.scrollIntoView({ block: 'nearest' });
  }

  const messageShown = Zabel.messageShown;
  Zabel.messageShown = (text, day) => {
    messageShown(text, day);
    const e = { day: day | 0, text: text.replace(/\r\n?/g, '\n'), colour, picture: picture.slice(picture.lastIndexOf('/') + 1) };
    e.path = picture;
    entries.push(e);
    if (entries.length > LOG_LIMIT) entries.shift();
    if ($('log').open) {
      const list = $('log-list');
      if (list.children.length >= LOG_LIMIT) list.firstElementChild.remove();
      const li = logItem(e);
      list.appendChild(li);
      li.scrollIntoView({ block: 'nearest' });
    }
    if ($('records').open) renderRecords();
  };
  Zabel.runStarted = () => {
    entries.length = 0;
    if ($('log').open) renderLog();
  };
  Zabel.logEntries = entries;

  $('log-open').addEventListener('click', () => {
    Zabel.showPanel($('log'));
    renderLog();
  });

  // --- the records window --------------------------------------------------------------
  const grouped = (n) => {
    const neg = n < 0;
    let v = Math.abs(n);
    const oku = Math.floor(v / 1e8), man = Math.floor((v % 1e8) / 1e4), rest = v % 1e4;
    let s;
    if (oku) s = `${oku}億${String(man).padStart(4, '0')}万${String(rest).padStart(4, '0')}`;
    else if (man) s = `${man}万${String(rest).padStart(4, '0')}`;
    else s = String(rest);
    return neg ? `-${s}` : s;
  };

  function fileLines(path) {
    const FS = Module.FS;
    if (!FS.analyzePath(path).exists) return [];
    return Zabel.cp932Decode(FS.readFile(path)).split('\r\n');
  }

  // The bar chart of the last 50 scores, records in red (the desktop's ScoreChart).
  function drawChart(canvas, runs) {
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.clientWidth || 440;
    const h = canvas.clientHeight || 150;
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    const x = canvas.getContext('2d');
    x.setTransform(ratio, 0, 0, ratio, 0, 0);
    x.fillStyle = '#101030';
    x.fillRect(0, 0, w, h);
    x.font = '11px "Zabel PGothic", sans-serif';
    const plot = { l: 64, t: 8, r: w - 8, b: h - 18 };
    x.strokeStyle = '#8080a0';
    x.beginPath();
    x.moveTo(plot.l + 0.5, plot.t);
    x.lineTo(plot.l + 0.5, plot.b + 0.5);
    x.lineTo(plot.r, plot.b + 0.5);
    x.stroke();
    x.fillStyle = '#fff';
    x.textBaseline = 'middle';
    const bars = [];
    if (!runs.length) {
      x.textAlign = 'center';
      x.fillText('まだ終わったゲームがありません', (plot.l + plot.r) / 2, (plot.t + plot.b) / 2);
      return bars;
    }
    let top = 1;
    for (const r of runs) top = Math.max(top, r.score);
    x.textAlign = 'right';
    x.fillText(grouped(top), 60, plot.t);
    x.fillText('0', 60, plot.b);
    x.textAlign = 'left';
    x.textBaseline = 'top';
    x.fillText(`最近${runs.length}回`, plot.l, plot.b + 3);
    const slot = (plot.r - plot.l) / CHART_RUNS;
    runs.forEach((r, i) => {
      const bh = Math.floor(((plot.b - plot.t) * Math.max(0, r.score)) / top);
      const bx = plot.l + 1 + Math.floor(slot * i);
      const bw = Math.max(1, Math.floor(slot) - 1);
      x.fillStyle = r.record ? '#ff4040' : '#40a0ff';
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
    const FS = Module.FS;
    const my = FS.analyzePath('/game/dat/my.dat').exists ? Zabel.readSave(FS.readFile('/game/dat/my.dat')) : {};
    const runs = JSON.parse(Module.UTF8ToString(Module._zabel_history_json()));
    const titles = Module._zabel_titles_json ? JSON.parse(Module.UTF8ToString(Module._zabel_titles_json())) : [];
    content.textContent = '';

    const hi = document.createElement('p');
    hi.id = 'records-hiscore';
    const score = my.hiscore || 0;
    hi.textContent = score > 0 ? `ハイスコア ${grouped(score)}点　${my.name || ''}` : 'ハイスコアはまだありません';
    content.appendChild(hi);

    const h1 = document.createElement('h3');
    h1.id = 'records-chart-title';
    h1.textContent = `最近${CHART_RUNS}回の得点`;
    content.appendChild(h1);
    const last = runs.slice(-CHART_RUNS);
    const canvas = document.createElement('canvas');
    canvas.id = 'records-chart';
    canvas.setAttribute('role', 'img');
    const best = last.reduce((m, r) => Math.max(m, r.score), 0);
    canvas.setAttribute('aria-label', last.length
      ? `最近${last.length}回の得点の棒グラフ。最高 ${grouped(best)}点、記録になった回 ${last.filter((r) => r.record).length}回`
      : '最近の得点の棒グラフ: まだ終わったゲームがありません');
    content.appendChild(canvas);
    Zabel.chartBars = drawChart(canvas, last);

    const h2 = document.createElement('h3');
    h2.textContent = '称号';
    content.appendChild(h2);
    const t = document.createElement('table');
    t.id = 'records-titles';
    const head = t.createTHead().insertRow();
    for (const c of ['称号', '内容', '値', '条件', '状態']) cell(head, c, true);
    const body = t.createTBody();
    for (const r of titles) {
      const tr = body.insertRow();
      cell(tr, r.title);
      cell(tr, r.what);
      cell(tr, String(r.value));
      cell(tr, r.need);
      // The words of both records windows; a counter still to earn shows how far it is.
      const progress = r.counter && !r.earned ? `${r.progress}（${r.value}/${r.threshold}）` : r.progress;
      const c = cell(tr, progress);
      if (r.earned) c.className = 'earned';
    }
    content.appendChild(t);

    const h3 = document.createElement('h3');
    h3.innerHTML = 'これまでの冒険 <span id="records-count"></span>';
    content.appendChild(h3);
    h3.querySelector('span').textContent = `${runs.length} 回`;
    const h = document.createElement('table');
    h.id = 'records-history';
    const hh = h.createTHead().insertRow();
    for (const c of ['日時', '得点', 'LV', '日数', '結末', '記録']) cell(hh, c, true);
    const hb = h.createTBody();
    for (const r of runs.slice().reverse()) {
      const tr = hb.insertRow();
      for (const v of [r.date, grouped(r.score), r.level, r.days, r.ending, r.record ? `★${r.name}` : '']) cell(tr, String(v));
    }
    content.appendChild(h);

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

  let lastTitle = null;
  Zabel.blackFrames = 0;
  Zabel.calmedFrames = 0;
  const titleFrame = Zabel.titleFrame;
  Zabel.titleFrame = (r) => { lastTitle = r; titleFrame(r); };
  const blackFrame = Zabel.blackFrame;
  Zabel.blackFrame = () => {
    if (calm() && lastTitle !== null) { Zabel.calmedFrames++; titleFrame(lastTitle); return; }
    Zabel.blackFrames++;
    blackFrame();
  };
  Zabel.calm = calm;
})();
