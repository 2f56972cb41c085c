// Saves and prefs live in the browser's IndexedDB: the data folder is filled from it before the game
// starts, and written back after every change to a file in it (a save, a prefs commit, a log line).
var flingDataDir = '/data';
var flingSync = { timer: null, running: false, again: false, count: 0, error: '' };

function flingRequestSync() {
  if (flingSync.running) { flingSync.again = true; return; }
  if (flingSync.timer === null) flingSync.timer = setTimeout(flingRunSync, 0);
}

function flingRunSync() {
  flingSync.timer = null;
  flingSync.running = true;
  FS.syncfs(false, function (err) {
    flingSync.running = false;
    if (err) flingSync.error = 'saving to IndexedDB failed: ' + err;
    else flingSync.count++;
    if (flingSync.again) { flingSync.again = false; flingRequestSync(); }
  });
}

function flingInData(path) {
  return typeof path === 'string' && (path === flingDataDir || path.indexOf(flingDataDir + '/') === 0);
}

// Every way the game changes the folder ends in one of these.
function flingWatch(name, pathOf) {
  var original = FS[name];
  FS[name] = function () {
    var result = original.apply(FS, arguments);
    if (flingInData(pathOf.apply(null, arguments))) flingRequestSync();
    return result;
  };
}

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir(flingDataDir);
  FS.mount(IDBFS, {}, flingDataDir);
  addRunDependency('fling-storage');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window may refuse it) the game plays and forgets on reload.
    if (err) flingSync.error = 'IndexedDB is not available, progress is kept until the page closes: ' + err;
    removeRunDependency('fling-storage');
  });
  flingWatch('write', function (stream) { return stream && stream.path; });
  flingWatch('rename', function (from, to) { return flingInData(from) ? from : to; });
  flingWatch('unlink', function (path) { return path; });
  flingWatch('rmdir', function (path) { return path; });
  flingWatch('truncate', function (path) { return typeof path === 'string' ? path : ''; });
  flingWatch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
});

// For the page and its test: whether every change has reached IndexedDB.
Module['flingStorage'] = function () {
  return { pending: flingSync.running || flingSync.again || flingSync.timer !== null,
           syncs: flingSync.count, error: flingSync.error };
};
