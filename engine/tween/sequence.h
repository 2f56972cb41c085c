#pragma once
// A timeline of tweens, intervals and callbacks played as one tween:
//
//   Sequence seq = Sequence::Create();
//   seq.Append(Tween::Move(body, pullBack, d)).Join(Tween::Float(0, 1, d, turn))
//      .AppendInterval(0.05f).Append(Tween::Move(body, hold, 0.12f)).OnComplete(done);
//
// Nested tweens belong to the sequence: they take its update type and time, start (reading their
// start value) when the playhead first reaches them, and cannot be killed on their own. Add them
// fully configured, before the first frame has run them. Restart loops rewind the nested tweens to
// their start values; yoyo loops play the timeline backwards, callbacks included.
#include "engine/tween/tween.h"

class Sequence : public Tween {
public:
    Sequence() = default;
    /// An empty sequence in the current world.
    static Sequence Create();
    /// Makes room in `world` for `count` sequences of `steps` steps at once, so that the first ones
    /// do not reach the heap mid-play.
    static void Reserve(World& world, int count, int steps);

    /// At the end of the timeline.
    Sequence& Append(Tween tween);
    /// At the start of the last added tween, interval or callback.
    Sequence& Join(Tween tween);
    /// At `time` seconds from the start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    /// Pushes everything already added later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);

private:
    explicit Sequence(Tween base) : Tween(base) {}
    Sequence& Add(float time, Tween tween);
};
