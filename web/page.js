// The page around the game (kestrelgate.js and kestrelgate.wasm): it turns
// the address's query into the game's command line, brings the pictures,
// fonts and sounds (resource packs listed in res/index.json, gzip-compressed,
// the ones the first screens need before the game starts and the rest right
// after), mounts the save (save-store.js), sizes the canvas to the viewport
// letter-boxed as the window is, and hands the pointer, the wheel, the back
// gesture, Escape and the page's visibility to the game.
'use strict';

(function() {
  var query = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var notice = document.getElementById('notice');
  var frame = {width: 1080, height: 1920};
  var started = false;

  // ---- the command line --------------------------------------------------
  // ?open=town:shop&seed=7&clock=2026-12-22+12:00:00&script=URL&record=1
  // &renderer=gpu&frame-size=1080x2340&setting=KEY=VALUE (repeatable)
  var args = ['--data-dir', '/save'];
  ['open', 'seed', 'clock', 'frame-size', 'renderer'].forEach(function(name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  query.getAll('setting').forEach(function(s) { args.push('--setting', s); });
  if (query.has('frame-size')) {
    var m = /^(\d+)x(\d+)$/.exec(query.get('frame-size'));
    if (m) frame = {width: +m[1], height: +m[2]};
  }
  var recordFile = null;
  if (query.get('record') === '1') {
    recordFile = '/kestrelgate-recording.script';
    args.push('--record', recordFile);
  }
  var scriptUrl = query.get('script');
  if (scriptUrl) args.push('--script', '/input.script');

  // ---- resources ------------------------------------------------------------
  // The first packs (gzip) come before the start; the others after it, each
  // file of theirs standing in the file system meanwhile as a file that reads
  // its bytes from its pack (a Range request) if a screen opens it first.
  function inflate(response) {
    if (typeof DecompressionStream === 'undefined') throw new Error('this browser cannot decompress');
    return new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  function ensureDirectory(dir) {
    var at = '';
    dir.split('/').slice(1).forEach(function(part) {
      at += '/' + part;
      try { Module.FS.mkdir(at); } catch (e) { /* there already */ }
    });
  }

  function unpack(pack, buffer) {
    var bytes = new Uint8Array(buffer);
    pack.files.forEach(function(f) {
      var path = '/res/' + f[0];
      var data = bytes.slice(f[1], f[1] + f[2]);
      var node = null;
      try { node = Module.FS.lookupPath(path).node; } catch (e) { /* not there yet */ }
      if (node && node.kgLazy) {
        settle(node, data);
      } else {
        ensureDirectory(path.substring(0, path.lastIndexOf('/')));
        Module.FS.writeFile(path, data, {canOwn: true});
      }
    });
  }

  // A lazy file's contents, from here on plain bytes.
  function settle(node, data) {
    delete node.kgLazy;
    Object.defineProperty(node, 'contents', {value: data, writable: true, configurable: true, enumerable: true});
    Object.defineProperty(node, 'usedBytes', {value: data.length, writable: true, configurable: true, enumerable: true});
  }

  // One file's bytes from its pack, now: a synchronous request for its range
  // (the game reads on, so it must have them at once; it is rare: the packs
  // come right after the start).
  function readNow(pack, offset, length) {
    var xhr = new XMLHttpRequest();
    xhr.open('GET', 'res/' + pack.file, false);
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.setRequestHeader('Range', 'bytes=' + offset + '-' + (offset + length - 1));
    xhr.send(null);
    if (xhr.status !== 200 && xhr.status !== 206) throw new Error('res/' + pack.file + ': ' + xhr.status);
    var text = xhr.responseText, from = xhr.status === 206 ? 0 : offset;
    var out = new Uint8Array(length);
    for (var i = 0; i < length; i++) out[i] = text.charCodeAt(from + i) & 0xff;
    return out;
  }

  function placeLazy(pack) {
    pack.files.forEach(function(f) {
      var path = '/res/' + f[0];
      ensureDirectory(path.substring(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, new Uint8Array(0));
      var node = Module.FS.lookupPath(path).node;
      node.kgLazy = true;
      Object.defineProperty(node, 'usedBytes', {
        configurable: true, enumerable: true,
        get: function() { return f[2]; },
        set: function(v) { Object.defineProperty(node, 'usedBytes', {value: v, writable: true, configurable: true, enumerable: true}); },
      });
      Object.defineProperty(node, 'contents', {
        configurable: true, enumerable: true,
        get: function() {
          var data = readNow(pack, f[1], f[2]);
          Module.kgReadsAhead = (Module.kgReadsAhead || 0) + 1;
          settle(node, data);
          return data;
        },
        set: function(v) { settle(node, v); },
      });
    });
  }

  var index = null, fetched = 0, toFetch = 1;
  function progress() {
    fill.style.width = Math.min(100, Math.round(100 * fetched / Math.max(1, toFetch))) + '%';
  }

  function fetchPack(pack) {
    return fetch('res/' + pack.file).then(function(r) {
      if (!r.ok) throw new Error('res/' + pack.file + ': ' + r.status);
      return pack.gzip ? inflate(r) : r.arrayBuffer();
    }).then(function(buffer) {
      if (pack.first) {
        fetched += pack.bytes;
        progress();
      }
      return buffer;
    });
  }

  // ---- the game's module ----------------------------------------------------------
  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: false,
    kgPaced: query.get('pace') === 'test',
    print: function(text) { console.log(text); },
    // The game's log (its standard error) is a log, not the page's errors.
    printErr: function(text) { console.log(text); },
    preRun: [function() {
      Module.addRunDependency('kg-res');
      // A paced run (the tests) has every pack before it starts.
      var first = index.packs.filter(function(p) { return p.first || Module.kgPaced; });
      var later = index.packs.filter(function(p) { return first.indexOf(p) < 0; });
      var jobs = first.map(function(p) { return fetchPack(p).then(function(b) { return [p, b]; }); });
      if (scriptUrl) {
        Module.addRunDependency('kg-script');
        fetch(scriptUrl).then(function(r) { return r.text(); }).then(function(text) {
          Module.FS.writeFile('/input.script', text);
          Module.removeRunDependency('kg-script');
        });
      }
      Promise.all(jobs).then(function(done) {
        done.forEach(function(d) { unpack(d[0], d[1]); });
        later.forEach(placeLazy);
        // The rest arrive while the first screens play, two at a time.
        var queue = later.slice();
        var next = function() {
          var p = queue.shift();
          if (!p) return Promise.resolve();
          return fetchPack(p).then(function(b) { unpack(p, b); }).then(next);
        };
        Promise.all([next(), next()]).then(function() {
          Module.kgAllResources = true;
          keepOfflineCopy();
        }, function(e) {
          console.warn('A resource pack did not arrive (' + e + '); its files are read as screens need them');
        });
        setTimeout(function() { Module.removeRunDependency('kg-res'); }, 0);
      }, function(e) {
        loading.querySelector('.text').textContent = 'The game could not be loaded: ' + e.message;
        console.error('Resources could not be loaded: ' + e);
      });
    }],
    kgInputs: 0,  // pointer events handed to the game (the tests wait on it)
    kgShown: function() {
      // The first frame in the canvas, then the first frame that takes a touch.
      if (Module.kgFirstFrameAt === undefined) {
        Module.kgFirstFrameAt = performance.now();
        Module.kgFirstFrameMemory = Module.HEAP8.length;  // the game's memory then
      }
      if (Module.kgSettledAt === undefined && Module._kg_settled()) Module.kgSettledAt = performance.now();
    },
    kgStarted: function(w, h) {
      frame = {width: w, height: h};
      Module.kgFrame = frame;
      started = true;
      Module.kgRunning = true;
      loading.style.display = 'none';
      layout();
      if (Module.kgSaveRefused) {
        notice.textContent = 'This browser keeps no storage for this page (a private window?): ' +
                             'you can play, but nothing will be kept when the page closes.';
        notice.style.display = 'block';
      }
      if (recordFile) document.getElementById('record').style.display = 'block';
    },
    kgEnded: function(code) {
      canvas.style.display = 'none';
      document.getElementById('ended').style.display = 'block';
      Module.kgExitCode = code;
    },
  };

  // ---- layout: the frame letter-boxed in the viewport, sharp at the device's pixels
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / frame.width, vh / frame.height);
    var w = frame.width * scale, h = frame.height * scale;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
    if (started) Module._kg_resize(w, h, window.devicePixelRatio || 1);
  }
  window.addEventListener('resize', layout);

  // ---- input ------------------------------------------------------------------
  var activePointer = null;
  function unlockAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  function at(e) {
    var r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  canvas.addEventListener('pointerdown', function(e) {
    unlockAudio();
    if (!started || activePointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    activePointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    var p = at(e);
    Module._kg_pointer(0, p[0], p[1]);
    Module.kgInputs++;
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', function(e) {
    if (e.pointerId !== activePointer) return;
    var p = at(e);
    Module._kg_pointer(1, p[0], p[1]);
    Module.kgInputs++;
  });
  function pointerEnd(phase) {
    return function(e) {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      var p = at(e);
      Module._kg_pointer(phase, p[0], p[1]);
      Module.kgInputs++;
    };
  }
  canvas.addEventListener('pointerup', pointerEnd(2));
  canvas.addEventListener('pointercancel', pointerEnd(3));
  var wheelRest = 0;
  canvas.addEventListener('wheel', function(e) {
    e.preventDefault();
    if (!started) return;
    // A notch is 100 pixels of scroll (3 lines); up (away from the player) is positive.
    var amount = e.deltaMode === 1 ? -e.deltaY / 3 : e.deltaMode === 2 ? -e.deltaY : -e.deltaY / 100;
    wheelRest += amount;
    var whole = wheelRest < 0 ? Math.ceil(wheelRest) : Math.floor(wheelRest);
    wheelRest -= whole;
    if (whole !== 0) Module._kg_wheel(whole);
  }, {passive: false});
  canvas.addEventListener('pointermove', function(e) {
    // Where the wheel acts: the pointer's place, told by a move without a press.
    if (activePointer === null && e.pointerType === 'mouse' && started) {
      var p = at(e);
      Module._kg_pointer(4, p[0], p[1]);
    }
  });
  window.addEventListener('keydown', unlockAudio);
  window.addEventListener('keyup', function(e) {
    if (e.key === 'Escape' && started) Module._kg_back();
  });
  // The browser's back (the gesture on a phone) is the game's back key: the
  // page keeps one entry of its own in the history and puts it back each time.
  history.pushState({kestrelgate: true}, '');
  window.addEventListener('popstate', function() {
    if (started) Module._kg_back();
    history.pushState({kestrelgate: true}, '');
  });
  document.addEventListener('visibilitychange', function() {
    if (started) Module._kg_visibility(document.hidden ? 1 : 0);
  });

  document.getElementById('record').addEventListener('click', function() {
    var data = Module.FS.readFile(recordFile);
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([data], {type: 'text/plain'}));
    a.download = 'kestrelgate-recording.script';
    a.click();
  });

  // ---- the offline copy (sw.js): registered once everything has arrived, so
  // it is made from the browser's cache and competes with nothing the first
  // screens need. Module.kgOffline: the copy is complete and in charge.
  function keepOfflineCopy() {
    if (!('serviceWorker' in navigator) || Module.kgPaced) return;
    navigator.serviceWorker.register('sw.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function() {
      Module.kgOffline = true;
    }).catch(function(e) {
      console.warn('No offline copy: ' + e);
    });
  }

  // ---- start: the list of packs, persistent storage, then the game ----------------
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  fetch('res/index.json').then(function(r) { return r.json(); }).then(function(list) {
    index = list;
    toFetch = 0;
    index.packs.forEach(function(p) { if (p.first || query.get('pace') === 'test') toFetch += p.bytes; });
    var script = document.createElement('script');
    script.src = 'kestrelgate.js';
    document.body.appendChild(script);
  }).catch(function(e) {
    loading.querySelector('.text').textContent = 'The game could not be loaded: ' + e.message;
    console.error('res/index.json could not be loaded: ' + e);
  });
  layout();
})();
