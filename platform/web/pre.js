// The page around the program: the canvas and its layout, input events, Web Audio, message
// boxes, the stored files (an IndexedDB folder) and one tab at a time. Runs before the program;
// the web backend reaches it through library_quendal.js.

(function () {
  'use strict';
  var DATA_DIR = '/quendal';
  var LOCK_NAME = 'quendal-game';
  var DEVICE_W = 240;
  var DEVICE_H = 320;

  var canvas = document.getElementById('screen');
  var context = canvas ? canvas.getContext('2d', { alpha: false }) : null;
  var notice = document.getElementById('notice');

  var Q = {
    events: [],
    waves: new Map(),
    wake: null,
    timer: null,
    mounted: false, // the stored folder is read and in place
    stopped: false, // another tab took the game over: this one neither runs nor stores
    boxOpen: false,
    audio: null,
    source: null,
    penDown: false,
    pointerId: -1,
    firstFrame: -1, // when the first frame was drawn (performance.now()), for the figures
    frames: 0,
    syncing: false,
    syncAgain: false,
    syncs: 0, // syncs finished, for the tests
  };
  Module.quendal = Q;

  // ---- the screen ------------------------------------------------------------------------------
  // The largest whole factor of physical pixels that fits, centred on a physical pixel.
  function layout() {
    if (!canvas) return;
    var dpr = window.devicePixelRatio || 1;
    var pw = Math.round(window.innerWidth * dpr);
    var ph = Math.round(window.innerHeight * dpr);
    var f = Math.max(1, Math.floor(Math.min(pw / DEVICE_W, ph / DEVICE_H)));
    canvas.style.width = (DEVICE_W * f) / dpr + 'px';
    canvas.style.height = (DEVICE_H * f) / dpr + 'px';
    canvas.style.left = Math.max(0, Math.floor((pw - DEVICE_W * f) / 2)) / dpr + 'px';
    canvas.style.top = Math.max(0, Math.floor((ph - DEVICE_H * f) / 2)) / dpr + 'px';
    Q.factor = f;
  }
  window.addEventListener('resize', layout);
  layout();

  Q.open = function (width, height, title) {
    if (title) document.title = title;
    if (canvas && (canvas.width !== width || canvas.height !== height)) {
      canvas.width = width;
      canvas.height = height;
    }
    layout();
  };
  Q.closed = function () {};
  Q.present = function (pixels, width, height) {
    if (!context) return;
    var image = new ImageData(new Uint8ClampedArray(pixels), width, height);
    context.putImageData(image, 0, 0);
    Q.frames++;
    if (Q.firstFrame < 0) Q.firstFrame = performance.now();
  };

  // ---- waking the program ----------------------------------------------------------------------
  Q.sleep = function (timeout, wakeUp) {
    if (Q.events.length > 0) {
      wakeUp();
      return;
    }
    Q.wake = wakeUp;
    if (timeout >= 0) Q.timer = setTimeout(Q.resume, Math.ceil(timeout));
  };
  Q.resume = function () {
    if (Q.stopped || !Q.wake) return;
    var wakeUp = Q.wake;
    Q.wake = null;
    if (Q.timer !== null) clearTimeout(Q.timer);
    Q.timer = null;
    wakeUp();
  };
  function push(kind, x, y, key, alt, repeat) {
    if (Q.stopped) return;
    Q.events.push([kind, x, y, key, alt ? 1 : 0, repeat ? 1 : 0]);
    Q.resume();
  }

  // ---- the pen -----------------------------------------------------------------------------------
  function devicePoint(e) {
    var r = canvas.getBoundingClientRect();
    return [
      Math.floor(((e.clientX - r.left) * DEVICE_W) / r.width),
      Math.floor(((e.clientY - r.top) * DEVICE_H) / r.height),
    ];
  }
  function onScreen(p) {
    return p[0] >= 0 && p[0] < DEVICE_W && p[1] >= 0 && p[1] < DEVICE_H;
  }
  window.addEventListener('pointerdown', function (e) {
    unlockAudio();
    if (Q.boxOpen || !canvas || !e.isPrimary || e.button !== 0) return;
    var p = devicePoint(e);
    if (Q.penDown) {
      // The release of the last press never came: finish it off the screen first.
      push(1, -1, -1, 0, false, false);
      Q.penDown = false;
    }
    if (!onScreen(p)) return;
    e.preventDefault();
    Q.penDown = true;
    Q.pointerId = e.pointerId;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {}
    push(0, p[0], p[1], 0, false, false);
  });
  window.addEventListener('pointerup', function (e) {
    if (!Q.penDown || e.pointerId !== Q.pointerId) return;
    Q.penDown = false;
    var p = devicePoint(e);
    push(1, p[0], p[1], 0, false, false);
  });
  window.addEventListener('pointercancel', function (e) {
    if (!Q.penDown || e.pointerId !== Q.pointerId) return;
    Q.penDown = false;
    push(1, -1, -1, 0, false, false);
  });
  // No menu, selection or magnifier on a long press.
  window.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  // ---- keys --------------------------------------------------------------------------------------
  var KEYS = {
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Enter: 13, NumpadEnter: 13,
    Escape: 27, F1: 193, F2: 194, F3: 195, F4: 196, Slash: 0xbf, NumpadDivide: 0xbf,
    Space: 32, Tab: 9,
  };
  function keyCode(e) {
    var code = e.code || '';
    if (code === 'F4' && e.altKey) return 0x73;
    if (KEYS[code]) return KEYS[code];
    var m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code);
    return m ? m[1].charCodeAt(0) : 0;
  }
  function onKey(e) {
    unlockAudio();
    if (Q.boxOpen) return;
    if (e.ctrlKey || e.metaKey) return; // the browser's own shortcuts
    var key = keyCode(e);
    if (!key) return;
    e.preventDefault();
    if (e.type === 'keydown') push(2, 0, 0, key, e.altKey, e.repeat);
    else push(3, 0, 0, key, e.altKey, false);
  }
  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);

  // ---- sound -------------------------------------------------------------------------------------
  // Browsers let a page sound only after a touch or a key: the context is made then.
  function unlockAudio() {
    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    if (!Q.audio) {
      try {
        Q.audio = new AudioContext();
      } catch (err) {
        return;
      }
    }
    if (Q.audio.state === 'suspended') Q.audio.resume();
  }
  Q.stopSound = function () {
    if (Q.source) {
      try {
        Q.source.stop();
      } catch (err) {}
      Q.source = null;
    }
  };
  Q.play = function (id) {
    Q.stopSound();
    var wave = Q.waves.get(id);
    if (!wave || !Q.audio || Q.audio.state !== 'running') return;
    if (!wave.buffer) {
      wave.buffer = Q.audio.createBuffer(wave.channels, wave.frames, wave.rate);
      for (var c = 0; c < wave.channels; ++c) {
        var out = wave.buffer.getChannelData(c);
        for (var i = 0; i < wave.frames; ++i) out[i] = wave.data[i * wave.channels + c];
      }
    }
    var source = Q.audio.createBufferSource();
    source.buffer = wave.buffer;
    source.connect(Q.audio.destination);
    source.start();
    Q.source = source;
  };

  // ---- boxes in the page -------------------------------------------------------------------------
  // One box at a time: a caption, a text and buttons; `done` gets the index of the one pressed.
  function showBox(caption, text, buttons, done) {
    Q.boxOpen = true;
    notice.textContent = '';
    var box = document.createElement('div');
    box.className = 'box';
    box.setAttribute('role', 'alertdialog');
    var h = document.createElement('h1');
    h.textContent = caption;
    var p = document.createElement('p');
    p.textContent = text;
    box.appendChild(h);
    box.appendChild(p);
    var row = document.createElement('div');
    row.className = 'buttons';
    buttons.forEach(function (label, i) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', function () {
        notice.hidden = true;
        notice.textContent = '';
        Q.boxOpen = false;
        done(i);
      });
      row.appendChild(b);
    });
    box.appendChild(row);
    notice.appendChild(box);
    notice.hidden = false;
    var first = row.querySelector('button');
    if (first) first.focus();
  }
  Q.messageBox = function (caption, text, icon, wakeUp) {
    showBox(caption, text, ['OK'], function () {
      wakeUp();
    });
  };
  Q.ended = function () {
    sync();
    showBox('Quendal', 'The game has ended. It is saved: Continue Game picks it up.', ['Play again'],
      function () {
        location.reload();
      });
  };

  Q.testScript = function () {
    return new URLSearchParams(location.search).get('script') || '';
  };

  // ---- the stored files --------------------------------------------------------------------------
  // The folder lives in IndexedDB. Every file the game writes is put in place by a rename (a
  // whole file or none), so each rename is followed by a sync; so are hiding and closing the page.
  function sync() {
    if (Q.stopped || !Q.mounted) return;
    if (Q.syncing) {
      Q.syncAgain = true;
      return;
    }
    Q.syncing = true;
    FS.syncfs(false, function (err) {
      Q.syncing = false;
      Q.syncs++;
      if (err) console.warn('quendal: the game could not be stored in the browser:', err);
      if (Q.syncAgain) {
        Q.syncAgain = false;
        sync();
      }
    });
  }
  Q.sync = sync;
  Q.idle = function () {
    return !Q.syncing && !Q.syncAgain;
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
    else push(5, 0, 0, 0, false, false);
  });
  window.addEventListener('pagehide', sync);

  function mountAndStart(start) {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (to.indexOf(DATA_DIR + '/') === 0) sync();
      return result;
    };
    FS.syncfs(true, function (err) {
      if (err) console.warn('quendal: the stored game could not be read:', err);
      Q.mounted = true;
      start();
    });
  }

  // ---- one tab at a time -------------------------------------------------------------------------
  // The tab holding the lock plays; another asks whether to take the game over, and the tab that
  // loses it stops at once (it stores nothing more).
  function claim(steal, start) {
    if (!navigator.locks) {
      start();
      return;
    }
    var options = steal ? { steal: true } : { ifAvailable: true };
    navigator.locks
      .request(LOCK_NAME, options, function (lock) {
        if (!lock) {
          showBox('Quendal', 'Quendal is open in another tab.', ['Play here'], function () {
            claim(true, start);
          });
          return undefined;
        }
        start();
        return new Promise(function () {}); // held as long as the page lives
      })
      .catch(function () {
        // Taken over by another tab.
        Q.stopped = true;
        if (Q.timer !== null) clearTimeout(Q.timer);
        Q.timer = null;
        Q.wake = null;
        Q.stopSound();
        showBox('Quendal', 'Quendal is now played in another tab.', ['Play here'], function () {
          location.reload();
        });
      });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('quendal-start');
    claim(false, function () {
      mountAndStart(function () {
        removeRunDependency('quendal-start');
      });
    });
  });
  Module.print = function (text) {
    console.log(text);
  };
  Module.printErr = function (text) {
    console.warn(text);
  };
})();
