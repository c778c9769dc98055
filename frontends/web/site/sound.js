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
    started() {}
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
        this.started(src);
        this.end = at + b.duration;
        this.log.push({ path, at, duration: b.duration });
        if (this.log.length > 100) this.log.shift();
      });
      return true;
    }
  }

  // The context is made at the player's first gesture (browsers let sound start only
  // after one, and a context costs the browser an audio stream from the moment it
  // runs), and its sounds decoded then; a sound asked before waits for it, in its
  // place in the queue. While nothing plays the context is suspended: a sound queued
  // then resumes it at once, and starts when its clock runs again (the clock stands
  // still while suspended, so the sound starts where the queue left it).
  let audio = null;   // {ctx, gain, queue}, once the first gesture made them
  let waveCount = 0;
  let files = null;   // path -> the bytes, until the context decodes them
  let gesture = null; // resolves with the context at the first gesture
  class LiveQueue extends SoundQueue {
    constructor(ctx, destination) {
      super(ctx, destination);
      this.playing = 0;
      this.resumes = [];  // the context's time each resume found, the last 100
    }
    play(path) {
      if (!super.play(path)) return false;
      this.wake();
      // A sound that could not be decoded starts nothing: the queue may be empty again.
      this.chain.then(() => { if (!this.playing) this.rest(); });
      return true;
    }
    wake() {
      if (this.ctx.state === 'running' && !this.suspending) return;
      this.suspending = null;
      this.ctx.resume().then(() => {
        this.resumes.push(this.ctx.currentTime);
        if (this.resumes.length > 100) this.resumes.shift();
      }, () => {});
    }
    started(src) {
      this.playing++;
      src.onended = () => { if (--this.playing === 0) this.rest(); };
    }
    rest() {
      // Suspends once the last sound has ended and none waits in the chain.
      const chain = this.chain;
      chain.then(() => {
        if (this.playing || chain !== this.chain || this.suspending || this.ctx.state === 'closed') return;
        const s = this.ctx.suspend().catch(() => {}).then(() => { if (this.suspending === s) this.suspending = null; });
        this.suspending = s;
      });
    }
  }
  function startAudio(Ctx) {
    const ctx = new Ctx();
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    gain.gain.value = muted() ? 0 : 1;
    const queue = new LiveQueue(ctx, gain);
    for (const [path, bytes] of files) queue.decode(path, bytes);
    files = null;
    audio = { ctx, gain, queue };
    Zabel.settings.on(SOUND, (on) => { gain.gain.value = on ? 1 : 0; });
    return audio;
  }
  function setUpAudio(FS) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    files = new Map();
    for (const name of FS.readdir('/game/dat')) {
      if (!/\.wav$/i.test(name)) continue;
      const path = `/game/dat/${name}`;
      files.set(path, FS.readFile(path));
    }
    gesture = new Promise((resolve) => {
      const first = () => {
        for (const t of ['pointerdown', 'keydown', 'click']) document.removeEventListener(t, first, true);
        const a = startAudio(Ctx);
        // Made in a gesture it runs at once; with nothing queued it rests.
        a.queue.rest();
        resolve(a);
      };
      for (const t of ['pointerdown', 'keydown', 'click']) document.addEventListener(t, first, true);
    });
  }
  // Sounds asked before the first gesture, in order: played once the context exists
  // (and before any asked after it).
  let early = Promise.resolve();
  let earlyWaiting = 0;
  function playWave(path) {
    if (audio && earlyWaiting === 0) {
      if (!audio.queue.play(path)) return 0;
    } else {
      if (audio ? !audio.queue.buffers.has(path) : !files || !files.has(path)) return 0;
      earlyWaiting++;
      early = early.then(() => gesture).then((a) => { earlyWaiting--; a.queue.play(path); });
    }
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
