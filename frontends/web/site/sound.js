// The sound of the page: one queue in which each sound starts when the one before it
// has ended, the game's sounds decoded from its files, and the mute switch.
'use strict';

(() => {
  // --- sound: one queue, each sound starts when the one before it has ended --------
  class SoundQueue {
    constructor(ctx, destination) {
      this.ctx = ctx;
      this.out = destination;
      this.end = 0;
      this.chain = Promise.resolve();
      this.buffers = new Map();  // path -> Promise<AudioBuffer|null>
      this.log = [];
    }
    decode(path, bytes) {
      const p = this.ctx.decodeAudioData(bytes.slice().buffer).catch(() => null);
      this.buffers.set(path, p);
      return p;
    }
    play(path) {
      const buffer = this.buffers.get(path);
      if (!buffer) return false;
      this.chain = this.chain.then(() => buffer).then((b) => {
        if (!b) return;
        const src = this.ctx.createBufferSource();
        src.buffer = b;
        src.connect(this.out);
        const at = Math.max(this.ctx.currentTime, this.end);
        src.start(at);
        this.end = at + b.duration;
        this.log.push({ path, at, duration: b.duration });
        if (this.log.length > 100) this.log.shift();
      });
      return true;
    }
  }

  let audio = null;   // {ctx, gain, queue}
  let waveCount = 0;
  function setUpAudio(FS) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    const ctx = new Ctx();
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    gain.gain.value = muted() ? 0 : 1;
    const queue = new SoundQueue(ctx, gain);
    for (const name of FS.readdir('/game/dat')) {
      if (!/\.wav$/i.test(name)) continue;
      const path = `/game/dat/${name}`;
      queue.decode(path, FS.readFile(path));
    }
    audio = { ctx, gain, queue };
    Zabel.settings.on(SOUND, (on) => { gain.gain.value = on ? 1 : 0; });
    // Browsers let sound start only after the player's first gesture.
    const resume = () => { if (ctx.state === 'suspended') ctx.resume(); };
    for (const t of ['pointerdown', 'keydown', 'click']) document.addEventListener(t, resume, true);
  }
  function playWave(path) {
    if (!audio || !audio.queue.play(path)) return 0;
    return ++waveCount;
  }
  // The switch is a settings row (storage.js keeps it and its button).
  const SOUND = 'sound/enabled';
  function muted() { return !Zabel.settings.get(SOUND); }
  function setMuted(on) { Zabel.settings.choose(SOUND, on ? 0 : 1); }

  Object.assign(window.Zabel = window.Zabel || {}, {
    SoundQueue, setUpAudio, playWave, muted, setMuted, sound: () => audio,
  });
})();
