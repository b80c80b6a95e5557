#pragma once

// The five interval timers' driver and their sounds.
class KVTimerServices {
  public:
    virtual ~KVTimerServices() = default;

    virtual bool timerMainRunning() const = 0;
    // Plays the sound of timer slot 0 to 4: beep 0 its timer sound, 1 to 5 its beeps.
    virtual void playTimerSound(int slot, int beep) = 0;
};
