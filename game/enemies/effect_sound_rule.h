#pragma once
// The colour effects play their own sound only in the newest effect style.
class AudioSource;

void SilenceOutsideNewestEffectStyle(AudioSource* audioSource);
