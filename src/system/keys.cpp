/*
 * Translates Qt key and modifier values into the windows' own codes and bit mask; a key without a
 * mapping becomes 0.
 */
#include "system/keys.h"

#include <Qt>

namespace lumora::system {

int keyCodeFromQt(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::Enter;
        case Qt::Key_Escape:
            return key::Escape;
        case Qt::Key_Space:
            return key::Space;
        case Qt::Key_Left:
            return key::Left;
        case Qt::Key_Up:
            return key::Up;
        case Qt::Key_Right:
            return key::Right;
        case Qt::Key_Down:
            return key::Down;
        case Qt::Key_Backspace:
            // Backspace and Tab have no named constant and use their virtual-key numbers directly.
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Function keys run consecutively in both schemes: Qt::Key_F6 gives F1 + 5 = 117, which is
        // key::F6.
        return key::F1 + (qtKey - Qt::Key_F1);
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;  // digits and letters share their ASCII numbers
    }
    return 0;
}

int modifierMaskFromQt(int qtModifiers) {
    // Other modifiers, such as Meta, are ignored; Shift with Ctrl gives 3, and none of the three
    // gives 0.
    const auto modifiers = Qt::KeyboardModifiers::fromInt(static_cast<unsigned>(qtModifiers));
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= modifier::Shift;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= modifier::Ctrl;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= modifier::Alt;
    }
    return mask;
}

}  // namespace lumora::system
