#pragma once

// Which flow a coordinator owns: the whole run, sign-in and registration, or the main
// flow after sign-in.
enum class CoordinatorType { mainFlow, loginFlow, tabFlow };
