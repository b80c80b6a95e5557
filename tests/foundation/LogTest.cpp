/*
 * Checks that nested LogCapture objects hand log lines to the innermost one alive, and that the
 * outer one takes over again when it ends.
 */
#include <gtest/gtest.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/LogCapture.h"

namespace {

TEST(Log, InnermostCaptureTakesTheLines) {
    fnd::LogCapture outer;
    {
        fnd::LogCapture inner;
        fnd::logFormat("Error: failed to open database with message '%s'.", "locked");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{
                                     "Error: failed to open database with message 'locked'."});
    }
    fnd::logMessage("after");
    // The exact comparison also shows that the inner capture's line was not passed on to the outer
    // one.
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"after"});
    EXPECT_TRUE(outer.contains("aft"));
}

}  // namespace
