#pragma once

// The tags of the sheets whose answers reach the application object: one list, so that two of
// its sources never give one tag two meanings.
enum MyAppSheetTag { kIncomingDataFile = 7, kIncomingRoutineFile = 8 };
