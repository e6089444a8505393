#pragma once

// The look of a screen's main button: enabled when what the user typed would pass, disabled
// otherwise. The look never blocks the button; a press still runs the checks.
enum class ViewState { enable, disable };
