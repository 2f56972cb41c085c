#pragma once
// The project's 32 physics layers and their names. Code uses numbers and names interchangeably.
#include <string>
#include <string_view>

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Player = 3;
inline constexpr int DeadRagDoll = 6;
inline constexpr int NoKill = 7;
inline constexpr int StopAim = 8;
inline constexpr int RagDoll = 9;
inline constexpr int EnemyCollider = 10;
inline constexpr int EnemyBeforePunch = 11;
inline constexpr int Grabbed = 12;
inline constexpr int NonTarget = 13;
inline constexpr int Ground = 14;
inline constexpr int Fragment = 15;

/// -1 for an unknown name.
int NameToLayer(std::string_view name);
/// "" for an unnamed layer.
const std::string& LayerToName(int layer);
/// Bit mask of the named layers (unknown names ignored).
unsigned GetMask(std::initializer_list<std::string_view> names);
}  // namespace Layers
