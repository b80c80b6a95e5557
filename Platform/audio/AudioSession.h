#pragma once

namespace audio {

// The application's audio session: how its sound mixes with other applications' audio. There is
// no speaker here; the settings are kept for those who ask. Main thread only.
class AudioSession {
  public:
    enum class Category { SoloAmbient, Ambient, Playback };

    static AudioSession& shared();

    Category category() const { return category_; }
    void setCategory(Category category) { category_ = category; }
    // Whether other mixable audio is lowered while this session plays.
    bool othersDuck() const { return othersDuck_; }
    void setOthersDuck(bool duck) { othersDuck_ = duck; }
    bool isActive() const { return active_; }
    // Always succeeds here; `notifyOthers` asks that others resume on deactivation.
    bool setActive(bool active, bool notifyOthers);
    bool notifiedOthers() const { return notifiedOthers_; }

    void reset() { *this = AudioSession(); }

  private:
    Category category_ = Category::SoloAmbient;
    bool othersDuck_ = false;
    bool active_ = false;
    bool notifiedOthers_ = false;
};

}  // namespace audio
