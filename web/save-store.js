// The save in the browser's storage. The game keeps its data directory at
// /save in the in-memory file system; this layer mirrors it into IndexedDB
// (database "kestrelgate", store "files": one record per file, keyed by its
// path under /save). Before the game starts, every record is written back into
// /save. Afterwards each file is written to the store when the game syncs it
// (SQLite syncs the journal and then the database at each commit), when it is
// renamed into place (settings.kv, the backup copies) and removed from the
// store when it is removed (the journal at the end of a commit), in the order
// the game did these things: the store goes through the same states as a disk
// would, so a tab closed at any moment keeps the last committed save.
//
// IndexedDB writes complete after the page's task, and a tab closed in
// between would lose them: each write is therefore also kept in the page's
// localStorage (synchronous, kept when the tab closes) until IndexedDB has
// committed it, and the next start applies what is still there.
//
// A browser that refuses the store (a private window, storage turned off)
// leaves Module.kgSaveRefused set; the game plays on in memory and the page
// says that nothing will be kept.
//
// This file is linked into kestrelgate.js (--pre-js): it sees the runtime's
// FS and MEMFS. It runs on the page's main thread only.
var KGSave = {
  dir: '/save',
  db: null,
  pending: 0,
  written: 0,

  relative: function(path) {
    if (typeof path !== 'string') return null;
    if (path.indexOf(KGSave.dir + '/') !== 0) return null;
    return path.substring(KGSave.dir.length + 1);
  },

  // The write kept in localStorage until IndexedDB has it: the file's bytes
  // (base64), or '-' for a removal, after a sequence number.
  seq: 0,
  keep: function(key, data) {
    var seq = ++KGSave.seq;
    try {
      var text = '-';
      if (data) {
        var s = '';
        for (var i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        text = btoa(s);
      }
      localStorage.setItem('kg-save:' + key, seq + ':' + text);
    } catch (e) {
      return 0;  // no room or no localStorage: IndexedDB alone
    }
    return seq;
  },
  release: function(key, seq) {
    if (!seq) return;
    try {
      var v = localStorage.getItem('kg-save:' + key);
      if (v && v.substring(0, v.indexOf(':')) === String(seq)) localStorage.removeItem('kg-save:' + key);
    } catch (e) { /* nothing kept */ }
  },

  // One write, in a transaction of its own, committed at once: transactions
  // on one store complete in the order they were made.
  request: function(make, done) {
    if (!KGSave.db) return;
    var tx;
    try {
      tx = KGSave.db.transaction('files', 'readwrite');
      make(tx.objectStore('files'));
    } catch (e) {
      console.warn('Save: the browser storage refused a write (' + e + ')');
      return;
    }
    KGSave.pending++;
    tx.oncomplete = function() {
      KGSave.pending--;
      KGSave.written++;
      if (done) done();
    };
    tx.onabort = tx.onerror = function() {
      KGSave.pending--;
      console.warn('Save: a write to the browser storage failed (' + (tx.error || 'aborted') + ')');
    };
    if (tx.commit) tx.commit();
  },

  storeFile: function(path) {
    var key = KGSave.relative(path);
    if (key === null) return;
    var data;
    try {
      var node = FS.lookupPath(path).node;
      if (FS.isDir(node.mode)) {
        FS.readdir(path).forEach(function(name) {
          if (name !== '.' && name !== '..') KGSave.storeFile(path + '/' + name);
        });
        return;
      }
      data = FS.readFile(path);
    } catch (e) {
      return;  // gone already: its removal follows
    }
    if (!KGSave.db) return;
    var seq = KGSave.keep(key, data);
    KGSave.request(function(store) { store.put(data, key); }, function() { KGSave.release(key, seq); });
  },

  forgetFile: function(path) {
    var key = KGSave.relative(path);
    if (key === null) return;
    if (!KGSave.db) return;
    var seq = KGSave.keep(key, null);
    KGSave.request(function(store) {
      store.delete(key);
      // A folder's files go with it.
      store.delete(IDBKeyRange.bound(key + '/', key + '/\uffff'));
    }, function() { KGSave.release(key, seq); });
  },

  // The file system's operations that change what the save is.
  install: function() {
    var rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
    FS.rename = function(from, to) {
      var r = rename.apply(this, arguments);
      KGSave.storeFile(to);
      KGSave.forgetFile(from);
      return r;
    };
    FS.unlink = function(path) {
      var r = unlink.apply(this, arguments);
      KGSave.forgetFile(path);
      return r;
    };
    FS.rmdir = function(path) {
      var r = rmdir.apply(this, arguments);
      KGSave.forgetFile(path);
      return r;
    };
    // fsync() and fdatasync() of a file in memory: the point where the game
    // asks for it to be on the disk.
    var fileStream = MEMFS.ops_table.file.stream;
    fileStream.fsync = function(stream) {
      KGSave.storeFile(stream.path);
      return 0;
    };
  },

  ensureDirectory: function(path) {
    var parts = path.split('/'), at = '';
    for (var i = 1; i < parts.length; i++) {
      at += '/' + parts[i];
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    }
  },

  // The writes of a page closed before IndexedDB had them, applied in
  // /save and written to IndexedDB again.
  recover: function() {
    var keys = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var k = localStorage.key(i);
        if (k && k.indexOf('kg-save:') === 0) keys.push(k);
      }
    } catch (e) {
      return;
    }
    keys.forEach(function(k) {
      var key = k.substring('kg-save:'.length), path = KGSave.dir + '/' + key;
      var v = localStorage.getItem(k), text = v.substring(v.indexOf(':') + 1);
      // Let go once IndexedDB has it, unless this session wrote the file again meanwhile.
      var forget = function() {
        if (localStorage.getItem(k) === v) localStorage.removeItem(k);
      };
      if (text === '-') {
        try { FS.unlink(path); } catch (e) { /* gone already */ }
        KGSave.request(function(store) { store.delete(key); }, forget);
        return;
      }
      var s = atob(text), data = new Uint8Array(s.length);
      for (var j = 0; j < s.length; j++) data[j] = s.charCodeAt(j);
      KGSave.ensureDirectory(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, data);
      KGSave.request(function(store) { store.put(data, key); }, forget);
    });
    if (keys.length) console.log('Save: ' + keys.length + ' write(s) of the last session recovered');
  },

  // Opens the store and writes every saved file into /save; then `done`.
  load: function(done) {
    KGSave.ensureDirectory(KGSave.dir);
    var finish = function(refused, why) {
      if (refused) {
        Module.kgSaveRefused = why || 'refused';
        console.warn('Save: the browser keeps no storage for this page (' + Module.kgSaveRefused + ')');
      }
      done();
    };
    var open;
    try {
      open = indexedDB.open('kestrelgate', 1);
    } catch (e) {
      finish(true, String(e));
      return;
    }
    open.onupgradeneeded = function() { open.result.createObjectStore('files'); };
    open.onerror = function() {
      finish(true, String(open.error));
    };
    open.onsuccess = function() {
      var db = open.result;
      var tx = db.transaction('files', 'readonly');
      var cursor = tx.objectStore('files').openCursor();
      var files = 0;
      cursor.onsuccess = function() {
        var c = cursor.result;
        if (!c) return;
        var path = KGSave.dir + '/' + c.key;
        KGSave.ensureDirectory(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, c.value);
        files++;
        c.continue();
      };
      tx.oncomplete = function() {
        KGSave.db = db;
        Module.kgSaveFiles = files;
        KGSave.recover();
        KGSave.install();
        finish(false);
      };
      tx.onerror = function() {
        finish(true, String(tx.error));
      };
    };
  },
};

Module.kgSave = KGSave;
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function() {
  addRunDependency('kg-save');
  KGSave.load(function() { removeRunDependency('kg-save'); });
});
