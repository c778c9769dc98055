// The thumb bar: on a touch screen, the game's five buttons once more, outside the
// window and big enough for a thumb (the window's own are 20 to 33 px tall at a
// phone's scale). The window stays as it is; each button of the bar is a stand-in for
// its button there:
//   - it shows what that button shows: hidden, disabled and caption follow it live;
//   - it stands where that one stands against the others: 修行 lies over ショッピング
//     as in the window, so the shop is covered in both places at once;
//   - a press is a click on that button, and only where a tap could reach it (shown,
//     enabled, not covered by another control or a box): the click then queues like
//     any other, and one during a turn waits for the turn to end.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The window's buttons in their order from top to bottom.
  const BUTTONS = ['bouken_b', 'magic_b', 'tokkun_b', 'shop_b', 're'];

  const bar = document.createElement('div');
  bar.id = 'thumbs';
  bar.setAttribute('role', 'group');
  bar.setAttribute('aria-label', 'ゲームのボタン');
  bar.hidden = true;

  const thumbs = new Map();  // window's button -> its stand-in
  for (const id of BUTTONS) {
    const area = $(id);
    const b = document.createElement('button');
    b.type = 'button';
    b.id = `thumb-${id}`;
    b.className = 'thumb';
    b.dataset.for = id;
    b.addEventListener('click', () => { if (Zabel.reachable(area)) area.click(); });
    thumbs.set(area, b);
    bar.appendChild(b);
  }
  $('stage').after(bar);

  // The stand-in's state from its button: its caption (the button's text and picture),
  // whether it shows and whether it takes a click.
  function mirror(area) {
    const b = thumbs.get(area);
    b.hidden = area.hidden;
    b.disabled = area.disabled;
    b.title = area.title;
    const caption = [];
    for (const n of area.childNodes) {
      if (n.nodeType === Node.TEXT_NODE) caption.push(document.createTextNode(n.data));
      else if (n.tagName === 'IMG') {
        const img = document.createElement('img');
        img.alt = '';
        img.width = 24;
        img.height = 24;
        if (n.src) img.src = n.src;
        caption.push(img);
      }
    }
    b.replaceChildren(...caption);
  }
  const watch = new MutationObserver((changes) => {
    const seen = new Set();
    for (const c of changes) {
      const area = c.target.nodeType === Node.ELEMENT_NODE && thumbs.has(c.target) ? c.target : c.target.parentElement?.closest('button');
      if (area && thumbs.has(area) && !seen.has(area)) { seen.add(area); mirror(area); }
    }
  });
  for (const area of thumbs.keys()) {
    mirror(area);
    watch.observe(area, { attributes: true, attributeFilter: ['hidden', 'disabled', 'title', 'src'], childList: true, characterData: true, subtree: true });
  }

  // Shown where the main pointer is a finger; the page's layout makes room for it.
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  function showIfTouch() {
    const on = !!(coarse && coarse.matches);
    if (bar.hidden === !on) return;
    bar.hidden = !on;
    document.body.classList.toggle('thumbed', on);
    if (Zabel.layout) Zabel.layout();
  }
  if (coarse && coarse.addEventListener) coarse.addEventListener('change', showIfTouch);
  showIfTouch();
})();
