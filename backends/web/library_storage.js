// Stored integers in the page's local storage, under the game's own key names.
mergeInto(LibraryManager.library, {
  $MakeoverStorage: {
    memory: null, // stands in when the browser refuses local storage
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
      var area = MakeoverStorage.area();
      if (!area) return Object.prototype.hasOwnProperty.call(MakeoverStorage.memory, key)
                 ? MakeoverStorage.memory[key] : null;
      return area.getItem(key);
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
    var area = MakeoverStorage.area();
    if (area) {
      try {
        area.setItem(key, String(value));
        return;
      } catch (e) {
        // Full or refused: keep playing from memory, with what was stored so far.
        var kept = {};
        for (var i = 0; i < area.length; ++i) kept[area.key(i)] = area.getItem(area.key(i));
        MakeoverStorage.refused(e);
        MakeoverStorage.memory = kept;
      }
    }
    MakeoverStorage.memory[key] = String(value);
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
