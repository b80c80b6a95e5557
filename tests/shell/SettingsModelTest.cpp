/*
 * Tests the model behind the settings screen: which rows it offers, how a tap changes a
 * preference, how the pickers commit or restore a value, and how connected services are described.
 * Each test sets preferences or device abilities on a shared test context, drives a SettingsModel
 * made from it, and checks the preferences and the calls the context recorded. A picker is used in
 * a fixed order: beginPicking() remembers the present value, pick() writes the new one straight
 * into the preferences, and ok() or cancel() ends the choice.
 */
#include "Classes/shell/SettingsModel.h"

#include <gtest/gtest.h>

#include "Classes/context/KVPrefs.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::TestScreenContext;
using Row = SettingsModel::Row;
using Field = SettingsModel::Field;

// Holds the context and gives its preferences five timer entries, of which the sound tests use the
// first three.
class SettingsModelTest : public testing::Test {
  protected:
    // The comma expression sets the device profile first and then yields the bundle path, so the
    // profile is already active while ctx is being constructed. The first three timers get sounds
    // 0, 1 and 2, which makes a picker that reads the wrong slot show up.
    SettingsModelTest()
        : ctx((ui::Device::setProfile(ui::DeviceProfile::phone375x667()), KV_BUNDLE_DIR)) {
        for (int slot = 0; slot < 5; ++slot) {
            ctx.prefs.timerInfo[slot] = std::make_shared<KVTimerInfo>();
            ctx.prefs.timerInfo[slot]->soundNum = slot < 3 ? slot : 0;
        }
    }
    TestScreenContext ctx;
};

// The monitor row is missing only for Bluetooth state 1; states 0 and 2 both show it. The GPS row
// follows the device's own flag, and the order of the rows stays the same in each combination.
TEST_F(SettingsModelTest, TheLogSectionHasTheRowsTheDeviceSupports) {
    const struct {
        bool gps;
        int btle;
        std::vector<Row> rows;
    } cases[] = {
        {false, 1, {Row::AutoPerform, Row::OrmReps}},
        {true, 1, {Row::AutoPerform, Row::GPS, Row::OrmReps}},
        {false, 0, {Row::AutoPerform, Row::HRMonitor, Row::OrmReps}},
        {true, 2, {Row::AutoPerform, Row::HRMonitor, Row::GPS, Row::OrmReps}},
    };
    for (const auto& c : cases) {
        ctx.gps = c.gps;
        ctx.hrRecorder().btleSupportState = c.btle;
        // A new model per case, made after the device's abilities were changed.
        SettingsModel model(ctx.context());
        EXPECT_EQ(model.sections().at(0), c.rows) << c.gps << c.btle;
        EXPECT_EQ(model.sections().size(), 4u);
        EXPECT_EQ(model.sections().at(1).size(), 4u);
    }
}

TEST_F(SettingsModelTest, ACheckRowInvertsItsPreferenceAndSaves) {
    const struct {
        Row row;
        bool KVPrefsStruct::*field;
        bool markIsNegation;
    } cases[] = {
        {Row::AutoPerform, &KVPrefsStruct::autoPerform, false},
        {Row::HRMonitor, &KVPrefsStruct::hrMonitorOn, false},
        {Row::GPS, &KVPrefsStruct::gpsOn, false},
        {Row::ScrUpDwn, &KVPrefsStruct::scrUpDwn, false},
        {Row::ScrRecentFirst, &KVPrefsStruct::scrRecentFirst, false},
        {Row::ScrLock, &KVPrefsStruct::idleTimerDisabled, true},
        {Row::SyncHK, &KVPrefsStruct::syncHK, false},
    };
    SettingsModel model(ctx.context());
    for (const auto& c : cases) {
        // Two taps cover both directions and leave the preference as it was. For the screen lock
        // the mark is the opposite of the stored flag: the row is checked while idleTimerDisabled
        // is false, so after a tap it equals the value from before.
        for (int turn = 0; turn < 2; ++turn) {
            ctx.clearCalls();
            const bool before = ctx.prefs.*c.field;
            EXPECT_TRUE(model.tapRow(c.row));
            EXPECT_EQ(ctx.prefs.*c.field, !before);
            EXPECT_EQ(model.checked(c.row), c.markIsNegation ? before : !before);
            EXPECT_TRUE(ctx.called("prefsSave"));
        }
    }
    // The repetition limit is no check row; it is changed through a picker, so the tap reports
    // false.
    EXPECT_FALSE(model.tapRow(Row::OrmReps));

    // The device may lock again at once; the top menu is built anew.
    ctx.prefs.idleTimerDisabled = false;
    // Starting from false, the first tap must reach the application as well as the preference, and
    // the second must take it back.
    model.tapRow(Row::ScrLock);
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    model.tapRow(Row::ScrLock);
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
    ctx.clearCalls();
    model.tapRow(Row::GPS);
    EXPECT_TRUE(ctx.called("dropTopMenu"));

    // Health sync switched on asks the permissions and syncs; the workouts follow 1.5 s later.
    ctx.prefs.syncHK = false;
    ctx.clearCalls();
    model.tapRow(Row::SyncHK);
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"hkRequestPermissions", "hkSyncMeasurements",
                                                     "prefsSave"}));
    // 1.4 s is just short of the delay, and the further 0.2 s passes it at 1.6 s.
    ctx.loop().advance(1.4);
    EXPECT_FALSE(ctx.called("hkSyncWorkouts"));
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("hkSyncWorkouts"));
}

// Brings a simulated strap to the connected state before the row is tapped. The strap offers the
// standard Bluetooth heart rate service, and its identifier is already among the known devices
// when the scan begins.
TEST_F(SettingsModelTest, SwitchingTheMonitorOffDisconnectsItForGood) {
    bt::SimulatedDevice strap;
    strap.identifier = "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41";
    strap.name = "Strap";
    strap.services = {{"180D", {"2A37"}}};
    ctx.radio().addDevice(strap);
    ctx.prefsAll.hrDevices = strap.identifier;
    ctx.probeBluetooth();
    KVHRMonitor* monitor = ctx.hrMonitor();
    ASSERT_TRUE(monitor);
    ctx.settleHr();
    ASSERT_TRUE(monitor->scan());
    ctx.settleHr();
    ASSERT_EQ(monitor->state(), KVHRMonitor::Connected);

    SettingsModel model(ctx.context());
    // Time moves on before the tap, so that the recorded moment of disconnecting cannot be
    // mistaken for the time of the connection.
    ctx.clock().advance(10);
    model.tapRow(Row::HRMonitor);
    ctx.settleHr();
    EXPECT_FALSE(ctx.prefs.hrMonitorOn);
    // The monitor itself stays ready for use; only the chosen device is released, and the
    // disconnect is remembered as the user's own.
    EXPECT_EQ(monitor->state(), KVHRMonitor::Ready);
    EXPECT_FALSE(monitor->selectedPeripheral());
    EXPECT_TRUE(ctx.hrUserDisconnect());
    EXPECT_EQ(ctx.hrLastDisconnect(), ctx.clock().now());
    // Switched on again, nothing more is disconnected.
    ctx.clearCalls();
    model.tapRow(Row::HRMonitor);
    EXPECT_FALSE(ctx.called("hrDisconnectByUser"));
}

// The list starts at 6 and has one row per repetition, so row 4 stands for 10 and row 6 for 12.
// This picker saves on pick(), which means that cancel() has to undo a value already stored.
TEST_F(SettingsModelTest, TheRepetitionPickerSavesAtOnceAndCancelPutsItBack) {
    ctx.prefs.ormMaxReps = 10;
    SettingsModel model(ctx.context());
    EXPECT_EQ(model.pickerRows(Field::OrmReps).front(), "6");
    EXPECT_EQ(model.pickerRows(Field::OrmReps).size(), 15u);
    model.beginPicking(Field::OrmReps);
    EXPECT_EQ(model.selectedRow(Field::OrmReps), 4);
    ctx.clearCalls();
    model.pick(6);
    EXPECT_EQ(ctx.prefs.ormMaxReps, 12);
    EXPECT_TRUE(ctx.called("prefsSave"));
    model.cancel();
    EXPECT_EQ(ctx.prefs.ormMaxReps, 10);

    // OK keeps the limit; the estimates stored for the old limit (10) must follow it.
    model.beginPicking(Field::OrmReps);
    model.pick(6);
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(ctx.prefs.ormMaxReps, 12);
    // Beginning again takes the confirmed 12 as the value to return to, so cancelling no longer
    // leads back to 10.
    model.beginPicking(Field::OrmReps);
    model.cancel();
    EXPECT_EQ(ctx.prefs.ormMaxReps, 12);
}

// The four sound groups of five share one list, so a row is 5 * group + sound: row 13 is group 2,
// sound 3, and row 19 is group 3, sound 4. Names and files count from one, hence "4" and "tm3_4".
// The repetition limit of 9 is set to show that a sound picker leaves it alone.
TEST_F(SettingsModelTest, SoundPickersShowTheSoundAndCancelLeavesTheOtherField) {
    ctx.prefs.ormMaxReps = 9;
    SettingsModel model(ctx.context());
    const auto rows = model.pickerRows(Field::SoundRest);
    ASSERT_EQ(rows.size(), 20u);
    const std::string group3 = fnd::Bundle::main().localizedString("tmSound3");
    EXPECT_EQ(rows[13], group3 + " 4");

    model.beginPicking(Field::SoundRest);
    EXPECT_EQ(model.selectedRow(Field::SoundRest), 1);
    ctx.clearCalls();
    model.pick(13);
    EXPECT_EQ(ctx.prefs.timerInfo[1]->soundGrp, 2);
    EXPECT_EQ(ctx.prefs.timerInfo[1]->soundNum, 3);
    // Unlike the repetition picker, a sound pick changes the timer entry without saving the
    // preferences.
    EXPECT_FALSE(ctx.called("prefsSave"));
    EXPECT_EQ(model.soundName(1), group3 + " 4");
    EXPECT_EQ(model.soundFile(1), "tm3_4_3.caf");
    model.cancel();
    EXPECT_EQ(ctx.prefs.timerInfo[1]->soundGrp, 0);
    EXPECT_EQ(ctx.prefs.timerInfo[1]->soundNum, 1);
    EXPECT_EQ(ctx.prefs.ormMaxReps, 9);

    model.beginPicking(Field::SoundEx);
    model.pick(19);
    // ok() returned true for the changed repetition limit; for a sound it returns false.
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(ctx.prefs.timerInfo[0]->soundGrp, 3);
    EXPECT_EQ(ctx.prefs.timerInfo[0]->soundNum, 4);
    EXPECT_EQ(ctx.prefs.ormMaxReps, 9);
}

TEST_F(SettingsModelTest, CancelLetsTheTimersLoadTheRestoredSoundAgain) {
    std::vector<std::uint32_t> disposed;
    std::uint32_t next = 1;
    // Replaces the sound functions by a counter and a list. Ids start at 1, so a loaded sound
    // never has the id 0, and each load can be told from the one before.
    KVTimerInfo::setSoundSystem([&next](const std::string&, const std::string&) { return next++; },
                                [&disposed](std::uint32_t id) { disposed.push_back(id); });
    ctx.prefs.timerInfo[2]->volume = 1;
    SettingsModel model(ctx.context());
    model.beginPicking(Field::SoundCirc);
    model.pick(7);
    // Asking for the id makes the timer load the picked sound. After cancel() that id must have
    // been disposed of and the next request must yield another one; otherwise the timer would go
    // on playing the rejected sound.
    const auto picked = ctx.prefs.timerInfo[2]->soundId();
    model.cancel();
    ASSERT_NE(picked, 0u);
    EXPECT_NE(std::find(disposed.begin(), disposed.end(), picked), disposed.end());
    EXPECT_NE(ctx.prefs.timerInfo[2]->soundId(), picked);
    // Both functions refer to local variables of this test, so they are taken out again before
    // those go out of scope.
    KVTimerInfo::setSoundSystem(nullptr, nullptr);
}

TEST_F(SettingsModelTest, ServiceRowsShowTheConnectionAndTheLastTransfers) {
    SettingsModel model(ctx.context());
    // The model takes the date format as a function, which lets the test use a plain, predictable
    // text.
    const auto date = [](fnd::AbsTime t) { return "day " + std::to_string(static_cast<long>(t)); };
    auto rk = model.serviceRow(SettingsModel::kRunKeeper, date);
    EXPECT_FALSE(rk.connected);
    EXPECT_FALSE(rk.nameShown);
    EXPECT_EQ(rk.title, fnd::Bundle::main().localizedString("optSyncRK"));
    auto ua = model.serviceRow(SettingsModel::kUnderArmour, date);
    EXPECT_TRUE(ua.nameShown);
    EXPECT_EQ(ua.name, "mapmyfitness");
    // With the same four measures the service that shows its name while disconnected needs the
    // taller row, 63 against 44.
    EXPECT_EQ(SettingsModel::disconnectedHeight(SettingsModel::kRunKeeper, 7, 30, 38, 18), 44);
    EXPECT_EQ(SettingsModel::disconnectedHeight(SettingsModel::kUnderArmour, 7, 30, 38, 18), 63);

    ctx.prefsTexts().rkAccessToken = "token";
    ctx.prefsTexts().rkName = "Ann";
    ctx.prefs.lastRKExp = 700000000;
    rk = model.serviceRow(SettingsModel::kRunKeeper, date);
    EXPECT_TRUE(rk.connected);
    EXPECT_EQ(rk.title, "RunKeeper");
    // The account, not the user file.
    EXPECT_EQ(rk.name, "Account: Ann");
    // Only the export has a time, so its date is filled and exportLeft is set, while the import
    // keeps an empty date and importLeft stays false.
    EXPECT_EQ(rk.exportTitle, fnd::Bundle::main().localizedString("rkSendToS"));
    EXPECT_EQ(rk.exportDate, "day 700000000");
    EXPECT_TRUE(rk.exportLeft);
    EXPECT_EQ(rk.importTitle, fnd::Bundle::main().localizedString("rkGetFrom"));
    EXPECT_EQ(rk.importDate, "");
    EXPECT_FALSE(rk.importLeft);

    ctx.prefsTexts().uaAccessToken = "a";
    ctx.prefsTexts().uaRefreshToken = "r";
    ctx.clearCalls();
    // Both tokens must go, the service is told before the preferences are saved, and the other
    // service stays connected.
    model.disconnect(SettingsModel::kUnderArmour);
    EXPECT_EQ(ctx.prefsTexts().uaAccessToken, "");
    EXPECT_EQ(ctx.prefsTexts().uaRefreshToken, "");
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"serviceDisconnect", "prefsSave"}));
    EXPECT_FALSE(model.connected(SettingsModel::kUnderArmour));
    EXPECT_TRUE(model.connected(SettingsModel::kRunKeeper));
}

}  // namespace
