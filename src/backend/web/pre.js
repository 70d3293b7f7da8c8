// Runs inside the module before the game starts: persistent saves (one tab at a time), the page's
// hooks, report() and the audio unlock.
//
// The save directory ($XDG_DATA_HOME/jellyline) is read back from IndexedDB before main() runs, and
// written out when the page is hidden (the game saves first), when the game asks, and within a
// second of any other change.
var SAVE_ROOT = '/persist';
var DB_NAME = 'jellyline-saves', STORE = 'files';

// The save directory is kept in memory (the SQLite stores write there) and mirrored file by file
// into IndexedDB. Every write to IndexedDB is issued in one go, without waiting on an earlier
// answer: a page being closed still gets its last save out.
var saveDb = null;
var mirrored = {}; // path -> "size:mtime" of the copy in IndexedDB
Module.jlPersisted = 0; // finished writes, for tests and the curious

// One tab owns the saves: it holds a Web Lock for as long as it is open. A second tab of the game
// loads the progress but never writes it back, since the two would overwrite each other's play;
// it says so on the page. A browser without Web Locks cannot tell, and every tab saves.
var LOCK_NAME = 'jellyline-saves';
Module.jlOwnsSaves = true;

function otherTabNotice() {
  console.warn('saves: the game is open in another tab; nothing played here is saved');
  var note = document.createElement('div');
  note.id = 'jl-other-tab';
  note.textContent = 'The game is open in another tab: nothing you play here is saved. Close this tab and play there.';
  // Over the top of the game's column (on a wide screen too), not across the window.
  note.style.cssText = 'position:fixed;top:0;left:50%;transform:translateX(-50%);box-sizing:border-box;' +
                       'width:min(100vw,calc(100vh*9/16));width:min(100vw,calc(100dvh*9/16));z-index:10;' +
                       'padding:8px;text-align:center;font:14px sans-serif;background:#b3261e;color:#fff';
  (document.body || document.documentElement).appendChild(note);
}

function claimSaves(done) {
  if (!navigator.locks || !navigator.locks.request) {
    console.warn('saves: this browser cannot tell another tab of the game; close other tabs of it');
    done();
    return;
  }
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
    if (!lock) {
      Module.jlOwnsSaves = false;
      otherTabNotice();
      done();
      return;
    }
    done();
    return new Promise(function () {}); // held until the tab goes
  }).catch(function (e) {
    console.warn('saves: could not take the saves lock (' + e + ')');
    done();
  });
}

function saveFiles() {
  var files = {};
  (function walk(dir) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    names.forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, st = FS.stat(path);
      if (FS.isDir(st.mode)) walk(path);
      else files[path] = st.size + ':' + st.mtime.getTime();
    });
  })(SAVE_ROOT);
  return files;
}

function restoreSaves(done) {
  var open;
  try { open = indexedDB.open(DB_NAME, 1); } catch (e) { open = null; }
  if (!open) { console.warn('saves: this browser keeps no storage here; progress lasts until the page closes'); done(); return; }
  open.onupgradeneeded = function () { open.result.createObjectStore(STORE); };
  open.onerror = function () {
    console.warn('saves: storage unavailable (' + open.error + '); progress lasts until the page closes');
    done();
  };
  open.onsuccess = function () {
    saveDb = open.result;
    var cursor = saveDb.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) { mirrored = saveFiles(); done(); return; }
      var path = c.key, slash = path.lastIndexOf('/');
      FS.mkdirTree(path.substring(0, slash));
      FS.writeFile(path, c.value);
      c.continue();
    };
    cursor.onerror = function () { console.warn('saves: could not read the saved game; starting fresh'); done(); };
  };
}

// Writes the files that changed since the last call (and forgets removed ones) in one transaction.
Module.jlPersist = function () {
  if (!saveDb || !Module.jlOwnsSaves) return;
  var now = saveFiles(), changed = [], removed = [];
  Object.keys(now).forEach(function (p) { if (mirrored[p] !== now[p]) changed.push(p); });
  Object.keys(mirrored).forEach(function (p) { if (!(p in now)) removed.push(p); });
  if (!changed.length && !removed.length) return;
  try {
    var tx = saveDb.transaction(STORE, 'readwrite'), store = tx.objectStore(STORE);
    changed.forEach(function (p) { store.put(FS.readFile(p), p); });
    removed.forEach(function (p) { store.delete(p); });
    tx.oncomplete = function () { Module.jlPersisted++; };
    tx.onerror = tx.onabort = function () {
      console.warn('saves: could not write to storage (' + tx.error + ')');
      mirrored = {}; // write everything next time
    };
    if (tx.commit) tx.commit();
    mirrored = now;
  } catch (e) {
    console.warn('saves: could not write to storage (' + e + ')');
  }
};

Module['preRun'] = (Module['preRun'] || []).concat(function () {
  ENV['XDG_DATA_HOME'] = SAVE_ROOT;
  FS.mkdir(SAVE_ROOT);
  addRunDependency('jl-saves');
  claimSaves(function () { restoreSaves(function () { removeRunDependency('jl-saves'); }); });
});

// A save made without the page being hidden (the window losing focus, a setting) is written
// within a second.
setInterval(function () { if (runtimeInitialized) Module.jlPersist(); }, 1000);

function pageHidden() {
  if (!runtimeInitialized) return;
  Module['_JlPageHidden'](); // the game saves now, synchronously
  Module.jlPersist();
}
// Shown again: the game measures the time away and pays for it (saving at once), written out here.
function pageVisible() {
  if (!runtimeInitialized) return;
  Module['_JlPageVisible']();
  Module.jlPersist();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') pageHidden();
  else pageVisible();
});
window.addEventListener('pagehide', pageHidden);

// The game's report as an object (the same JSON the native --report file holds).
Module.report = function () {
  return JSON.parse(UTF8ToString(Module['_JlReportJson']()));
};

// Where the object at `path` ("Parent/Child", its collider's centre or else its position), moved by
// the world offset [dx, dy, dz] if given, is on the page, in CSS pixels; null when it is not there.
Module.screenPointOf = function (path, offset) {
  var d = offset || [0, 0, 0];
  var text = Module['ccall']('JlScreenPointOf', 'string', ['string', 'number', 'number', 'number'],
                             [path, d[0], d[1], d[2]]);
  if (!text) return null;
  var xy = text.split(',').map(Number), canvas = Module['canvas'], rect = canvas.getBoundingClientRect();
  return { x: rect.left + xy[0] * rect.width / canvas.width,
           y: rect.top + (canvas.height - xy[1]) * rect.height / canvas.height };
};

// SDL's audio context (Web Audio), once the game has opened its sound.
function audioContext() {
  var sdl = Module['SDL2'];
  return sdl && sdl.audioContext;
}

// The state of the page's audio ('suspended' until a gesture, 'running'), or 'none' without any.
Module.audioState = function () {
  var context = audioContext();
  return context ? context.state : 'none';
};

// Browsers start audio suspended and let a page resume it only after a gesture: a touch's end (not
// its start, which is all emscripten's own unlock listens to, once), a pointer's release, a mouse
// press, a key. Every such event resumes it while it is not running, so a phone that suspended it
// later (a call, the lock screen) gets it back with the next tap.
['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
  window.addEventListener(type, function () {
    var context = audioContext();
    if (context && context.state !== 'running' && context.state !== 'closed')
      context.resume().catch(function () {});
  }, true);
});
