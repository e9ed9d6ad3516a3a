// Stored integers in the page's local storage, under the game's own key names.
//
// One tab of the game saves at a time: the one holding the Web Lock "makeover-store".
// Another tab plays without saving (its writes are kept in `unsaved`, its reads see
// them over the storage) and says so in one line over the canvas; "Play here" reloads
// it as the saving tab, the other one then stops saving before it lets the lock go.
// A watching tab that gets the lock when the other closes saves from then on only if
// the storage did not change under it; otherwise what it shows is stale and it keeps
// not saving until the player asks. Every read goes to the storage itself, so a key
// another tab wrote is read as written.
mergeInto(LibraryManager.library, {
  $MakeoverStorage__postset: 'MakeoverStorage.begin();',
  $MakeoverStorage: {
    memory: null, // stands in when the browser refuses local storage
    saving: true, // this tab writes the storage
    unsaved: {},  // key -> text written while not saving
    stale: false, // another tab changed the storage while this one was not saving
    release: null, // lets the lock go, while this tab holds it
    request: null, // the request that got it, settled once it is let go
    channel: null,
    lockName: 'makeover-store',
    takeoverKey: 'makeover.takeover', // in session storage: this tab asked to play here

    begin: function() {
      if (!(typeof navigator !== 'undefined' && navigator.locks && typeof BroadcastChannel === 'function')) {
        console.log('makeover: this page cannot tell other tabs of the game apart (no Web Locks); saving as one tab');
        return;
      }
      MakeoverStorage.channel = new BroadcastChannel('makeover');
      MakeoverStorage.channel.onmessage = function(e) {
        if (e.data === 'yield' && MakeoverStorage.release) MakeoverStorage.yieldTo();
      };
      window.addEventListener('storage', function(e) {
        if (MakeoverStorage.saving || e.storageArea !== window.localStorage) return;
        MakeoverStorage.stale = true;
        if (e.key === null) MakeoverStorage.unsaved = {};
        else delete MakeoverStorage.unsaved[e.key];
      });
      var button = document.getElementById('elsewhere-take');
      if (button) button.addEventListener('click', MakeoverStorage.takeOver);
      // The game starts once this tab knows whether it saves.
      addRunDependency('makeover-store');
      var started = false;
      var start = function() {
        if (started) return;
        started = true;
        removeRunDependency('makeover-store');
      };
      var asked = false;
      try {
        asked = sessionStorage.getItem(MakeoverStorage.takeoverKey) === '1';
        sessionStorage.removeItem(MakeoverStorage.takeoverKey);
      } catch (e) {
      }
      if (asked) {
        // Queued first, then the saving tab is asked to stop and let go; one that
        // does not answer (frozen in the background) has the lock taken from it.
        var stolen = false;
        MakeoverStorage.hold({}, start);
        MakeoverStorage.channel.postMessage('yield');
        setTimeout(function() {
          if (started || stolen) return;
          stolen = true;
          MakeoverStorage.hold({steal: true}, start);
        }, 3000);
        return;
      }
      MakeoverStorage.hold({ifAvailable: true}, start, function() {
        // A reload's own earlier page may still be letting go: a moment's wait for it.
        var stop = new AbortController();
        var timer = setTimeout(function() { stop.abort(); }, 600);
        MakeoverStorage.hold({signal: stop.signal}, function() {
          clearTimeout(timer);
          start();
        }, function() {
          MakeoverStorage.watch(true);
          start();
        });
      });
    },

    // Asks for the lock; `granted` runs as this tab becomes the saving one, `refused`
    // when the request is given up (its signal) before it was granted.
    hold: function(options, granted, refused) {
      var got = false;
      var request = navigator.locks.request(MakeoverStorage.lockName, options, function(lock) {
        if (!lock) return null; // not available at once
        got = true;
        MakeoverStorage.request = request;
        return MakeoverStorage.held(granted);
      });
      request.then(function() {
        if (!got && refused) refused();
      }, function(e) {
        if (!got) {
          if (refused) refused();
          return;
        }
        // Taken by a tab that asked to play here: this one stops saving.
        MakeoverStorage.release = null;
        if (MakeoverStorage.saving) {
          MakeoverStorage.watch(true);
          MakeoverStorage.stale = true;
        }
      });
    },

    // The lock is this tab's until the promise returned here settles.
    held: function(granted) {
      return new Promise(function(resolve) {
        MakeoverStorage.release = resolve;
        if (!MakeoverStorage.saving) {
          // The other tab closed or let go.
          if (MakeoverStorage.stale) {
            MakeoverStorage.letGo();
            MakeoverStorage.show('The game was played in another tab');
            return;
          }
          Object.keys(MakeoverStorage.unsaved).forEach(function(key) {
            MakeoverStorage.write(key, MakeoverStorage.unsaved[key]);
          });
          MakeoverStorage.unsaved = {};
          MakeoverStorage.saving = true;
          MakeoverStorage.show(null);
          console.log('makeover: the other tab of the game has closed; this one saves');
        }
        if (granted) granted();
      });
    },

    letGo: function() {
      var release = MakeoverStorage.release;
      MakeoverStorage.release = null;
      if (release) release();
    },

    // Not saving from now on: another tab plays. `queue`: wait for the lock, to learn
    // when that tab lets it go.
    watch: function(queue) {
      MakeoverStorage.saving = false;
      MakeoverStorage.unsaved = {};
      MakeoverStorage.stale = false;
      MakeoverStorage.show('The game is open in another tab');
      console.log('makeover: the game is open in another tab; this one plays without saving');
      if (queue) MakeoverStorage.hold({}, null);
    },

    // Another tab asked to play here: stop writing first, then let the lock go, and
    // queue for it again once that tab holds it (before, this tab would be given it back).
    yieldTo: function() {
      MakeoverStorage.watch(false);
      // Whatever this tab shows is stale once the other one saves.
      MakeoverStorage.stale = true;
      var gone = MakeoverStorage.request;
      MakeoverStorage.letGo();
      var tries = 0;
      var queueAfter = function() {
        navigator.locks.query().then(function(state) {
          var taken = state.held.some(function(l) { return l.name === MakeoverStorage.lockName; });
          if (taken || ++tries > 50) MakeoverStorage.hold({}, null);
          else setTimeout(queueAfter, 100);
        });
      };
      (gone || Promise.resolve()).then(queueAfter, queueAfter);
    },

    takeOver: function() {
      try {
        sessionStorage.setItem(MakeoverStorage.takeoverKey, '1');
      } catch (e) {
      }
      location.reload();
    },

    show: function(text) {
      var box = document.getElementById('elsewhere');
      if (!box) return;
      box.hidden = text === null;
      if (text !== null) document.getElementById('elsewhere-text').textContent = text;
    },

    refused: function(why) {
      if (MakeoverStorage.memory) return;
      MakeoverStorage.memory = {};
      console.warn('makeover: this page may not keep local storage (' + why +
                   '); settings last until the page closes');
    },
    area: function() {
      if (MakeoverStorage.memory) return null;
      try {
        var area = window.localStorage;
        area.getItem('coin');
        return area;
      } catch (e) {
        MakeoverStorage.refused(e);
        return null;
      }
    },
    read: function(key) {
      if (!MakeoverStorage.saving && Object.prototype.hasOwnProperty.call(MakeoverStorage.unsaved, key))
        return MakeoverStorage.unsaved[key];
      var area = MakeoverStorage.area();
      if (!area) return Object.prototype.hasOwnProperty.call(MakeoverStorage.memory, key)
                 ? MakeoverStorage.memory[key] : null;
      return area.getItem(key);
    },
    write: function(key, text) {
      var area = MakeoverStorage.area();
      if (area) {
        try {
          area.setItem(key, text);
          return;
        } catch (e) {
          // Full or refused: keep playing from memory, with what was stored so far.
          var kept = {};
          for (var i = 0; i < area.length; ++i) kept[area.key(i)] = area.getItem(area.key(i));
          MakeoverStorage.refused(e);
          MakeoverStorage.memory = kept;
        }
      }
      MakeoverStorage.memory[key] = text;
    },
    // A whole number in the signed 32-bit range, written as the game writes it.
    parse: function(text) {
      if (typeof text !== 'string' || !/^-?[0-9]{1,10}$/.test(text)) return null;
      var n = Number(text);
      return n >= -2147483648 && n <= 2147483647 ? n : null;
    },
    isAside: function(key) { return /\.damaged-[0-9]+$/.test(key); },
  },

  // 0: never written; 1: *out holds the value; 2: the stored text was damaged and is
  // now kept under KEY.damaged-N (said once on the console), so the key reads as unset.
  makeover_storage_get__deps: ['$MakeoverStorage'],
  makeover_storage_get: function(keyPtr, outPtr) {
    var key = UTF8ToString(keyPtr);
    var text = MakeoverStorage.read(key);
    if (text === null) return 0;
    var n = MakeoverStorage.parse(text);
    if (n !== null) {
      HEAP32[outPtr >> 2] = n;
      return 1;
    }
    var area = MakeoverStorage.area();
    var aside = key + '.damaged-1';
    if (!MakeoverStorage.saving) {
      return 2; // the saving tab sets it aside; here it only reads as unset
    }
    try {
      if (area) {
        for (var i = 1; area.getItem(key + '.damaged-' + i) !== null; ++i) aside = key + '.damaged-' + (i + 1);
        area.setItem(aside, text);
        area.removeItem(key);
      } else {
        delete MakeoverStorage.memory[key];
      }
    } catch (e) {
      MakeoverStorage.refused(e);
    }
    console.warn('makeover: the stored value of ' + key + ' was damaged (' +
                 JSON.stringify(String(text).slice(0, 40)) + '); set aside as ' + aside +
                 ', the game goes on as if it was never stored');
    return 2;
  },

  makeover_storage_set__deps: ['$MakeoverStorage'],
  makeover_storage_set: function(keyPtr, value) {
    var key = UTF8ToString(keyPtr);
    if (MakeoverStorage.saving) MakeoverStorage.write(key, String(value));
    else MakeoverStorage.unsaved[key] = String(value);
  },

  // The key reads as never written again (a fresh install's "start again").
  makeover_storage_forget__deps: ['$MakeoverStorage'],
  makeover_storage_forget: function(keyPtr) {
    var key = UTF8ToString(keyPtr);
    var area = MakeoverStorage.area();
    if (area) {
      try {
        area.removeItem(key);
        return;
      } catch (e) {
        MakeoverStorage.refused(e);
      }
    }
    if (MakeoverStorage.memory) delete MakeoverStorage.memory[key];
  },

  // Every key holding a whole number, as "key\nvalue\n" pairs, for state dumps.
  makeover_storage_all__deps: ['$MakeoverStorage', 'malloc'],
  makeover_storage_all: function() {
    var area = MakeoverStorage.area();
    var keys = area ? Array.from({length: area.length}, function(_, i) { return area.key(i); })
                    : Object.keys(MakeoverStorage.memory);
    if (!MakeoverStorage.saving)
      keys = keys.concat(Object.keys(MakeoverStorage.unsaved).filter(function(k) { return keys.indexOf(k) < 0; }));
    var out = '';
    keys.sort().forEach(function(key) {
      var n = MakeoverStorage.parse(MakeoverStorage.read(key));
      if (n !== null && !MakeoverStorage.isAside(key) && key.indexOf('\n') < 0) out += key + '\n' + n + '\n';
    });
    var size = lengthBytesUTF8(out) + 1;
    var ptr = _malloc(size);
    stringToUTF8(out, ptr, size);
    return ptr;
  },
});
