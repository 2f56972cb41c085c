#pragma once
// What one colour does when its enemy is killed, grabbed and thrown.
class ABTestHitReaction;
class Node;

class IReaction {
public:
    virtual ~IReaction() = default;
    virtual void HitReaction(Node* body, ABTestHitReaction& abHitReaction) = 0;
    virtual void GrabReaction(Node* spine) = 0;
    virtual void ThrowReaction() = 0;
};
