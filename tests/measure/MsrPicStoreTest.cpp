/*
 * Tests how measurement pictures are stored and how their grid is laid out. The store tests draw a
 * picture in memory, pass it to MsrPicStore::add and then check the returned record against the
 * image files on disk and the msrpic rows, which are read straight from the database file. Order
 * numbers depend on the list of shown pictures that the caller hands to add. The grid test needs
 * neither store nor context and checks MsrPicsGrid by arithmetic alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrPicStore.h"
#include "Classes/measure/MsrPicsGrid.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr double kPicDay = 86400;

const char* picBundle() {
    // Runs while the argument for ctx is evaluated, so the device profile is already in place when
    // the context is built.
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    return KV_BUNDLE_DIR;
}

// A picture the test draws: a red field with a blue band.
std::shared_ptr<gfx::Image> drawnPicture(int w, int h) {
    gfx::Canvas canvas({static_cast<double>(w), static_cast<double>(h)});
    canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, static_cast<double>(w), static_cast<double>(h)});
    canvas.setFillColor(gfx::Color::rgb(0, 0, 1));
    canvas.fillRect({0, 0, static_cast<double>(w), h / 4.0});
    return canvas.makeImage();
}

class MsrPicStoreTest : public ::testing::Test {
  protected:
    MsrPicStoreTest() : ctx(picBundle()), store(ctx.model(), 0) {}
    KVModel& kv() { return ctx.model(); }
    std::vector<std::vector<std::string>> rows() {
        return kvtest::storedRows(kv().fileInfo()->pathDb(),
                                  "SELECT id, ordno FROM msrpic ORDER BY id");
    }

    // Must stay above `store`, whose constructor takes the model from this context; members are
    // built in order of declaration.
    kvtest::TestScreenContext ctx;
    MsrPicStore store;
};

TEST_F(MsrPicStoreTest, PipelineFitsMainPictureAndThumbnail) {
    const double today = kv().tdDate();
    const auto pic = store.add(*drawnPicture(4000, 3000), 2, today, {});
    ASSERT_TRUE(pic);
    const auto main = gfx::Image::fromFile(kv().measurements().msrPicFile(pic->idn));
    const auto small = gfx::Image::fromFile(kv().measurements().msrPicFileSml(pic->idn));
    ASSERT_TRUE(main && small);
    // Both sizes keep the 4:3 shape. 4000 to 640 is a factor of 0.16, so 3000 becomes 480; the
    // thumbnail's 50 gives a height of 37.5, rounded up to 38.
    EXPECT_EQ(main->pixelWidth(), 640);
    EXPECT_EQ(main->pixelHeight(), 480);
    EXPECT_EQ(small->pixelWidth(), 50);
    EXPECT_EQ(small->pixelHeight(), 38);
    auto md5 = [](const std::string& path) {
        const auto bytes = fnd::FileSystem::readFile(path).value_or("");
        return KVUtils::md5ForData(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    // The stored hash joins thumbnail and main picture in that order, taken from the files as
    // written: 32 hex digits, an underscore and 32 more make 65 characters.
    EXPECT_EQ(pic->md5, md5(kv().measurements().msrPicFileSml(pic->idn)) + "_" +
                            md5(kv().measurements().msrPicFile(pic->idn)));
    EXPECT_EQ(pic->md5.size(), 65u);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"1", "1"}}));
}

TEST_F(MsrPicStoreTest, OrderWithinTheDayAndTheYearShown) {
    const double today = kv().tdDate();
    auto shown = store.year(fnd::Calendar::current().components(today).year, false);
    const auto first = store.add(*drawnPicture(40, 30), 1, today, shown);
    // The next order number comes from this list, so the test has to add the new picture itself.
    // With `first` in it, the second picture gets 2.
    shown.push_back(first);
    const auto second = store.add(*drawnPicture(40, 30), 1, today, shown);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ord, 1);
    EXPECT_EQ(second->ord, 2);
    // Another year on screen: the new picture knows none of today's.
    const auto third = store.add(*drawnPicture(40, 30), 1, today, store.year(1999, false));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->ord, 1);
    EXPECT_TRUE(store.year(1999, false).empty());
    // By date and order (1, 3, then 2), or the other way round.
    const auto year = fnd::Calendar::current().components(today).year;
    std::vector<std::int32_t> forward, backward;
    for (const auto& pic : store.year(year, false)) forward.push_back(pic->idn);
    // Inserting at the front turns the reversed list round again. Equality with `forward` then
    // shows that recent-first is an exact reversal, even for the two pictures that share order 1.
    for (const auto& pic : store.year(year, true)) backward.insert(backward.begin(), pic->idn);
    EXPECT_EQ(forward, (std::vector<std::int32_t>{first->idn, third->idn, second->idn}));
    EXPECT_EQ(backward, forward);
}

TEST_F(MsrPicStoreTest, RefusedWriteLeavesNeitherRowNorFile) {
    // The picture folder cannot take files: a plain file stands in its place.
    const std::filesystem::path folder = kv().fileInfo()->pathPics();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(folder, "x"));
    // A null result alone would not show that the database was left alone, so the rows are checked
    // as well.
    EXPECT_FALSE(store.add(*drawnPicture(40, 30), 1, kv().tdDate(), {}));
    EXPECT_TRUE(rows().empty());
    // Puts a real folder back so that the same store can write again for the deletion part.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Deleting removes the record and both files.
    const auto pic = store.add(*drawnPicture(40, 30), 1, kv().tdDate(), {});
    ASSERT_TRUE(pic);
    store.remove({pic});
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(MsrPicsGrid, RowsColumnsAndGaps) {
    const MsrPicsGrid phone(375, false, 7);
    EXPECT_EQ(phone.picsPerRow(), 3);
    EXPECT_EQ(phone.rows(), 3);
    // Of the 375 points, 8 go to the two gaps of 4 between three pictures and 8 more are held
    // back, leaving 359 / 3, about 119.67 each. Row heights use the whole part: 127 for the first
    // row, which gets 4 points extra, and 123 for the next.
    EXPECT_DOUBLE_EQ(phone.picSize(), (375 - 8 - 8) / 3.0);
    EXPECT_EQ(phone.rowHeight(0), std::trunc(phone.picSize()) + 8);
    EXPECT_EQ(phone.rowHeight(1), std::trunc(phone.picSize()) + 4);
    // Seven pictures fill rows of 3, 3 and 1, so the last row holds index 6 in column 0 and
    // nothing beside it.
    EXPECT_EQ(phone.pictureAt(2, 0), 6u);
    EXPECT_EQ(phone.pictureAt(2, 1), std::nullopt);
    const auto& columns = phone.columns();
    // A column's range includes its first coordinate but not its second, so a tap exactly on the
    // right edge already belongs to the gap.
    EXPECT_EQ(phone.columnAt(columns[1].first), 1);
    EXPECT_EQ(phone.columnAt(columns[0].second), std::nullopt);  // the 4-point gap
    EXPECT_EQ(phone.columnAt(columns[0].second + 2), std::nullopt);
    EXPECT_EQ(phone.columnAt(1), std::nullopt);
    const MsrPicsGrid tablet(768, true, 5);
    EXPECT_EQ(tablet.picsPerRow(), 5);
    EXPECT_EQ(tablet.rows(), 1);
    // Here the first row gets only 4 points on top of the picture, unlike the narrow layout's 8.
    EXPECT_EQ(tablet.rowHeight(0), std::trunc(tablet.picSize()) + 4);
    EXPECT_EQ(MsrPicsGrid(375, false, 0).rows(), 0);
}

}  // namespace
