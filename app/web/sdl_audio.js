// SDL's browser audio calls these from its inline JavaScript (they resume sound on the first click or
// key, as browsers ask); naming them here links them in.
mergeInto(LibraryManager.library, {
  fling_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  fling_sdl_audio_helpers: function () {}
});
