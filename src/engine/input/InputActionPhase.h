#pragma once

namespace Engine {

// Value: starts when a bound control leaves its rest value, performs on every change, cancels when
// all are back at rest. Button: starts and performs when pressed past the press point, cancels on
// release. PassThrough: performs on every change of any bound control, no start or cancel.
// Interactions on a binding replace these defaults for that binding.
enum class InputActionType : unsigned char { Value, Button, PassThrough };

enum class InputActionPhase : unsigned char { Waiting, Started, Performed, Canceled };

}  // namespace Engine
