// Pictures of the finished look: made the game's design size and handed to the player, through the
// share sheet where the browser offers one for files, else as a download.
mergeInto(LibraryManager.library, {
  makeover_picture_keep__deps: ['malloc'],
  makeover_picture_keep: function(ptr, width, height, designWidth, designHeight) {
    var two = function(n) { return (n < 10 ? '0' : '') + n; };
    var now = new Date();
    var name = 'makeover-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate()) +
               '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
    try {
      var read = document.createElement('canvas');
      read.width = width;
      read.height = height;
      var image = read.getContext('2d').createImageData(width, height);
      image.data.set(HEAPU8.subarray(ptr, ptr + width * height * 4));
      read.getContext('2d').putImageData(image, 0, 0);
      var out = document.createElement('canvas');
      out.width = designWidth;
      out.height = designHeight;
      out.getContext('2d').drawImage(read, 0, 0, designWidth, designHeight);
      out.toBlob(function(blob) {
        if (!blob) return;
        var download = function() {
          var a = document.createElement('a');
          a.href = URL.createObjectURL(blob);
          a.download = name;
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
        };
        var file = typeof File === 'function' ? new File([blob], name, {type: 'image/png'}) : null;
        if (file && navigator.canShare && navigator.canShare({files: [file]}))
          navigator.share({files: [file], title: 'My makeover'}).catch(download);
        else
          download();
      }, 'image/png');
    } catch (e) {
      console.warn('makeover: the picture could not be made: ' + e);
      return 0;
    }
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
  },
});
