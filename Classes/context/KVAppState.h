#pragma once

// The selections the screens shared during a run, before each subsystem came to hold its own
// beside its openers (ExlibState, RoutinesState, HistoryState, MeasureState, ServerState,
// ShellState). Nothing is left in it.
struct KVAppState {};
