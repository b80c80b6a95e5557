#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRMonitorConnectionDelegate.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"

// Records what the monitor tells it, on the monitor's queue, as "state N" and "hr N".
class RecordingMonitorDelegate : public KVHRMonitorConnectionDelegate {
  public:
    void hrStateChanged() override { record("state " + std::to_string(made().state())); }
    void hrValueChanged() override { record("hr " + std::to_string(made().hr())); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<int> rates() const {
        std::lock_guard lock(mutex_);
        std::vector<int> out;
        for (const auto& c : calls_)
            if (c.rfind("hr ", 0) == 0) out.push_back(std::stoi(c.substr(3)));
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    int offQueue() const { return offQueue_; }

    // Set right after the monitor is made; its first report may come before.
    std::atomic<KVHRMonitor*> monitor{nullptr};

  private:
    KVHRMonitor& made() {
        while (!monitor.load()) std::this_thread::yield();
        return *monitor.load();
    }
    void record(std::string call) {
        if (!made().centralQueue().isCurrent()) ++offQueue_;
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::atomic<int> offQueue_{0};
};

// The monitor over its own simulated radio, on the test's clock and main loop, with its queue
// running for real.
class MonitorFixture : public ::testing::Test {
  protected:
    MonitorFixture() : loop(clock) { fnd::setMainLoop(&loop); }
    ~MonitorFixture() override {
        monitor.reset();
        delegate.monitor = nullptr;
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }

    void makeMonitor(std::vector<std::string> known = {}) {
        monitor = std::make_unique<KVHRMonitor>(&delegate, std::move(known), true, radio);
        delegate.monitor = monitor.get();
        settle();
    }
    // Lets the queue and the main loop run until neither has work left.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            monitor->centralQueue().barrier();
            loop.runUntilIdle();
        }
        monitor->centralQueue().barrier();
    }
    // A heart-rate strap in range, which also offers a battery service the monitor leaves alone.
    static bt::SimulatedDevice strap(const std::string& id, const std::string& name = "Strap",
                                     double rssi = -60) {
        bt::SimulatedDevice d;
        d.identifier = id;
        d.name = name;
        d.rssi = rssi;
        d.services = {{"180D", {"2A37", "2A38"}}, {"180F", {"2A19"}}};
        return d;
    }

    static constexpr const char* kA = "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41";
    static constexpr const char* kB = "5C2D8E11-94A7-4F0B-8C3E-2A6D7B9E1F04";

    fnd::ManualClock clock{1000};
    fnd::ManualRunLoop loop;
    bt::SimulatedRadio radio;
    RecordingMonitorDelegate delegate;
    std::unique_ptr<KVHRMonitor> monitor;
};
