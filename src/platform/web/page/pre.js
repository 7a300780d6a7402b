// The page's side of the game, joined in front of the program by the build: the data folder kept
// in the browser's storage, the loading screen's progress, the hooks the program and the page
// call each other by (Module.kokoro*), and the font the menu does not need fetched after it.

// Settings, name, outfit and progress live in /kokoro, kept in the browser's storage (IndexedDB)
// between visits: read before the game starts, written through after each save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/kokoro');
  FS.mount(IDBFS, {}, '/kokoro');
  addRunDependency('kokoro-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('kokoro: the browser storage could not be read (' + err + '); starting afresh');
    removeRunDependency('kokoro-storage');
  });
});

(function () {
  var busy = false, again = false;
  // One write at a time; a save during a write is written right after it.
  Module.kokoroPersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('kokoro: the browser storage could not be written (' + err + ')');
      if (Module.kokoroPersisted) Module.kokoroPersisted(err);
      if (again) { again = false; Module.kokoroPersist(); }
    });
  };
})();

// A question to the running game: "dump" for the whole state as the headless dump has it, or
// an object's path for that object alone. The answer is JSON text.
Module.kokoroQuery = function (question) {
  return ccall('kokoro_query', 'string', ['string'], [question || 'dump']);
};

// Files the menu does not need, fetched once its first frame is up; the game hears of each. The
// interface's two faces came cut down to the common scripts; these are them whole.
Module.kokoroLateFiles = Module.kokoroLateFiles || [
  ['fonts/DroidSansFallbackFull.ttf', '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf'],
  ['fonts/DejaVuSans.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'],
  ['fonts/DejaVuSans-Bold.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'],
];

Module.kokoroFirstFrame = function () {
  if (Module.kokoroFirstFrameMs !== undefined) return;
  Module.kokoroFirstFrameMs = performance.now();
  Module.kokoroLateArrived = [];
  if (Module.kokoroShown) Module.kokoroShown();
  Module.kokoroLateFiles.forEach(function (entry) {
    fetch(entry[0]).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      var dir = entry[1].substring(0, entry[1].lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.writeFile(entry[1], new Uint8Array(bytes));
      ccall('kokoro_late_file', null, ['string'], [entry[1]]);
      Module.kokoroLateArrived.push(entry[1]);
    }).catch(function (err) {
      console.warn('kokoro: ' + entry[0] + ' could not be fetched (' + err + ')');
    });
  });
};
