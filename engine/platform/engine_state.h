#pragma once
// One call that puts every process-wide engine setting back to its start-up state, for tests
// between cases and tools that run several sessions in one process.

/// Empties the asset cache and points it at the default root, resets the current world's clock,
/// drops the display pose, and turns the log's editor messages off and its echo on.
void ResetEngineState();
