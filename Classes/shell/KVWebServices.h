#pragma once

class KVServiceClient;

// The two fitness web services and the health store.
class KVWebServices {
  public:
    virtual ~KVWebServices() = default;

    virtual const KVServiceClient& runKeeper() const = 0;
    virtual const KVServiceClient& underArmour() const = 0;
    // Null when health data is unavailable.
    virtual const KVServiceClient* healthStore() const = 0;
    virtual void hkRequestPermissions() = 0;
    virtual void hkSyncMeasurements() = 0;
    virtual void hkCacheWorkouts() = 0;
};
