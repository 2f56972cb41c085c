/*
 * Turns elapsed time, trigger contacts and direct calls into scene events for levels to wire up.
 */
#include "game/levelscripts/puzzle_events.h"

#include "engine/core/fields.h"
#include "engine/core/time.h"

void Timer::Update() {
    elapsed_ += Time::DeltaTime();
    if (elapsed_ < duration) return;
    // Raised before the loop test, so a listener calling Stop also halts a looping timer. The
    // reset drops overshoot: duration 1 with 0.4 s frames fires every 1.2 s.
    onTimerEnd.Invoke();
    if (loop)
        elapsed_ = 0;
    else
        SetEnabled(false);
}

void Timer::Stop() {
    // Elapsed time is kept, so enabling the timer again resumes the count.
    SetEnabled(false);
}

void Timer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration, FieldRange::AtLeast(0));
    v("loop", loop);
    v("onTimerEnd", onTimerEnd);
}

void TriggerEventer::OnTriggerEnter(Collider& other) {
    onTriggerEnter.Invoke(other);
}
void TriggerEventer::OnTriggerExit(Collider& other) {
    onTriggerExit.Invoke(other);
}

void TriggerEventer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onTriggerEnter", onTriggerEnter);
    v("onTriggerExit", onTriggerExit);
}

void Squish::Play() {
    onSquish.Invoke();
}

void Squish::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onSquish", onSquish);
}

void AnimtionEvent::OnAnimtionEvent() {
    onAnimtionEvent.Invoke();
}

void AnimtionEvent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onAnimtionEvent", onAnimtionEvent);
}
