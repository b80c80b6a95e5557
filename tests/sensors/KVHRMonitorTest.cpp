/*
 * Checks how KVHRMonitor decodes heart rate values and how it scans for, lists, selects and drops
 * straps. The first test calls the parser alone with raw bytes; the others put devices on a
 * simulated radio and make a monitor, some with identifiers it already knows. Results are read
 * from the monitor's state, list and selection and from the calls its delegate recorded, after
 * settle() has let pending radio work finish.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/bluetooth/Peripheral.h"
#include "tests/sensors/MonitorFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bit 0 of the first byte picks the rate's width: clear, it is the second byte; set, it is the
// next two, low byte first, so 0x2C, 0x01 gives 44 + 256 = 300. A value too short for its width
// gives no rate, not 0.
TEST(KVHRMonitorParse, MeasurementValuesGiveBeatsPerMinute) {
    struct Case {
        const char* what;
        Bytes value;
        std::optional<int> rate;
    } cases[] = {
        {"8-bit rate", {0x00, 72}, 72},
        {"16-bit rate", {0x01, 0x2C, 0x01}, 300},
        {"RR intervals after the rate are not read", {0x10, 80, 0x20, 0x03, 0x10, 0x03}, 80},
        {"energy expended and contact bits", {0x0E, 95, 0x10, 0x00}, 95},
        {"one byte", {0x00}, std::nullopt},
        {"two bytes with the 16-bit flag", {0x01, 0x2C}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KVHRMonitor::heartRate(c.value), c.rate) << c.what;
}

using KVHRMonitorTest = MonitorFixture;

TEST_F(KVHRMonitorTest, AKnownStrapConnectsWhenSeenAndReportsEveryRateOnItsQueue) {
    radio.addDevice(strap(kA, "Polar"));
    makeMonitor({kA});
    EXPECT_EQ(delegate.calls(), (std::vector<std::string>{"state 2"}));
    ASSERT_TRUE(monitor->scan());
    settle();
    ASSERT_TRUE(monitor->selectedPeripheral());
    EXPECT_EQ(monitor->selectedName(), "Polar");
    EXPECT_EQ(monitor->state(), KVHRMonitor::Connected);

    // Seven values give five rates: 0x16 has bit 0 clear, so its rate is 80; {0x00} and {0x01, 81}
    // are too short and are dropped; the repeated 80 is reported again, and 0 counts as a rate.
    for (const Bytes& v : {Bytes{0x00, 72}, Bytes{0x01, 0x2C, 0x01}, Bytes{0x16, 80, 0x00, 0x04},
                           Bytes{0x00}, Bytes{0x01, 81}, Bytes{0x00, 80}, Bytes{0x00, 0x00}}) {
        radio.notify(kA, "2A37", v);
    }
    // Only the measurement is read: another characteristic's value says nothing.
    radio.notify(kA, "2A19", {0x00, 55});
    settle();
    // {0x00, 55} from 2A19 would decode as 55, so its absence here shows that the characteristic
    // is checked, not just the bytes.
    EXPECT_EQ(delegate.rates(), (std::vector<int>{72, 300, 80, 80, 0}));
    EXPECT_EQ(monitor->hr(), 0);
    EXPECT_EQ(delegate.offQueue(), 0);

    // The user ends it: notification goes off, then the radio reports the disconnection.
    monitor->disconnect();
    settle();
    EXPECT_EQ(delegate.calls().back(), "state 2");
    EXPECT_FALSE(monitor->selectedPeripheral());
    EXPECT_FALSE(radio.devices()[0].subscribed);
    EXPECT_EQ(radio.devices()[0].connections, 0);
}

TEST_F(KVHRMonitorTest, ScanningWithTheRadioOffAnswersNoWithAnEmptyList) {
    radio.addDevice(strap(kA));
    makeMonitor();
    ASSERT_TRUE(monitor->scan());
    settle();
    ASSERT_EQ(monitor->peripherals().size(), 1u);
    radio.setState(bt::ManagerState::PoweredOff);
    settle();
    EXPECT_FALSE(monitor->scan());
    EXPECT_TRUE(monitor->peripherals().empty());
    monitor->stopScan();  // does nothing while off
    // Ready does not mean that the radio is on; the result of scan() tells that.
    EXPECT_EQ(monitor->state(), KVHRMonitor::Ready);
}

TEST_F(KVHRMonitorTest, ASystemConnectedDeviceIsListedWithoutNameAndNeverConnectedByItself) {
    auto held = strap(kA, "Held");
    // Without advertising, the strap can be listed only as a connection the system already holds,
    // which brings no name and a signal strength of 0.
    held.advertises = false;
    radio.addDevice(held);
    makeMonitor({kA});
    ASSERT_TRUE(monitor->scan());
    settle();
    const auto list = monitor->peripherals();
    ASSERT_EQ(list.count(kA), 1u);
    EXPECT_TRUE(list.at(kA).connected);
    EXPECT_FALSE(list.at(kA).advertisedName);
    EXPECT_EQ(list.at(kA).signalStrength, 0);
    EXPECT_FALSE(monitor->selectedPeripheral());

    // Picked from the list, it connects.
    monitor->connectToAdvertisedPeripheral(list.at(kA));
    settle();
    EXPECT_EQ(monitor->state(), KVHRMonitor::Connected);
    EXPECT_FALSE(monitor->selectedName());
}

TEST_F(KVHRMonitorTest, AKnownDeviceIsOnlyListedWhileAnotherIsConnected) {
    radio.addDevice(strap(kB, "Other"));
    makeMonitor({kA});
    ASSERT_TRUE(monitor->scan());
    settle();
    monitor->connectToAdvertisedPeripheral(monitor->peripherals().at(kB));
    settle();
    ASSERT_EQ(monitor->selectedPeripheral()->identifier(), kB);
    ASSERT_TRUE(monitor->scan());
    // Added after the scan began, so kA is discovered while kB is selected; with nothing selected,
    // a known device would connect by itself.
    radio.addDevice(strap(kA, "Known"));
    settle();
    EXPECT_EQ(monitor->peripherals().count(kA), 1u);
    EXPECT_EQ(monitor->selectedPeripheral()->identifier(), kB);
    EXPECT_EQ(radio.devices()[0].connections, 0) << radio.devices()[0].device.identifier;
}

TEST_F(KVHRMonitorTest, AnotherPeripheralsDisconnectionKeepsTheSelectionAndReportsState2) {
    radio.addDevice(strap(kA, "A"));
    radio.addDevice(strap(kB, "B"));
    makeMonitor();
    ASSERT_TRUE(monitor->scan());
    settle();
    const auto list = monitor->peripherals();
    monitor->connectToAdvertisedPeripheral(list.at(kB));
    settle();
    monitor->connectToAdvertisedPeripheral(list.at(kA));
    settle();
    ASSERT_EQ(monitor->selectedPeripheral()->identifier(), kA);
    delegate.clear();
    radio.removeDevice(kB);
    settle();
    // State 2 comes although kA is still selected, so a delegate must look at selectedPeripheral()
    // before taking it as the loss of its strap.
    EXPECT_EQ(delegate.calls(), (std::vector<std::string>{"state 2"}));
    ASSERT_TRUE(monitor->selectedPeripheral());
    EXPECT_EQ(monitor->selectedPeripheral()->identifier(), kA);
    EXPECT_EQ(monitor->selectedName(), "A");
}

TEST_F(KVHRMonitorTest, DisconnectWithNoneSelectedReportsNothing) {
    makeMonitor();
    delegate.clear();
    monitor->disconnect();
    settle();
    EXPECT_TRUE(delegate.calls().empty());
}

TEST_F(KVHRMonitorTest, RediscoveryInOneScanKeepsTheFirstNameAndSignal) {
    radio.addDevice(strap(kA, "First", -50));
    makeMonitor();
    ASSERT_TRUE(monitor->scan());
    settle();
    // Removing the strap and adding it under the same identifier forces a second discovery within
    // one scan; the first entry stands.
    radio.removeDevice(kA);
    radio.addDevice(strap(kA, "Second", -80));
    settle();
    const auto list = monitor->peripherals();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(kA).advertisedName, "First");
    EXPECT_EQ(list.at(kA).signalStrength, -50);
    // A new scan starts a new list.
    ASSERT_TRUE(monitor->scan());
    settle();
    EXPECT_EQ(monitor->peripherals().at(kA).advertisedName, "Second");
}

TEST_F(KVHRMonitorTest, TheRadiosStatesMapToMonitorStates) {
    makeMonitor();
    // Radio state first, monitor state second: 0 and 9 give 0, 2 gives 1, and the rest give 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {9, 0}};
    for (const auto& [radioState, monitorState] : cases) {
        radio.setState(static_cast<bt::ManagerState>(radioState));
        settle();
        EXPECT_EQ(monitor->state(), monitorState) << "radio state " << radioState;
        EXPECT_EQ(delegate.calls().back(), "state " + std::to_string(monitorState));
    }
}

TEST_F(KVHRMonitorTest, ThePowerAlertIsAskedOnlyByAMonitorMadeWithIt) {
    radio.setState(bt::ManagerState::PoweredOff);
    KVHRMonitor probe(nullptr, {}, false, radio);
    // The count runs over both monitors, so the probe, made with false, has to come first for the
    // 1 to belong to the other.
    EXPECT_EQ(radio.powerAlerts(), 0);
    makeMonitor();
    EXPECT_EQ(radio.powerAlerts(), 1);
}

}  // namespace
