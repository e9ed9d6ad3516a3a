// The page around the game: the loading display, new tabs, the back gesture, the
// end of the game, and the few calls a test makes from outside.
mergeInto(LibraryManager.library, {
  $MakeoverPage: {
    firstFrameMs: -1,
    backGuard: false,
    overlay: function(text) {
      var box = document.getElementById('status');
      if (!box) return;
      if (text === null) {
        box.hidden = true;
        return;
      }
      box.hidden = false;
      var label = document.getElementById('status-text');
      if (label) label.textContent = text;
    },
  },

  // The seed of the page's address (?seed=N), if it has one.
  makeover_page_seed: function(outPtr) {
    var m = /[?&]seed=([0-9]{1,10})(&|$)/.exec(location.search);
    if (!m) return 0;
    HEAPU32[outPtr >> 2] = Number(m[1]) >>> 0;
    return 1;
  },

  makeover_page_first_frame__deps: ['$MakeoverPage'],
  makeover_page_first_frame: function() {
    MakeoverPage.firstFrameMs = performance.now();
    MakeoverPage.overlay(null);
    console.log('makeover: first frame ' + Math.round(MakeoverPage.firstFrameMs) + ' ms after navigation');
  },

  // A new tab, never this one: the game stays where it is.
  makeover_page_open__deps: ['$MakeoverPage'],
  makeover_page_open: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    if (!/^https?:\/\//i.test(url)) {
      console.warn('makeover: not opening ' + url + ': only web addresses open in a tab');
      return;
    }
    window.open(url, '_blank', 'noopener,noreferrer');
  },

  // The back gesture (a phone's back button, the browser's back) comes as a step
  // back in the page's history: a guard entry, pushed once the player has touched
  // the page (browsers skip entries made without a gesture), turns it into the
  // game's back key and is put back each time.
  makeover_page_watch_back__deps: ['$MakeoverPage'],
  makeover_page_watch_back: function() {
    var guard = function() {
      if (MakeoverPage.backGuard) return;
      MakeoverPage.backGuard = true;
      history.pushState({makeoverBack: true}, '');
    };
    ['touchend', 'mouseup', 'keyup'].forEach(function(type) { document.addEventListener(type, guard, true); });
    window.addEventListener('popstate', function() {
      if (!MakeoverPage.backGuard) return;
      MakeoverPage.backGuard = false;
      Module['_makeover_web_back']();
      guard();
    });
  },

  // A line for the player over the page (the game has ended, or cannot start).
  makeover_page_say__deps: ['$MakeoverPage'],
  makeover_page_say: function(textPtr) {
    MakeoverPage.overlay(UTF8ToString(textPtr));
    var bar = document.getElementById('bar');
    if (bar) bar.hidden = true;
  },

  // What a test reaches from outside, on window.makeover. Nothing here is needed to play.
  makeover_page_checks__deps: ['$MakeoverPage', '$MakeoverAudio', '$MakeoverPictures', '$MakeoverStorage'],
  makeover_page_checks: function() {
    var text = function(ptr) { return UTF8ToString(ptr); };
    window.makeover = {
      state: function() { return JSON.parse(text(Module['_makeover_web_state']())); },
      inputs: function() { return JSON.parse(text(Module['_makeover_web_inputs']())); },
      // The session as a scenario script, the same text the desktop's --record writes.
      recording: function() { return text(Module['_makeover_web_recording']()); },
      pause: function(on) { Module['_makeover_web_pause'](on ? 1 : 0); },
      firstFrameMs: function() { return MakeoverPage.firstFrameMs; },
      tab: function() {
        return {saving: MakeoverStorage.saving, stale: MakeoverStorage.stale, holds: !!MakeoverStorage.release,
                unsaved: Object.assign({}, MakeoverStorage.unsaved)};
      },
      sound: function() {
        var ctx = MakeoverAudio.context;
        return {
          state: ctx ? ctx.state : 'none',
          time: ctx ? ctx.currentTime : 0,
          unlocked: MakeoverAudio.unlocked,
          playing: Object.keys(MakeoverAudio.playing).map(Number),
          loop: MakeoverAudio.loop ? MakeoverAudio.loop.path : null,
        };
      },
      // The frame on screen drawn again at width x height, as a PNG data address,
      // once every picture it shows has been decoded.
      capture: function(width, height) {
        return new Promise(function(resolve) {
          var attempt = function() {
            if (Module['_makeover_web_draw_at'](width, height)) {
              resolve(Module['canvas'].toDataURL('image/png'));
              Module['_makeover_web_draw_at'](0, 0);
            } else {
              setTimeout(attempt, 20);
            }
          };
          attempt();
        });
      },
    };
  },
});
