#pragma once

#include <cstddef>

#include "Classes/entities/KVTimerInfo.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "tests/myapp/MyAppTest.h"

// The launched application with its timer slots at hand.
class TimerAppTest : public MyAppTest {
  protected:
    // Lets the user's answers (given on another thread) and the main-thread work they post run.
    void answers() {
        ui::UserNotificationCenter::current().waitForAnswers();
        loop.runUntilIdle();
    }
    KVTimerInfo& slot(int i) { return *app->prefs().prefs.timerInfo[static_cast<size_t>(i)]; }
};
