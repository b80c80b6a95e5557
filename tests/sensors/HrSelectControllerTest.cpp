/*
 * Checks the list from which a heart-rate strap is picked. The fixture lets two simulated straps
 * advertise and finishes a scan before the picker is made, so the list opens with both. The tests
 * then tap as a user would and look at the monitor's selected peripheral and at the picker's
 * result: 0 after a pick, 1 after closing without one.
 */
#include "Classes/sensors/HrSelectController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr const char* kStrapA = "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41";
// Follows kStrapA in text order too, which is the order of the rows the tests expect.
constexpr const char* kStrapB = "5C2D8E11-94A7-4F0B-8C3E-2A6D7B9E1F04";

// The picker over the test context's radio, with two straps advertising and a scan done.
class HrSelectControllerTest : public ::testing::Test {
  protected:
    // Both straps are added before the scan, and the scan is settled before the body of a test
    // runs; show() comes later, from the test itself.
    HrSelectControllerTest()
        : ctx((ui::Device::setProfile(ui::DeviceProfile::phone375x667()), KV_BUNDLE_DIR)) {
        ctx.probeBluetooth();
        strap(kStrapA, "Polar H10");
        strap(kStrapB, "TICKR");
        monitor = ctx.hrMonitor();
        ctx.settleHr();
        monitor->scan();
        ctx.settleHr();
    }
    // Lets go of the picker while the context it was built from still exists.
    ~HrSelectControllerTest() override { picker.reset(); }

    void strap(const std::string& id, const std::string& name) {
        bt::SimulatedDevice d;
        d.identifier = id;
        d.name = name;
        // The standard Bluetooth heart-rate service with its measurement characteristic, which
        // marks the device as a heart-rate monitor.
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
    }
    void show() {
        picker = std::make_shared<HrSelectController>(ctx.context());
        ctx.show(picker);
    }
    ui::TableView& table() { return *ctx.driver().find<ui::TableView>("tbl"); }
    std::string rowText(int row, int tag) {
        auto* cell = table().cellForRow({0, row});
        auto* label =
            cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag)) : nullptr;
        return label ? label->text() : "<none>";
    }

    kvtest::TestScreenContext ctx;
    KVHRMonitor* monitor = nullptr;
    std::shared_ptr<HrSelectController> picker;
};

TEST_F(HrSelectControllerTest, APickConnectsAndClosesWithYesASecondLater) {
    show();
    ASSERT_EQ(table().numberOfRows(0), 2);
    EXPECT_EQ(rowText(0, 1), "Polar H10");
    EXPECT_EQ(rowText(0, 11), kStrapA);
    EXPECT_EQ(rowText(1, 1), "TICKR");
    EXPECT_EQ(rowText(1, 11), kStrapB);
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    // The picture is written for looking at; only the writing is checked, not what it shows.
    ASSERT_TRUE(ui::writeSnapshotPng(ctx.window(), (out / "HrSelect-phone.png").string()));

    ASSERT_TRUE(ctx.driver().selectRow(table(), {0, 1})) << ctx.driver().lastError();
    ctx.settleHr();
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    ASSERT_TRUE(monitor->selectedPeripheral());
    EXPECT_EQ(monitor->selectedPeripheral()->identifier(), kStrapB);
    // Two steps around the one-second delay: the indicator still stands at 0.9 s and is gone by
    // 1.1 s.
    ctx.loop().advance(0.9);
    EXPECT_FALSE(ctx.called("hideActIndMsg"));
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("hideActIndMsg"));
    EXPECT_EQ(picker->messageResult(), 0);
}

TEST_F(HrSelectControllerTest, CloseAnswersOneAndConnectsNothing) {
    show();
    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnSave")));
    ctx.settleHr();
    EXPECT_EQ(picker->messageResult(), 1);
    EXPECT_FALSE(monitor->selectedPeripheral());
}

TEST_F(HrSelectControllerTest, AMonitorFoundWhileTheListShowsDoesNotMoveTheRows) {
    show();
    // This identifier comes before both others in text order, so a list sorted anew would put it
    // in row 0.
    strap("00000000-0000-4000-8000-000000000001", "Early");
    ctx.settleHr();
    ASSERT_EQ(monitor->peripherals().size(), 3u);
    // The monitor already knows three devices, yet even a reload keeps the two rows: the picker
    // works on the list it opened with. Row 0 therefore still connects the strap that the user saw
    // there.
    table().reloadData();
    ASSERT_EQ(table().numberOfRows(0), 2);
    ASSERT_TRUE(ctx.driver().selectRow(table(), {0, 0}));
    ctx.settleHr();
    EXPECT_EQ(monitor->selectedPeripheral()->identifier(), kStrapA);
}

}  // namespace
