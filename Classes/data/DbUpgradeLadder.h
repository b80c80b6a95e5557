#pragma once

#include <functional>
#include <string>
#include <vector>

class MaximumStore;
class UpgradeStore;
class UserDb;

// The numbered steps that bring a user database from an older version to the current one. A step
// runs when the version read before the upgrade is at most its bound (exactly its bound for a
// repair of one broken release); the steps run in table order.
class DbUpgradeLadder {
  public:
    // The database being upgraded and the stores that rewrite it.
    struct Target {
        UserDb& db;
        UpgradeStore& upgrade;
        MaximumStore& maximums;
    };

    struct Step {
        int bound;
        bool exactly;
        // What the step does, short: "S5" runs script 5 and writes version 5.
        std::string label;
        std::function<void(const Target&)> run;

        bool appliesTo(int version) const { return exactly ? version == bound : version <= bound; }
    };

    static const std::vector<Step>& steps();
    static std::vector<const Step*> stepsFor(int version);
    static void run(const Target& file, int version);
};
