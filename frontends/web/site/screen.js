// The page on every screen: the scale of the 454 x 349 window, the bar of extras as a
// compact menu on small screens, the panels of the extras beside the window, and the
// offline cache's new versions.
//
// The window keeps its own pixel positions and is scaled as a whole. 自動 takes the
// largest whole scale that fits the screen below the bar (the pixel art stays sharp);
// on a screen where even scale 1 does not fit (a phone), the fraction that fits. A
// scale picked by hand is kept even where it is larger than the screen: the window
// then starts at the page's left edge and the page scrolls to the rest.
'use strict';

(() => {
  const W = 454;
  const H = 349;
  const $ = (id) => document.getElementById(id);
  const bar = $('bar');
  const stage = $('stage');
  const form = $('form');

  // --- the bar: a compact menu where the screen is small -----------------------------
  const toggle = document.createElement('button');
  toggle.id = 'menu-toggle';
  toggle.type = 'button';
  toggle.textContent = 'メニュー';
  toggle.setAttribute('aria-expanded', 'false');
  toggle.setAttribute('aria-haspopup', 'true');
  bar.prepend(toggle);
  const items = document.createElement('div');
  items.id = 'bar-items';
  for (const n of Array.from(bar.children)) {
    if (n !== toggle && n.id !== 'notice') items.appendChild(n);
  }
  toggle.after(items);
  toggle.setAttribute('aria-controls', 'bar-items');

  function setOpen(on) {
    bar.classList.toggle('open', on);
    toggle.setAttribute('aria-expanded', on ? 'true' : 'false');
  }
  toggle.addEventListener('click', () => setOpen(!bar.classList.contains('open')));
  // A pick in the menu closes it; so do Escape and a tap elsewhere.
  items.addEventListener('click', (e) => {
    if (bar.classList.contains('compact') && e.target.closest('button')) setOpen(false);
  });
  document.addEventListener('pointerdown', (e) => {
    if (bar.classList.contains('open') && !bar.contains(e.target)) setOpen(false);
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && bar.classList.contains('open')) { setOpen(false); toggle.focus(); }
  });

  // Compact where the bar would take two rows or crowd the window's height.
  const compactWanted = () => window.innerWidth < 720 || window.innerHeight < 480;

  // --- the scale -----------------------------------------------------------------------
  // The zoom is a settings row (storage.js keeps it and its select): 0 is 自動.
  const ZOOM = 'display/zoom';
  function pick() { return Zabel.settings.get(ZOOM) || 'auto'; }
  Zabel.settings.on(ZOOM, () => layout());

  // The room for the window: below the bar, or beside it where the bar stands at the
  // side (a landscape phone, whose height is the scarce one).
  function available() {
    const vw = document.documentElement.clientWidth || window.innerWidth;
    const vh = window.innerHeight;
    const r = bar.getBoundingClientRect();
    if (document.body.classList.contains('side')) return { w: Math.max(0, vw - r.width - 4), h: vh };
    return { w: vw, h: Math.max(0, vh - r.height - 4) };
  }

  // The scale for a pick on a screen of `w` x `h` below the bar.
  function scaleFor(p, w, h) {
    const n = parseInt(p, 10);
    if (n >= 1) return n;
    const whole = Math.floor(Math.min(w / W, h / H));
    if (whole >= 1) return whole;
    // Smaller than the window: the fraction that shows it whole, in hundredths of a
    // pixel so no edge is lost to rounding.
    return Math.max(0.25, Math.floor(Math.min(w / W, h / H) * 1000) / 1000);
  }

  // The bar above the window, as a compact menu above it, or as a compact menu at its
  // side.
  function setBar(mode) {
    bar.classList.toggle('compact', mode !== 'top');
    document.body.classList.toggle('side', mode === 'side');
    if (mode === 'top') setOpen(false);
  }
  const scaleNow = () => { const { w, h } = available(); return scaleFor(pick(), w, h); };

  function layout() {
    const narrow = compactWanted();
    setBar(narrow ? (window.innerWidth > window.innerHeight ? 'side' : 'compact') : 'top');
    let s = scaleNow();
    // Where only the bar's height keeps 自動 from the next whole scale (a desktop
    // window of 1280 x 720), the bar moves to the side as a compact menu.
    if (!narrow && pick() === 'auto' && window.innerWidth > window.innerHeight) {
      setBar('side');
      const beside = scaleNow();
      if (Math.floor(beside) > Math.floor(s)) s = beside;
      else setBar('top');
    }
    const { w } = available();
    Zabel.scale = s;
    form.style.transform = `scale(${s})`;
    stage.style.width = `${Math.ceil(W * s)}px`;
    stage.style.height = `${Math.ceil(H * s)}px`;
    document.body.classList.toggle('wide', W * s > w);
    placePanels();
  }

  // --- the panels of the extras (help, log, records): beside the window ----------------
  // They are not modal: the window's buttons stay where a click reaches them, and where
  // the screen has room a panel covers nothing of the window. Beside it first: the panel
  // takes the room right of the window, and where that is too narrow the window moves
  // left by what the panel still needs, as far as the room on its left goes (the
  // window itself is drawn as ever, only its place on the page changes while a panel
  // is open). Else below the window (and below the thumb bar under it, on a phone).
  // Else, on a screen with room for neither, the panel lies over the picture and the
  // message, left of the window's buttons.
  const PANEL_MIN = 200;   // narrower than this, the log's text gets a few characters a line
  const PANEL_WANT = 440;  // the window moves aside for no more than this
  const PANEL_MAX = 560;
  const BELOW_MIN = 160;
  const GAP = 8;
  const shown = (n) => !!n && !n.hidden && n.getClientRects().length > 0;
  function placePanel(d) {
    const r = stage.getBoundingClientRect();
    const vw = document.documentElement.clientWidth || window.innerWidth;
    const vh = window.innerHeight;
    const st = d.style;
    st.right = 'auto';
    st.bottom = 'auto';
    st.margin = '0';
    const thumbs = $('thumbs');
    const side = document.body.classList.contains('side');
    // What moves with the window: the bar at its side (with the thumb bar under it on a
    // phone held sideways) moves along. What stands below it: the thumb bar of a phone
    // held upright.
    const rowLeft = side ? Math.min(bar.getBoundingClientRect().left, shown(thumbs) ? thumbs.getBoundingClientRect().left : Infinity) : r.left;
    const bottom = !side && shown(thumbs) ? Math.max(r.bottom, thumbs.getBoundingClientRect().bottom) : r.bottom;
    const right = vw - r.right - 2 * GAP;
    const spare = Math.max(0, Math.floor(rowLeft - GAP));
    const below = vh - bottom - 2 * GAP;
    let left, top, width, height;
    if (right + spare >= PANEL_MIN) {
      width = right >= PANEL_WANT ? Math.min(PANEL_MAX, right) : Math.min(PANEL_WANT, right + spare);
      const shift = Math.max(0, Math.ceil(width - right));
      document.body.style.setProperty('--panel-shift', `${shift}px`);
      left = r.right - shift + GAP;
      top = Math.max(4, r.top);
      height = vh - top - GAP;
    } else if (below >= BELOW_MIN) {
      width = Math.min(PANEL_MAX, vw - 2 * GAP);
      left = (vw - width) / 2;
      top = bottom + GAP;
      height = below;
    } else {
      // Over the left of the window: its buttons (from x 276 of 454) stay free.
      left = Math.max(0, r.left);
      top = Math.max(4, r.top);
      width = Math.max(200, Math.min(560, (r.width * 272) / W));
      height = Math.min(vh - top - 4, Math.max(200, r.height));
    }
    st.position = 'fixed';
    st.left = `${Math.round(left)}px`;
    st.top = `${Math.round(top)}px`;
    st.width = `${Math.floor(width)}px`;
    st.maxWidth = `${Math.floor(width)}px`;
    st.maxHeight = `${Math.round(Math.max(120, height))}px`;
  }
  // The window back at its place, then the open panel (one at a time) beside it.
  function placePanels() {
    document.body.style.removeProperty('--panel-shift');
    for (const d of document.querySelectorAll('dialog.extra')) if (d.open) placePanel(d);
  }
  // Opens a panel without holding the game; one panel at a time.
  function showPanel(d) {
    for (const o of document.querySelectorAll('dialog.extra')) if (o !== d && o.open) o.close();
    const opener = document.activeElement;
    if (!d.open) {
      d.show();
      // Closed with the focus inside, the focus goes back where it came from: to the
      // button that opened it, or where that was a pick of the compact menu (closed
      // since), to the menu's button.
      d.addEventListener('close', () => {
        placePanels();
        if (!d.contains(document.activeElement) && document.activeElement !== document.body) return;
        const back = opener && opener.isConnected && opener.offsetParent !== null ? opener
          : opener && items.contains(opener) && toggle.offsetParent !== null ? toggle : null;
        if (back) back.focus({ preventScroll: true });
      }, { once: true });
    }
    placePanels();
    const close = d.querySelector('.close');
    if (close) close.focus({ preventScroll: true });
  }
  for (const d of document.querySelectorAll('dialog.extra')) {
    // The panel's scrolling part takes the focus, so the keys scroll it.
    const content = d.querySelector('.content');
    if (content) {
      content.tabIndex = 0;
      content.setAttribute('aria-labelledby', d.getAttribute('aria-labelledby'));
    }
    d.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') { e.preventDefault(); d.close(); }
    });
  }
  // The help opens as a panel too (the other two are opened by extras.js).
  $('help-open').addEventListener('click', () => showPanel($('help')));

  // --- taps play as clicks -------------------------------------------------------------
  // No double-tap zoom on the window (a tap is a click at once) and no text selection by
  // a long press on its labels.
  stage.classList.add('touch');

  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  Zabel.layout = layout;
  Zabel.scaleFor = scaleFor;
  Zabel.showPanel = showPanel;
  Zabel.placePanels = placePanels;

  // --- new versions of the offline cache -----------------------------------------------
  // A new build's service worker replaces the cache and takes over the page at once;
  // the page runs the old build until it is reloaded, so it says so and offers to.
  const update = document.createElement('span');
  update.id = 'update';
  update.hidden = true;
  update.setAttribute('role', 'status');
  const updateText = document.createElement('span');
  updateText.textContent = '新しい版があります（ゲームは最初から）';
  const reload = document.createElement('button');
  reload.type = 'button';
  reload.id = 'update-reload';
  reload.textContent = '再読み込み';
  reload.addEventListener('click', () => location.reload());
  update.append(updateText, ' ', reload);
  $('notice').before(update);
  Zabel.updateReady = false;

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!hadController) return;  // the first visit: this build is the cached one
      Zabel.updateReady = true;
      update.hidden = false;
    });
    navigator.serviceWorker.register('sw.js').then((reg) => {
      Zabel.serviceWorker = reg;
      // Also look for a new version when the player comes back to the page.
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') reg.update().catch(() => {});
      });
    }).catch(() => {});
  }

  layout();
})();
