#pragma once

// Makes the project's own view classes nameable in layout files ("type": "TblGrpHdrView"), which
// the platform's layout loader cannot know of itself. Called once at start, before any screen
// loads its layout; calling it again changes nothing.
class KVLayoutTypes {
  public:
    KVLayoutTypes() = delete;
    static void registerAll();
};
