// Pictures decoded by the browser's own image decoder, off the main thread, from the
// pack's bytes; the renderer polls for them and uploads each into its texture once.
mergeInto(LibraryManager.library, {
  $MakeoverPictures: {
    next: 1,
    items: {}, // handle -> {state: 0 decoding, 1 ready, -1 failed, bitmap, width, height, why}
    decoding: 0,
  },

  // 1 while the file at path is of a later part of the pack, still on its way.
  makeover_asset_pending: function(pathPtr) {
    var pending = Module['makeoverPending'];
    return pending && pending(UTF8ToString(pathPtr)) ? 1 : 0;
  },

  // 1 while the later part of the pack named ("front" or "rest") is on its way.
  makeover_part_pending: function(namePtr) {
    var pending = Module['makeoverPartPending'];
    return pending && pending(UTF8ToString(namePtr)) ? 1 : 0;
  },

  // Starts decoding the picture file at path; returns its handle.
  makeover_picture_request__deps: ['$MakeoverPictures', '$FS'],
  makeover_picture_request: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var handle = MakeoverPictures.next++;
    var item = {state: 0, bitmap: null, width: 0, height: 0, why: ''};
    MakeoverPictures.items[handle] = item;
    var fail = function(why) {
      item.state = -1;
      item.why = why;
    };
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      fail('no such file');
      return handle;
    }
    if (typeof createImageBitmap !== 'function') {
      fail('this browser decodes no pictures for WebGL');
      return handle;
    }
    MakeoverPictures.decoding++;
    // As stored, no colour management, premultiplied as the renderer blends: WebGL
    // uploads an ImageBitmap as it is, whatever UNPACK_PREMULTIPLY_ALPHA_WEBGL says.
    createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none'})
        .then(function(bitmap) {
          item.bitmap = bitmap;
          item.width = bitmap.width;
          item.height = bitmap.height;
          item.state = 1;
        }, function(e) {
          fail(e && e.message ? e.message : 'not a picture this browser decodes');
        })
        .then(function() {
          MakeoverPictures.decoding--;
          if (!(handle in MakeoverPictures.items) && item.bitmap) item.bitmap.close();
        });
    return handle;
  },

  // 0 decoding, 1 ready (size in *w, *h), -1 failed.
  makeover_picture_state__deps: ['$MakeoverPictures'],
  makeover_picture_state: function(handle, wPtr, hPtr) {
    var item = MakeoverPictures.items[handle];
    if (!item) return -1;
    if (item.state === 1) {
      HEAP32[wPtr >> 2] = item.width;
      HEAP32[hPtr >> 2] = item.height;
    }
    return item.state;
  },

  // Why a picture failed; the caller frees the text.
  makeover_picture_failure__deps: ['$MakeoverPictures', 'malloc'],
  makeover_picture_failure: function(handle) {
    var item = MakeoverPictures.items[handle];
    var why = item ? item.why : 'unknown picture';
    var size = lengthBytesUTF8(why) + 1;
    var ptr = _malloc(size);
    stringToUTF8(why, ptr, size);
    return ptr;
  },

  // Copies the decoded picture's pixels (RGBA, row 0 at the top) to ptr, width x
  // height x 4 bytes, through a 2D canvas. Only the alpha is read from them (the
  // colours come premultiplied and back again); 0 when there are none to give.
  makeover_picture_pixels__deps: ['$MakeoverPictures'],
  makeover_picture_pixels: function(handle, ptr) {
    var item = MakeoverPictures.items[handle];
    if (!item || !item.bitmap) return 0;
    try {
      var canvas = MakeoverPictures.scratch;
      if (!canvas) {
        canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
        MakeoverPictures.scratch = canvas;
      }
      canvas.width = item.width;
      canvas.height = item.height;
      var context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(item.bitmap, 0, 0);
      HEAPU8.set(context.getImageData(0, 0, item.width, item.height).data, ptr);
      // A canvas this size is not kept for nothing.
      canvas.width = canvas.height = 1;
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Replaces the decoded picture with its box (x, y, w, h): state 0 until that is
  // ready, as stored, then 1 with the box's size.
  makeover_picture_crop__deps: ['$MakeoverPictures'],
  makeover_picture_crop: function(handle, x, y, w, h) {
    var item = MakeoverPictures.items[handle];
    if (!item || !item.bitmap) return;
    var whole = item.bitmap;
    item.bitmap = null;
    item.state = 0;
    MakeoverPictures.decoding++;
    createImageBitmap(whole, x, y, w, h, {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none'})
        .then(function(box) {
          item.bitmap = box;
          item.width = w;
          item.height = h;
          item.state = 1;
        }, function(e) {
          item.state = -1;
          item.why = e && e.message ? e.message : 'cannot cut the picture to its box';
        })
        .then(function() {
          whole.close();
          MakeoverPictures.decoding--;
          if (!(handle in MakeoverPictures.items) && item.bitmap) item.bitmap.close();
        });
  },

  // Fills the bound 2D texture with the decoded picture (premultiplied when decoded),
  // then lets the decoded copy go.
  makeover_picture_upload__deps: ['$MakeoverPictures', '$GL'],
  makeover_picture_upload: function(handle) {
    var item = MakeoverPictures.items[handle];
    if (!item || !item.bitmap) return 0;
    // Both ignored for an ImageBitmap by the letter of WebGL; a browser that heeds them
    // then takes it as it is too.
    GLctx.pixelStorei(0x9241 /* UNPACK_PREMULTIPLY_ALPHA_WEBGL */, false);
    GLctx.pixelStorei(0x9243 /* UNPACK_COLORSPACE_CONVERSION_WEBGL */, 0);
    GLctx.texImage2D(0x0DE1 /* TEXTURE_2D */, 0, 0x1908 /* RGBA */, 0x1908, 0x1401 /* UNSIGNED_BYTE */, item.bitmap);
    item.bitmap.close();
    item.bitmap = null;
    return 1;
  },

  makeover_picture_forget__deps: ['$MakeoverPictures'],
  makeover_picture_forget: function(handle) {
    var item = MakeoverPictures.items[handle];
    if (item && item.bitmap) item.bitmap.close();
    delete MakeoverPictures.items[handle];
  },
});
