// What the web backend (platform/web_backend.cpp) calls in the page. The page's state and its
// event handling live in pre.js, as Module.quendal.
mergeInto(LibraryManager.library, {
  quendal_web_open: function (width, height, title) {
    Module.quendal.open(width, height, UTF8ToString(title));
  },
  quendal_web_closed: function () {
    Module.quendal.closed();
  },
  quendal_web_present: function (pixels, width, height) {
    Module.quendal.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
  },
  quendal_web_poll: function (out) {
    var e = Module.quendal.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
  },
  // Back to the browser until an input event comes or `timeout` ms have passed (negative: no
  // timeout).
  quendal_web_wait: function (timeout) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.quendal.sleep(timeout, wakeUp);
    });
  },
  quendal_web_has_wave: function (id) {
    return Module.quendal.waves.has(id) ? 1 : 0;
  },
  quendal_web_add_wave: function (id, samples, frames, channels, rate) {
    var data = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * channels);
    Module.quendal.waves.set(id, { data: data, frames: frames, channels: channels, rate: rate });
  },
  quendal_web_play: function (id) {
    Module.quendal.play(id);
  },
  quendal_web_stop: function () {
    Module.quendal.stopSound();
  },
  quendal_web_open_document: function (path) {
    window.open(UTF8ToString(path), '_blank', 'noopener');
  },
  // Shows the box in the page and returns when it is closed.
  quendal_web_message_box: function (caption, text, icon) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.quendal.messageBox(UTF8ToString(caption), UTF8ToString(text), icon, wakeUp);
    });
  },
  quendal_web_ended: function (code) {
    Module.quendal.ended(code);
  },
  // The tests' program: the script given in the page's address (?script=...), '' for none.
  quendal_web_test_script_length: function () {
    return lengthBytesUTF8(Module.quendal.testScript());
  },
  quendal_web_test_script_copy: function (buffer, size) {
    stringToUTF8(Module.quendal.testScript(), buffer, size);
  },
});
