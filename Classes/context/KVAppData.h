#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUserSlotsView.h"

struct KVDateFormats;
class KVModel;
class KVUserInfo;

// The open user file's data layer and the preferences with the user slots. The selections the
// screens share during a run are their subsystems' (`state()` of each openers interface).
//
// Each subsystem owns its part of the preferences (a base of `KVPrefsStruct`): it writes that part
// only, through its own writer (`<Subsystem>Prefs.h` in its folder, which no other package may
// include), and offers the others named calls on its service or openers interface.
class KVAppData {
  public:
    virtual ~KVAppData() = default;

    // Null only while no user file is open.
    virtual KVModel* kv() const = 0;
    virtual const KVPrefsStruct& prefsRef() const = 0;
    virtual KVUserSlotsView userInfosRef() const = 0;
    // The preferences' texts (names, service tokens), saved with the record.
    virtual KVPrefsTexts& prefsTexts() = 0;
    virtual bool prefsSave() = 0;
    // Brings the stored one-repetition-maximum estimates in line with the repetition limit.
    virtual void updateOrmIfNeeded() = 0;
    // The documents folder, which holds the user files' folders.
    virtual const std::string& pathDbRoot() const = 0;
    // Turns the message of that id on or off for the open user file.
    virtual void setMsg(int msgIdn, bool on) = 0;

    // Brings the day and the locale's formats up to date; true when they changed.
    virtual bool refreshCurrentDateIfNeeded() = 0;
    virtual bool refreshLocaleIfNeeded() = 0;
    // The locale's date and time formats, as of the last refreshLocaleIfNeeded.
    virtual const KVDateFormats& dateFormats() const = 0;
    // The file tab's text; empty when there is only one user file.
    virtual std::string currentFileTabNameWithMaxChars(int maxChars) = 0;
    // A file's name as menus and lists show it: mark "✓" on the open file when asked, number
    // (with the file word when asked) and display name; `maxChars` below 1 means no limit.
    virtual std::string fileTabName(int fileId, bool checkCurrent, bool hideDisabled, bool fileWord,
                                    int maxChars) const = 0;
    // The first free user slot, or -1 when all are in use.
    virtual int unusedFile() const = 0;
    // Writes the profile's gender and birthday into that user file's own database; the open
    // file's database is open again afterwards.
    virtual void saveMsrs(const KVUserInfo& user) = 0;
    // Names the friend's data file after the friend and enables it.
    virtual void renameGuestFile(const std::string& name) = 0;

    // The open user file's profile; null while it has none or no file is open.
    std::shared_ptr<const KVUserInfo> openProfile() const;
    // The open user file's profile as other subsystems than the user files' screens change it;
    // nothing while the open file has no profile. Saved with the preferences; the file's
    // sessions are reckoned with it at once (reckonWithProfile).
    void setProfileGender(int gender);
    void setProfileAge(std::int64_t age);
    // Brings the open file's stored figures to its profile as it now is
    // (LogStore::exlogReckonProfile): after any write of a profile's gender or age.
    void reckonWithProfile();
    // The page the open user file reopens on, with what that page needs to show again.
    void setProfileLastPage(int page, const std::string& info);
    // The open user file gets an enabled profile when it has none.
    void makeProfileIfMissing();

  private:
    // The open user file's profile slot; null when it has none or no file is open.
    std::shared_ptr<KVUserInfo>* openProfileSlot();
    virtual KVPrefs::UserSlots& writableUserSlots() = 0;
    friend KVPrefs::UserSlots& shellUserSlots(KVAppData& data);
    virtual KVPrefsStruct& writablePrefs() = 0;
    friend KVExlogPrefs& exlogPrefs(KVAppData& data);
    friend KVHistoryPrefs& historyPrefs(KVAppData& data);
    friend KVMeasurePrefs& measurePrefs(KVAppData& data);
    friend KVSensorsPrefs& sensorsPrefs(KVAppData& data);
    friend KVServerPrefs& serverPrefs(KVAppData& data);
    friend KVServicesPrefs& servicesPrefs(KVAppData& data);
    friend KVShellPrefs& shellPrefs(KVAppData& data);
    friend KVTimersPrefs& timersPrefs(KVAppData& data);
};
