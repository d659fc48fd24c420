#pragma once
// Key codes the windows understand: the classic virtual-key numbers, so key tables read the same
// as the key help. Qt keys are mapped here and nowhere else.

namespace lumora::system {

namespace key {
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int F1 = 112;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F12 = 123;
}  // namespace key

namespace modifier {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace modifier

// 0 for keys that have no code.
int keyCodeFromQt(int qtKey);
int modifierMaskFromQt(int qtModifiers);

}  // namespace lumora::system
