/*
 * Maps layer numbers 0 to 31 to names and back through one fixed table, matching whole names with
 * case, and combines named layers into bit masks.
 */
#include "engine/core/layers.h"

#include <array>

namespace Layers {
namespace {
const std::array<std::string, 32>& Names() {
    // Built on the first call and kept, so references into it stay valid.
    static const std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[Player] = "Player";
        n[4] = "Water";
        n[5] = "UI";
        n[DeadRagDoll] = "DeadRagDoll";
        n[NoKill] = "NoKill";
        n[StopAim] = "StopAim";
        n[RagDoll] = "RagDoll";
        n[EnemyCollider] = "EnemyCollider";
        n[EnemyBeforePunch] = "EnemyBeforePunch";
        n[Grabbed] = "Grabbed";
        n[NonTarget] = "NonTarget";
        n[Ground] = "Ground";
        n[Fragment] = "Fragment";
        return n;
    }();
    return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Skipping unnamed slots makes an empty name return -1 instead of 16, the first free slot.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

unsigned GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // "Player" and "Ground" set bits 3 and 14: 8 + 16384 = 16392.
    for (auto name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
    return mask;
}
}  // namespace Layers
