// The page's labels: the label wrap (a label's lines from the form's tokens), the
// labels and the score's pace while the refresh runs, the gauges, and the code page
// (a character's bytes, a record's text).
'use strict';

(() => {
  const CTL = window.ZabelForm.controls;
  const SCORE_PAINT_MS = window.ZabelForm.scorePaintMs;  // the session's, through the generated form script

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
      // A paint already waiting shows this score too (it reads the latest): a change
      // that finds the wait over, its timeout not yet run, paints nothing of its own.
      if (scoreTimer) return;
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

  // --- the code page ----------------------------------------------------------------
  function lengthBytesUTF8(s) { return Module.lengthBytesUTF8(s); }
  function stringToUTF8(s, p, n) { return Module.stringToUTF8(s, p, n); }
  function cp932Bytes(s) {
    const n = lengthBytesUTF8(s) + 1;
    const p = Module._malloc(n);
    stringToUTF8(s, p, n);
    const r = Module._zabel_cp932_bytes(p);
    Module._free(p);
    return r;
  }
  let decoder = null;
  function cp932Decode(bytes) {
    if (!decoder) decoder = new TextDecoder('shift_jis');
    return decoder.decode(bytes);
  }

  Object.assign(window.Zabel = window.Zabel || {}, {
    el, css, setCaption, captionChanged, gaugeWidth, setGauge, setGaugeColours,
    setMessageColour: (c) => { el(0).style.color = css(c); },
    setRefreshRunning, wrapTokens, wrapLabel, labelText, parseTokens, cp932Decode, cp932Bytes,
  });
})();
