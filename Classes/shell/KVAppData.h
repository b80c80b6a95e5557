#pragma once

#include <string>

#include "Classes/shell/KVPrefs.h"

class KVModel;
struct KVAppState;
struct KVPrefsStruct;

// The open user file's data layer, the preferences with the user slots, and the selections the
// screens share during a run.
class KVAppData {
  public:
    virtual ~KVAppData() = default;

    // Null only while no user file is open.
    virtual KVModel* kv() const = 0;
    virtual KVPrefsStruct& prefsRef() = 0;
    virtual KVPrefs::UserSlots& userInfosRef() = 0;
    // The preferences' texts (names, service tokens), saved with the record.
    virtual KVPrefs& prefsTexts() = 0;
    virtual bool prefsSave() = 0;
    // Brings the stored one-repetition-maximum estimates in line with the repetition limit.
    virtual void updateOrmIfNeeded() = 0;
    virtual KVAppState& state() = 0;
    // Turns the message of that id on or off for the open user file.
    virtual void setMsg(int msgIdn, bool on) = 0;

    // Brings the day and the locale's formats up to date; true when they changed.
    virtual bool refreshCurrentDateIfNeeded() = 0;
    virtual bool refreshLocaleIfNeeded() = 0;
    // A logged session was left less than an hour ago and can be resumed.
    virtual bool wkIsLogging() = 0;
    // The file tab's text; empty when there is only one user file.
    virtual std::string currentFileTabNameWithMaxChars(int maxChars) = 0;
};
