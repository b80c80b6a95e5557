#pragma once

#include <optional>
#include <vector>

#include "Classes/entities/KVLocation.h"
#include "Classes/entities/MoveTopSpeed.h"

class GpsCombo;

// Turns the location service's raw fixes into a clean track: fixes too unsure, older than the
// connection, too close to the last one or out of reach of it at the move's top speed are
// dropped; of each window of five the medoid is
// kept, three medoids close in time become their mean. A track's first window also keeps the
// fixes before its medoid, and the fixes left in the window when the track ends are kept, so
// that sparse fixes lose neither end. The cleaned points wait in `gpsValsToSave` for the store
// and go to the live track at once. Main thread.
class KVGpsFilter {
  public:
    // Seconds of cleaned points that make a stored row: a program killed mid-run loses no more.
    static constexpr double kSecsToSave = 6;
    // Fixes out of reach of the track, each in reach of the one before, that show the track was
    // what went wrong (a first fix far off): they become the track.
    static constexpr size_t kRunThatMoves = 5;

    // Runs the gates and the window over one delivery, with the accuracy limits in metres (0:
    // none). True when a fix was accepted.
    bool didUpdateLocations(const std::vector<KVLocation>& locations, int acH, int acV,
                            GpsCombo* live);
    // Averages the waiting medoids into one point, or passes them on as they are when two lie
    // more than 3.5 s apart.
    void gpsRoundNewVals(GpsCombo* live);
    // The track ends: the waiting medoids are averaged, and the fixes still in the window after
    // the last kept point join the track as they are.
    void finishTrack(GpsCombo* live);
    // The oldest cleaned point is kSecsToSave old.
    bool saveDue(double now) const;

    // The fastest the recorded move goes, in metres per second.
    void setTopSpeed(double metersPerSecond) { topSpeed_ = metersPerSecond; }
    double topSpeed() const { return topSpeed_; }

    double gpsLastConnected() const { return lastConnected_; }
    void setGpsLastConnected(double t) { lastConnected_ = t; }
    // Updates start at `t`: the fixes an earlier recording left in the window go, so that none
    // of them becomes a point of this track.
    void startUpdates(double t);
    const std::optional<KVLocation>& gpsLocLast() const { return locLast_; }
    const std::vector<KVLocation>& gpsValsRaw() const { return raw_; }
    const std::vector<KVLocation>& gpsValsToSaveNew() const { return toSaveNew_; }
    std::vector<KVLocation>& gpsValsToSave() { return toSave_; }

  private:
    bool accepts(const KVLocation& l, int acH, int acV) const;
    bool inReach(const KVLocation& from, const KVLocation& to) const;
    // The fixes of `l` the track takes: none while it is out of reach, a whole run once the run
    // shows it moves as a person can (the window then lets go of the piece before it). Reach
    // is measured from the live track's last point until the recording has a fix of its own.
    std::vector<KVLocation> reachable(const KVLocation& l, const GpsCombo* live);
    void insertMedoid(const KVLocation& medoid, GpsCombo* live);
    bool keptAfter(const KVLocation& l) const;
    // The track's ends: a fix before the first medoid or after the last one, neither a medoid
    // nor averaged, so that the track starts and ends where the fixes do.
    void keepAsItIs(const KVLocation& l, GpsCombo* live);

    double lastConnected_ = 0;
    std::optional<KVLocation> locLast_;
    double topSpeed_ = MoveTopSpeed::kAny;
    // The latest fix the track took, and the fixes out of its reach since.
    std::optional<KVLocation> reached_;
    std::vector<KVLocation> outOfReach_;
    // After a run took over: fixes before this time are left out, so that a gap parts the run
    // from the piece it left behind.
    double apartUntil_ = 0;
    // The time in tenths of the latest point kept since updates started.
    std::optional<long long> lastKept_;
    std::vector<KVLocation> raw_, toSaveNew_, toSave_;
};
