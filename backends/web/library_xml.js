// Property lists read with the browser's own XML parser.
mergeInto(LibraryManager.library, {
  // The elements of the document's top <plist><dict> as length-prefixed fields
  // ("<bytes>:<text>"): "ok", then each element's name and first text; or "error"
  // and the reason. The caller frees the result.
  makeover_read_plist__deps: ['malloc'],
  makeover_read_plist: function(xmlPtr, length) {
    var xml = UTF8ToString(xmlPtr, length);
    var fields = [];
    var doc = new DOMParser().parseFromString(xml, 'text/xml');
    var broken = doc.getElementsByTagName('parsererror')[0];
    var root = doc.documentElement;
    var dict = null;
    if (!broken && root && root.nodeName === 'plist') {
      for (var n = root.firstElementChild; n && !dict; n = n.nextElementSibling)
        if (n.nodeName === 'dict') dict = n;
    }
    if (broken) {
      fields = ['error', 'not XML: ' + broken.textContent.replace(/\s+/g, ' ').trim()];
    } else if (!dict) {
      fields = ['error', 'no <plist><dict> at the top'];
    } else {
      fields.push('ok');
      for (var e = dict.firstElementChild; e; e = e.nextElementSibling) {
        var first = e.firstChild;
        var text = first && (first.nodeType === 3 || first.nodeType === 4) ? first.nodeValue : '';
        fields.push(e.nodeName, text);
      }
    }
    var out = fields.map(function(f) { return lengthBytesUTF8(f) + ':' + f; }).join('');
    var size = lengthBytesUTF8(out) + 1;
    var ptr = _malloc(size);
    stringToUTF8(out, ptr, size);
    return ptr;
  },
});
