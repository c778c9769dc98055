// The pictures of the page: the image's canvas and its drawing surface, the title's
// frames (each drawn once, kept, and shown at the next screen refresh), the game's
// pictures decoded from the game's files, and the buttons' glyphs.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // --- pictures -------------------------------------------------------------------
  const pictures = new Map();  // path -> ImageBitmap
  const cg = { picture: null, stretch: false, surface: null, title: null };
  let cgCtx = null;

  function surface() {
    // The image's drawing surface: a picture of the image's size when none is loaded.
    if (!cg.surface) {
      const c = document.createElement('canvas');
      c.width = cg.picture ? cg.picture.width : 273;
      c.height = cg.picture ? cg.picture.height : 200;
      const x = c.getContext('2d');
      x.imageSmoothingEnabled = false;
      if (cg.picture) x.drawImage(cg.picture, 0, 0);
      else { x.fillStyle = '#fff'; x.fillRect(0, 0, c.width, c.height); }
      cg.surface = c;
      cg.picture = c;
    }
    return cg.surface.getContext('2d');
  }

  // What the canvas shows now, when it is a picture that never changes (a decoded
  // picture or a kept frame): the canvas is left alone, nothing committed, when it is
  // to show that again the same way. A 273 x 200 picture looks the same stretched.
  let shown = null, shownStretch = false;
  const unchanging = (p) => !!p && (p.kept === true || (typeof ImageBitmap !== 'undefined' && p instanceof ImageBitmap));
  function paintCg() {
    const p = cg.picture;
    if (p && p === shown && (cg.stretch === shownStretch || (p.width === 273 && p.height === 200))) return;
    shown = unchanging(p) ? p : null;
    shownStretch = cg.stretch;
    const x = cgCtx;
    // A kept frame covers the whole canvas with opaque pixels: nothing to clear first.
    if (!(p && p.kept)) x.clearRect(0, 0, 273, 200);
    if (!p) return;
    if (cg.stretch) x.drawImage(p, 0, 0, 273, 200);
    else x.drawImage(p, 0, 0);
  }

  function loadPicture(target, path) {
    const bmp = pictures.get(path);
    if (!bmp) return false;
    if (target === 1) { cg.title = bmp; return true; }
    cg.picture = bmp;
    cg.surface = null;
    paintCg();
    return true;
  }

  const TITLE_RECTS = [[0, 0, 273, 200], [-5, 0, 283, 200], [0, -5, 273, 215]];
  let titlePiece = null;
  function titleFrame(r) {
    if (!titlePiece) {
      // The copied rectangle as a picture of its own: beyond the title it is black.
      titlePiece = document.createElement('canvas');
      titlePiece.width = 318;
      titlePiece.height = 253;
      const p = titlePiece.getContext('2d');
      p.fillStyle = '#000';
      p.fillRect(0, 0, 318, 253);
      if (cg.title) p.drawImage(cg.title, 0, 0, 318, 253, 0, 0, 318, 253);
    }
    const [l, t, w, h] = TITLE_RECTS[r];
    if (!keptFrame(`title${r}`, (x) => x.drawImage(titlePiece, l, t, w, h))) surface().drawImage(titlePiece, l, t, w, h);
    showTitleFrame(true);
  }
  // A black frame of the title, as the session gives it (with reduced flashing it
  // gives a title frame instead); counted for the tests.
  function blackFrame() {
    Zabel.blackFrames++;
    const fill = (x) => { x.fillStyle = '#000'; x.fillRect(0, 0, x.canvas.width, x.canvas.height); };
    if (!keptFrame('black', fill)) fill(surface());
    showTitleFrame(false);
  }
  // Every frame of the title covers the whole 273 x 200 surface, so it owes nothing to
  // what the surface held: each is drawn once, kept, and shown again from what was
  // kept. The surface becomes that frame (a draw after it copies it first).
  const kept = new Map();
  let keptTitle = null;
  function keptFrame(key, draw) {
    const size = cg.picture ? [cg.picture.width, cg.picture.height] : [273, 200];
    if (size[0] !== 273 || size[1] !== 200) return false;
    if (keptTitle !== cg.title) { kept.clear(); keptTitle = cg.title; }
    let c = kept.get(key);
    if (!c) {
      c = document.createElement('canvas');
      c.width = 273;
      c.height = 200;
      const x = c.getContext('2d');
      x.imageSmoothingEnabled = false;
      draw(x);
      c.kept = true;
      kept.set(key, c);
    }
    cg.picture = c;
    cg.surface = null;
    return true;
  }
  // Every tick draws its frame on the surface; the screen shows the latest one at its
  // next refresh, once per refresh, however many ticks came in between.
  let titleDrawn = false;
  // One animation-frame callback a frame does the frame's whole work: the turn of the
  // form's loop that waits for the frame (the title's ticks due by then), then the
  // title frame drawn last, shown in that same frame.
  let frameAsked = 0, pumpAtFrame = false;
  let framePump = false, titleAtFrameEnd = false;
  let titleShownAt = -1, titleInTurn = false;
  function askFrame() { if (!frameAsked) frameAsked = requestAnimationFrame(onFrame); }
  function onFrame(frameTime) {
    frameAsked = 0;
    if (pumpAtFrame) {
      pumpAtFrame = false;
      framePump = true;
      try { Zabel.runPump(); } finally { framePump = false; }
    }
    if (titleAtFrameEnd) { titleAtFrameEnd = false; showTitleNow(frameTime); }
  }
  function showTitleFrame(title) {
    titleDrawn = titleDrawn || title;
    titleInTurn = true;
    Zabel.titleFramesDrawn = (Zabel.titleFramesDrawn || 0) + 1;
    titleAtFrameEnd = true;
    if (!framePump) askFrame();
  }
  function showTitleNow(frameTime) {
    paintCg();  // nothing when the frame to show is the one the canvas shows
    // Two shows in one frame reach the screen as one.
    if (frameTime !== titleShownAt) Zabel.titleFramesShown = (Zabel.titleFramesShown || 0) + 1;
    titleShownAt = frameTime;
    if (titleDrawn && Zabel.firstTitleFrame === undefined) Zabel.firstTitleFrame = performance.now();
  }
  // The next turn of the form's loop runs in the next animation frame (or not, when
  // the loop takes the wait back).
  function pumpInFrame() { pumpAtFrame = true; askFrame(); }
  function cancelPumpInFrame() { pumpAtFrame = false; }

  async function decodePictures(FS) {
    const jobs = [];
    for (const name of FS.readdir('/game/cg')) {
      if (name === '.' || name === '..') continue;
      const path = `/game/cg/${name}`;
      const blob = new Blob([FS.readFile(path)], { type: 'image/bmp' });
      jobs.push(createImageBitmap(blob).then((b) => pictures.set(path, b), () => {}));
    }
    await Promise.all(jobs);
  }

  // The buttons' 24 x 24 pictures: the bottom-left colour is see-through, the way
  // bitmap buttons have always treated their glyphs.
  async function buttonPictures() {
    await Promise.all(Array.from(document.querySelectorAll('img[data-icon]')).map(async (img) => {
      try {
        const bmp = await createImageBitmap(await (await fetch(`icons/${img.dataset.icon}.bmp`)).blob());
        const c = document.createElement('canvas');
        c.width = bmp.width;
        c.height = bmp.height;
        const x = c.getContext('2d');
        x.drawImage(bmp, 0, 0);
        const d = x.getImageData(0, 0, c.width, c.height);
        const k = (c.height - 1) * c.width * 4;
        const [r, g, b] = [d.data[k], d.data[k + 1], d.data[k + 2]];
        for (let p = 0; p < d.data.length; p += 4) {
          if (d.data[p] === r && d.data[p + 1] === g && d.data[p + 2] === b) d.data[p + 3] = 0;
        }
        x.putImageData(d, 0, 0);
        img.src = c.toDataURL();
      } catch (e) { /* the button goes without its picture */ }
    }));
  }

  // The image's canvas, once the page has its controls' styles.
  function setUpCanvas() {
    cgCtx = $('cg').getContext('2d');
    cgCtx.imageSmoothingEnabled = false;
  }

  Object.assign(window.Zabel = window.Zabel || {}, {
    pictures, loadPicture, setStretch: (on) => { cg.stretch = on; paintCg(); }, titleFrame, blackFrame, blackFrames: 0,
    pumpInFrame, cancelPumpInFrame, decodePictures,
    // Whether the title drew a frame since the last ask (the form's loop paces its turns so).
    titleDrawnInTurn: () => { const t = titleInTurn; titleInTurn = false; return t; },
    buttonPictures, setUpCanvas,
  });
})();
