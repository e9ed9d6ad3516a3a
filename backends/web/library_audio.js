// Sound through Web Audio. Browsers keep a page silent until the player touches it:
// the context waits suspended, the first touch (or click or key) resumes it, and
// until then effects are skipped and the looped track is kept to start on the unlock.
// The mix stays below full scale: the music plays 6 dB under the effects, and when the
// peaks of what plays together would pass the ceiling, the effects are turned down
// together by as much as it takes (as the desktop's MixGain does).
mergeInto(LibraryManager.library, {
  $MakeoverAudio: {
    context: null,
    unlocked: false,    // the context has run once
    hidden: false,      // the page is in the background
    buffers: {},        // path -> Promise of an AudioBuffer, or null when it cannot play
    playing: {},        // id -> {source, gain}
    loop: null,         // the looped track asked for: {id, path, volume, started}
    reported: {},
    // An effect that decodes later than this after its moment is skipped, not played late.
    lateMs: 250,
    ceiling: 0.9,       // of full scale
    musicGain: 0.5,     // the music about 6 dB under the effects
    peaks: null,        // AudioBuffer -> its peak, 0..1 (a WeakMap, made at the first)

    peakOf: function(buffer) {
      if (!MakeoverAudio.peaks) MakeoverAudio.peaks = new WeakMap();
      var known = MakeoverAudio.peaks.get(buffer);
      if (known !== undefined) return known;
      var peak = 0;
      for (var c = 0; c < buffer.numberOfChannels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0; i < data.length; ++i) {
          var v = Math.abs(data[i]);
          if (v > peak) peak = v;
        }
      }
      peak = Math.min(1, peak);
      MakeoverAudio.peaks.set(buffer, peak);
      return peak;
    },

    musicLevel: function(p) {
      var v = p.volume * MakeoverAudio.musicGain;
      return p.peak * v > MakeoverAudio.ceiling ? MakeoverAudio.ceiling / p.peak : v;
    },

    // Every effect's gain for the mix, the music's too.
    balance: function() {
      var room = MakeoverAudio.ceiling, sum = 0, effects = [];
      Object.keys(MakeoverAudio.playing).forEach(function(id) {
        var p = MakeoverAudio.playing[id];
        if (p.loop) {
          p.gain.gain.value = MakeoverAudio.musicLevel(p);
          room -= p.peak * p.gain.gain.value;
        } else {
          sum += p.peak * p.volume;
          effects.push(p);
        }
      });
      var scale = sum > room && sum > 0 ? Math.max(0, room) / sum : 1;
      effects.forEach(function(p) { p.gain.gain.value = p.volume * scale; });
    },

    start: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      try {
        MakeoverAudio.context = Context ? new Context() : null;
      } catch (e) {
        MakeoverAudio.context = null;
      }
      var ctx = MakeoverAudio.context;
      if (!ctx) {
        console.log('makeover: this browser gives no sound; playing on in silence');
        return;
      }
      ctx.onstatechange = MakeoverAudio.stateChanged;
      if (ctx.state !== 'running') console.log('makeover: sound waits for the first touch');
      var unlock = function() {
        if (ctx.state !== 'running' && !MakeoverAudio.hidden) ctx.resume().catch(function() {});
      };
      // The events browsers count as the player's gesture; capture, so it comes first.
      ['touchend', 'mousedown', 'pointerup', 'keydown'].forEach(function(type) {
        document.addEventListener(type, unlock, true);
      });
      MakeoverAudio.stateChanged();
    },

    stateChanged: function() {
      var ctx = MakeoverAudio.context;
      if (ctx.state !== 'running') return;
      if (!MakeoverAudio.unlocked) {
        MakeoverAudio.unlocked = true;
        console.log('makeover: sound on');
      }
      var loop = MakeoverAudio.loop;
      if (loop && !loop.started) MakeoverAudio.startLoop(loop);
    },

    report: function(path, why) {
      if (MakeoverAudio.reported[path]) return;
      MakeoverAudio.reported[path] = true;
      console.warn('makeover: cannot play ' + path + ': ' + why);
    },

    buffer: function(path) {
      var pending = Module['makeoverPending'];
      if (pending && pending(path)) {
        // Of a later part of the pack, still on its way.
        return Module['makeoverArrival'](path).then(function() { return MakeoverAudio.buffer(path); });
      }
      if (!(path in MakeoverAudio.buffers)) {
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          MakeoverAudio.report(path, 'no such file');
          MakeoverAudio.buffers[path] = Promise.resolve(null);
          return MakeoverAudio.buffers[path];
        }
        var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        MakeoverAudio.buffers[path] = new Promise(function(resolve) {
          var fail = function(e) {
            MakeoverAudio.report(path, e && e.message ? e.message : 'not a sound this browser decodes');
            resolve(null);
          };
          // Current browsers also reject the promise they return: caught as well, it
          // is the same one failure, said once.
          var decoding = MakeoverAudio.context.decodeAudioData(data, resolve, fail);
          if (decoding && typeof decoding.catch === 'function') decoding.catch(fail);
        });
      }
      return MakeoverAudio.buffers[path];
    },

    begin: function(id, buffer, loop, volume) {
      var ctx = MakeoverAudio.context;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      var gain = ctx.createGain();
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(ctx.destination);
      source.onended = function() {
        if (MakeoverAudio.playing[id] && MakeoverAudio.playing[id].source === source) delete MakeoverAudio.playing[id];
      };
      MakeoverAudio.playing[id] = {source: source, gain: gain, loop: loop, volume: volume,
                                   peak: MakeoverAudio.peakOf(buffer)};
      // Turned down with the others before it starts.
      MakeoverAudio.balance();
      source.start();
    },

    startLoop: function(loop) {
      loop.started = true;
      MakeoverAudio.buffer(loop.path).then(function(buffer) {
        if (buffer && MakeoverAudio.loop === loop) MakeoverAudio.begin(loop.id, buffer, true, loop.volume);
      });
    },

    stop: function(id) {
      var p = MakeoverAudio.playing[id];
      if (p) {
        delete MakeoverAudio.playing[id];
        try {
          p.source.stop();
        } catch (e) {
        }
        p.source.disconnect();
      }
      if (MakeoverAudio.loop && MakeoverAudio.loop.id === id) MakeoverAudio.loop = null;
    },
  },

  makeover_audio_start__deps: ['$MakeoverAudio', '$FS'],
  makeover_audio_start: function() { MakeoverAudio.start(); },

  makeover_audio_play__deps: ['$MakeoverAudio', '$FS'],
  makeover_audio_play: function(id, pathPtr, loop, volume) {
    var ctx = MakeoverAudio.context;
    if (!ctx) return;
    var path = UTF8ToString(pathPtr);
    if (loop) {
      MakeoverAudio.loop = {id: id, path: path, volume: volume, started: false};
      if (ctx.state === 'running') MakeoverAudio.startLoop(MakeoverAudio.loop);
      return;
    }
    if (ctx.state !== 'running') return; // not unlocked yet, or in the background
    var asked = performance.now();
    MakeoverAudio.buffer(path).then(function(buffer) {
      if (buffer && performance.now() - asked <= MakeoverAudio.lateMs) MakeoverAudio.begin(id, buffer, false, volume);
    });
  },

  makeover_audio_stop__deps: ['$MakeoverAudio'],
  makeover_audio_stop: function(id) {
    if (MakeoverAudio.context) MakeoverAudio.stop(id);
  },

  // The page went to the background (1) or came back (0): sound pauses with it.
  makeover_audio_hidden__deps: ['$MakeoverAudio'],
  makeover_audio_hidden: function(hidden) {
    var ctx = MakeoverAudio.context;
    MakeoverAudio.hidden = !!hidden;
    if (!ctx) return;
    if (hidden) ctx.suspend().catch(function() {});
    else if (MakeoverAudio.unlocked) ctx.resume().catch(function() {});
  },
});
