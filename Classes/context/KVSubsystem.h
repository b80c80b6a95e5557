#pragma once

// A subsystem as the application runs it: every one goes through the same steps, in the order
// the application made them, so that none is left out when a user file is left. A step a
// subsystem has nothing to do in is left as it is.
class KVSubsystem {
  public:
    virtual ~KVSubsystem() = default;

    // The run starts: the preferences are read, the first user file is not open yet.
    virtual void started() {}
    // The user file open so far is left (its screens and data layer are gone) and another, or
    // the same one again, opens next; also before the run's first file. Nothing chosen in the
    // file left may stand for the next one's data.
    virtual void fileChanged() {}
    // The run ends: what reaches the screens or the data layer stops, before they go.
    virtual void ending() {}
};
