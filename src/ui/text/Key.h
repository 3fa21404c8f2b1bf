#pragma once

namespace tamril::ui {

// The keys the toolkit acts on, whatever the keyboard: the host maps its own key codes to these.
enum class Key {
    Tab,
    Backtab, // Shift+Tab
    Return,
    Space,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Backspace,
    Delete,
    MoveUp,   // Alt+Up: the focused row of a list being edited goes up a place
    MoveDown, // Alt+Down
    PageUp,
    PageDown,
};

// The desktop's editing commands (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V).
enum class EditCommand { SelectAll, Copy, Cut, Paste };

}
