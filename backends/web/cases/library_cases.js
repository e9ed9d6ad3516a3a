// Hands a drawn frame to the page.
mergeInto(LibraryManager.library, {
  draw_cases_frame: function(ptr, size) {
    window.drawCaseFrame = HEAPU8.slice(ptr, ptr + size);
  },
});
